// The loader's command line and the files its options name: a FIFO, a device
// or a directory where a file belongs is refused at once with what it is (a
// FIFO opened the ordinary way would hold the loader for good, its stop
// signals blocked), the operator password file is held to its limits, a value
// left out never takes the next option for its value, a value joined with '='
// may begin with "--", and a stop signal that comes before the start ends the
// loader in order. Every refusal runs under `timeout`: one that does not come
// fails its case within seconds, with what the loader printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

using test_support::Controller;
using test_support::TempRoot;

// Replaces each placeholder of `text` with its path.
std::string expand(std::string text, const std::vector<std::pair<std::string, std::string>>& names) {
  for (const auto& [from, to] : names)
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return text;
}

// The names a folder holds, for "nothing was made".
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A folder with one of each thing an option may wrongly name.
struct Things {
  TempRoot tmp;
  std::vector<std::pair<std::string, std::string>> names;
  Things() {
    const std::string d = tmp.dir;
    mkfifo((d + "/fifo").c_str(), 0600);
    std::filesystem::create_directory(d + "/folder");
    std::ofstream(d + "/file") << "x";
    std::ofstream(d + "/pw39") << std::string(39, 'p') << "\r\n" << "a second line that is not read\n";
    std::ofstream(d + "/pw40") << std::string(40, 'p') << "\n";
    std::ofstream(d + "/pwnul") << "abc" << '\0' << "def\n";
    std::ofstream(d + "/pwempty") << "\nsecond\n";
    names = {{"<fifo>", d + "/fifo"},   {"<folder>", d + "/folder"}, {"<file>", d + "/file"},
             {"<pw39>", d + "/pw39"},   {"<pw40>", d + "/pw40"},     {"<pwnul>", d + "/pwnul"},
             {"<pwempty>", d + "/pwempty"}, {"<missing>", d + "/missing"}, {"<root>", tmp.root()}};
  }
};

// Runs the loader in the folder of `things`, bounded in time.
test_support::CommandOutput run_loader(const Things& things, const std::string& args) {
  return test_support::run_command("cd '" + things.tmp.dir + "' && timeout -k 5 20 " +
                                   test_support::controller_path() + " " + expand(args, things.names) + " 2>&1");
}

TEST(LoaderFiles, AFileThatCouldHoldTheLoaderOrABadPasswordIsRefusedAtOnce) {
  const struct {
    const char* args;
    int status;
    const char* message;  // after "controller: "
  } cases[] = {
      {"--operator-password-file <fifo>", 2, "the operator password file '<fifo>' is a FIFO (named pipe), not a file"},
      {"--operator-password-file /dev/zero", 2, "the operator password file '/dev/zero' is a character device, not a file"},
      {"--operator-password-file <folder>", 2, "the operator password file '<folder>' is a directory, not a file"},
      {"--operator-password-file <missing>", 2,
       "cannot read the operator password file '<missing>': No such file or directory"},
      {"--operator-password-file <pw40>", 2,
       "the operator password file '<pw40>': its first line is longer than the 39 characters an operator password "
       "may have"},
      {"--operator-password-file <pwnul>", 2, "the operator password file '<pwnul>': its first line holds a NUL byte"},
      {"--operator-password-file <pwempty>", 2, "the operator password file '<pwempty>' holds no password on its first line"},
      {"--tick-record <fifo>", 2, "the tick record '<fifo>' is a FIFO (named pipe), not a file"},
      {"--tick-record /dev/null", 2, "the tick record '/dev/null' is a character device, not a file"},
      {"--tick-record <folder>", 2, "the tick record '<folder>' is a directory, not a file"},
      {"--listing <fifo>", 2, "the listing '<fifo>' is a FIFO (named pipe), not a file"},
      {"--listing <folder>", 2, "the listing '<folder>' is a directory, not a file"},
      // Taken: the next check, of the root folder, refuses the start.
      {"--operator-password-file <pw39> --tick-record <missing> --listing <file> --root <file>", 1,
       "root folder '<file>' exists and is not a folder"},
  };
  Things things;
  const auto before = names_in(things.tmp.dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const bool rooted = std::string(c.args).find("--root") != std::string::npos;
    const auto out = run_loader(things, (rooted ? "" : "--root <root> ") + std::string(c.args));
    EXPECT_EQ(out.status, c.status) << out.out;
    EXPECT_NE(out.out.find("controller: " + expand(c.message, things.names) + "\n"), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("kernel started"), std::string::npos) << out.out;
    EXPECT_EQ(names_in(things.tmp.dir), before) << "nothing made, the root folder neither";
  }
  // The usage comes whatever the files named.
  const auto help = run_loader(things, "--operator-password-file <fifo> --tick-record <fifo> --help");
  EXPECT_EQ(help.status, 0) << help.out;
  EXPECT_EQ(help.out.rfind("usage: controller", 0), 0u) << help.out;
}

