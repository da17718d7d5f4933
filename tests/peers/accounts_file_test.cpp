// The running controller and account files that would lock its logins out or
// cannot be taken: a line whose check would take longer or need more memory
// than one account may (yescrypt's lanes priced), anything but a regular file
// (a FIFO without a writer, devices), a file with no account, a line that could
// never log in (a byte-order mark, a user name with blanks, a salt the library
// cannot decode), a directory and a user named twice. The start stops before the
// application with status 2 and the reason, at once: nothing is opened that
// could wait, the cost is judged from the hashes' own parameters before
// anything is derived. A refusal that does not come fails the case within seconds, with
// the controller's console.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

// A SHA-512 crypt hash's text after its setting (these lines are judged, never
// logged in with).
const std::string kDigest = "8RWsOfwR6M6PpnoeQiEiWzNTPo1f0HjVYjDnLZhGx16aBFRkeqiHAzfXP/LgrOWMBMXqiU2pLrXsSOHNUyUm91";

std::string sha512(const std::string& setting) { return "$6$" + setting + "saltsalt$" + kDigest; }

// What the account file is made of for a case.
enum class Made { text, directory, fifo, path };

TEST(AccountsFile, ALockingOrBadFileStopsTheStartWithTheReason) {
  const std::string long_name = std::string(5 << 20, 'u') + ":1:" + sha512("") + "\n";
  const struct {
    const char* what;
    Made made;
    std::string lines;  // the text, or for Made::path the path itself
    std::string message;
  } cases[] = {
      {"a line too costly to check", Made::text,
       "ENG:11:" + sha512("") + "\nSLOW:3:" + sha512("rounds=999999999$") + "\n",
       "' line 2: account 'SLOW': its hash (SHA-512 crypt rounds=999999999) would take about "},
      {"yescrypt's lanes (p 131072)", Made::text,
       "ENG:11:$y$jG..wPrC$saltsaltsaltsalt$" + kDigest.substr(0, 43) + "\n",
       "' line 1: account 'ENG': its hash (yescrypt N=2^19 r=1 p=131072) would take about "},
      {"a directory", Made::directory, "", "' is a directory, not a file"},
      {"a FIFO without a writer", Made::fifo, "", "' is a FIFO (named pipe), not a file"},
      {"/dev/zero", Made::path, "/dev/zero", "' is a character device, not a file"},
      {"/dev/null", Made::path, "/dev/null", "' is a character device, not a file"},
      {"an empty file", Made::text, "", "' holds no account (a login could never succeed); add one with: "},
      {"comments only", Made::text, "# no accounts yet\n\n", "' holds no account (a login could never succeed)"},
      {"a NUL in a hash", Made::text, "ENG:11:$6$salt" + std::string(1, '\0') + "salt$" + kDigest + "\n",
       "' line 1: it holds a NUL character; "},
      {"a 5 MiB user name", Made::text, long_name,
       "' is " + std::to_string(long_name.size()) + " bytes, more than the 1048576 bytes (1 MiB) an account file "
       "may hold"},
      {"a byte-order mark", Made::text, "\xEF\xBB\xBF" "ENG:11:" + sha512("") + "\n",
       "' line 1: the file begins with a byte-order mark (bytes EF BB BF), which would become part of the first "
       "user's name; save the file without it"},
      {"a user name with blanks", Made::text, "ENG:11:" + sha512("") + "\n ENG2 :3:" + sha512("") + "\n",
       "' line 2: the user name ' ENG2 ' holds a blank or a character other than a printable one"},
      {"a yescrypt salt the library cannot decode", Made::text,
       "ENG:11:" + sha512("") + "\nG:1:$y$j9T$xxxxxxxxxx\n",
       "' line 2: account 'G': the hash's salt and digest are not written as salt$digest, so the system's library "
       "can never write it again and its account could never log in"},
      {"a user named twice", Made::text,
       "ENG:11:" + sha512("") + "\nOP:3:" + sha512("") + "\nENG:7:" + sha512("") + "\n",
       "' lines 1 and 3: user 'ENG' is named twice; keep one line per user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempRoot tmp;
    std::string accounts = c.made == Made::path ? c.lines : tmp.dir + "/accounts";
    if (c.made == Made::text) std::ofstream(accounts, std::ios::binary) << c.lines;
    if (c.made == Made::directory) std::filesystem::create_directory(accounts);
    if (c.made == Made::fifo) {
      ASSERT_EQ(mkfifo(accounts.c_str(), 0600), 0);
    }
    // The refusal comes before anything is started: a controller still
    // running after 20 s has taken the file and is stopped (status 124), its
    // console kept for the failure.
    const auto t0 = std::chrono::steady_clock::now();
    const test_support::CommandOutput r = test_support::run_command(
        "timeout -k 5 20 " + test_support::controller_path() + " --root " + tmp.root() + " --port-offset " +
        std::to_string(test_support::free_port_offset()) + " --accounts " + accounts + " 2>&1");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int status = r.status;
    const std::string& out = r.out;
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("controller: account file '" + accounts + c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("Application is running"), std::string::npos) << out;
    std::string said;
    for (std::size_t at = out.find("controller: "); at != std::string::npos; at = out.find("controller: ", at + 1))
      said = out.substr(at, out.find('\n', at) - at);
    std::printf("%s: exit %d after %.2f s\n  %s\n", c.what, status, took, said.c_str());
  }
}

// The derivation process's mode, typed on a command line: the controller
// says it is its own and ends with status 2, starting nothing.
TEST(AccountsFile, TheDerivationModeTypedOnACommandLineIsRefused) {
  for (const char* args : {"--derivation-process 1", "--derivation-process"}) {
    SCOPED_TRACE(args);
    const test_support::CommandOutput r =
        test_support::run_command("timeout -k 5 20 " + test_support::controller_path() + " " + args + " 2>&1");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out,
              "controller: --derivation-process is the mode in which the controller runs its own login derivations; "
              "only the controller starts it: start the controller without it\n");
    std::printf("controller %s: exit %d\n  %s", args, r.status, r.out.c_str());
  }
}

}  // namespace
