// The running controller and account files that would lock its logins out or
// cannot be taken: a line whose check would take longer than one account may,
// a file whose checks together would make every login too slow, a directory
// and a user named twice. The start stops before the application with status
// 2 and the reason, at once: the cost is judged from the hashes' own
// parameters, nothing is derived.
#include <gtest/gtest.h>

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

TEST(AccountsFile, ALockingOrBadFileStopsTheStartWithTheReason) {
  const struct {
    const char* what;
    const char* text;  // null: the file is a directory
    std::string lines;
    const char* message;
  } cases[] = {
      {"a line too costly to check", "", "ENG:11:" + sha512("") + "\nSLOW:3:" + sha512("rounds=999999999$") + "\n",
       "' line 2: account 'SLOW': its hash (SHA-512 crypt rounds=999999999) would take about "},
      {"checks too costly together", "",
       "A:1:" + sha512("rounds=3000000$") + "\nB:1:" + sha512("rounds=3000000$") + "\nC:1:" +
           sha512("rounds=3000000$") + "\nD:1:" + sha512("rounds=3000000$") + "\n",
       "': the checks of its 4 accounts would take about "},
      {"a directory", nullptr, "", "' is a directory, not a file"},
      {"a user named twice", "", "ENG:11:" + sha512("") + "\nOP:3:" + sha512("") + "\nENG:7:" + sha512("") + "\n",
       "' lines 1 and 3: user 'ENG' is named twice; keep one line per user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempRoot tmp;
    std::string accounts = tmp.dir + "/accounts";
    if (c.text) {
      std::ofstream(accounts) << c.lines;
    } else {
      std::filesystem::create_directory(accounts);
    }
    // A start that did not stop by itself is ended after 300 s and fails below.
    const auto t0 = std::chrono::steady_clock::now();
    const test_support::CommandOutput r = test_support::run_command(
        "timeout -s KILL 300 " + test_support::controller_path() + " --root " + tmp.root() + " --port-offset " +
        std::to_string(test_support::free_port_offset()) + " --accounts " + accounts + " 2>&1");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("controller: account file '" + accounts + c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Application is running"), std::string::npos) << r.out;
    std::string said;
    for (const std::string& line : r.lines())
      if (line.rfind("controller: ", 0) == 0) said = line;
    std::printf("%s: exit %d after %.2f s\n  %s\n", c.what, r.status, took, said.c_str());
  }
}

}  // namespace