TEST(LoaderFiles, AValueLeftOutNeverTakesTheNextOption) {
  const struct {
    const char* args;
    const char* message;  // after "controller: "
  } cases[] = {
      {"--port-offset 39000 --root --sim --tick-record --strict",
       "option '--root' needs a value: the next word, '--sim', begins with \"--\" and is taken for an option (give "
       "such a value as --root=VALUE)\nusage: controller"},
      {"--root <root> --tick-record --strict", "option '--tick-record' needs a value: the next word, '--strict', "},
      {"--root <root> --listing --sim", "option '--listing' needs a value: the next word, '--sim', "},
      {"--root <root> --operator-password-file --x", "option '--operator-password-file' needs a value: the next word, '--x', "},
      {"--root <root> --port-offset --1", "option '--port-offset' needs a value: the next word, '--1', "},
      {"--root <root> --listing", "option '--listing' needs a value\nusage: controller"},
      {"--root=<root> --sim=1", "option '--sim' takes no value ('--sim=1')\nusage: controller"},
      {"--root=<root> --bogus=1", "unknown option '--bogus'\nusage: controller"},
      {"--root=", "option '--root' has an empty value"},
      {"--root=<root> --port-offset=x", "bad port offset 'x'"},
      {"--root=<root> --root=<root>", "option '--root' is given twice"},
  };
  Things things;
  const auto before = names_in(things.tmp.dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto out = run_loader(things, c.args);
    EXPECT_EQ(out.status, 2) << out.out;
    EXPECT_NE(out.out.find("controller: " + expand(c.message, things.names)), std::string::npos) << out.out;
    EXPECT_EQ(names_in(things.tmp.dir), before) << "no folder or file named after an option";
  }
}

// Values joined with '=' (one that begins with "--" among them) start the
// controller, and a FIFO where the link writes its stub list under the root
// is refused with what it is while the start goes on.
TEST(LoaderFiles, JoinedValuesTakenAndAFifoUnderTheRootNeverWaitedOn) {
  TempRoot tmp;
  std::filesystem::create_directories(tmp.root());
  ASSERT_EQ(mkfifo((tmp.root() + "/link_stubs.txt").c_str(), 0600), 0);
  const std::string ticks = tmp.dir + "/--ticks";
  const std::string listing = tmp.dir + "/--listing";
  const int offset = test_support::free_port_offset();
  Controller c({"--root=" + tmp.root(), "--port-offset", std::to_string(offset), "--tick-record=" + ticks,
                "--listing=" + listing, "--sim"});
  ASSERT_TRUE(c.wait_for("Application is running")) << c.output();
  const std::string out = c.output();
  EXPECT_NE(out.find("loader: root " + tmp.root() + ", port offset " + std::to_string(offset) +
                     ", simulation environment"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("loader: the link's stub list '" + tmp.root() + "/link_stubs.txt' is a FIFO (named pipe), not a file"),
            std::string::npos)
      << out;
  EXPECT_EQ(c.stop(), 0) << c.output();
  EXPECT_EQ(test_support::read_file(ticks).rfind("ticks ", 0), 0u);
  EXPECT_NE(test_support::read_file(listing).find("MPU.TURB_SPEED.HSS_BUS"), std::string::npos);
}

// A stop signal that is already waiting when the loader begins (blocked and
// raised before the loader's program is run, so that it is there at once): the
// loader stops before the start, in order, leaving nothing made. With an
// account file it comes during the file's load; a file other users can read
// is warned about first.
TEST(LoaderFiles, AStopSignalBeforeTheStartEndsTheLoaderInOrder) {
  TempRoot tmp;
  const std::string accounts = tmp.dir + "/accounts";
  std::ofstream(accounts) << "ENG:11:$6$saltsalt$8RWsOfwR6M6PpnoeQiEiWzNTPo1f0HjVYjDnLZhGx16aBFRkeqiHAzfXP/"
                             "LgrOWMBMXqiU2pLrXsSOHNUyUm91\n";
  const auto with_signal_waiting = [&](const std::string& args) {
    return test_support::run_command(
        "timeout -k 5 30 " + test_support::python() +
        " -c 'import os, signal, sys; signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGINT]); "
        "os.kill(os.getpid(), signal.SIGINT); os.execv(sys.argv[1], sys.argv[1:])' " +
        test_support::controller_path() + " --root " + tmp.root() + " " + args + " 2>&1");
  };
  {
    SCOPED_TRACE("without accounts");
    const auto out = with_signal_waiting("--tick-record " + tmp.dir + "/ticks");
    EXPECT_EQ(out.status, 0) << out.out;
    EXPECT_NE(out.out.find("loader: stopping on SIGINT before the start\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("loader: stopped\n"), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("kernel started"), std::string::npos) << out.out;
    EXPECT_FALSE(std::filesystem::exists(tmp.root()));
  }
  for (const auto mode : {0644, 0600}) {
    SCOPED_TRACE(mode);
    chmod(accounts.c_str(), static_cast<mode_t>(mode));
    const auto out = with_signal_waiting("--accounts " + accounts);
    EXPECT_EQ(out.status, 0) << out.out;
    EXPECT_NE(out.out.find("loader: stopping on SIGINT during the account file's load\n"), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("loader: stopped\n"), std::string::npos) << out.out;
    const std::string warning = "controller: warning: account file '" + accounts +
                                "' is readable by other users (mode 0644); it holds password hashes: make it "
                                "readable by its owner only (chmod 600)\n";
    EXPECT_EQ(out.out.find(warning) != std::string::npos, mode == 0644) << out.out;
    EXPECT_FALSE(std::filesystem::exists(tmp.root()));
  }
}

}  // namespace
