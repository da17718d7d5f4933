// The platform's account function behind the service login: accounts made
// with the system's own tool (mkpasswd), the account file's errors, and the
// answers and cost of the function.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/accounts.h"
#include "host/platform_services.h"
#include "platform/ztosfind.h"
#include "support/command.h"
#include "support/peers.h"

namespace {

// A temporary account file; removed with the object.
struct AccountFile {
  std::string path;
  explicit AccountFile(const std::string& text) {
    char name[] = "/tmp/accountsXXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    path = name;
    std::ofstream(path) << text;
  }
  ~AccountFile() { std::remove(path.c_str()); }
};

// The hash the system's tool makes for a password (method as mkpasswd names it).
std::string mkpasswd(const std::string& method, const std::string& password) {
  const test_support::CommandOutput r = test_support::run_command("mkpasswd -m " + method + " '" + password + "'");
  const std::vector<std::string> lines = r.lines();
  return r.status == 0 && lines.size() == 1 ? lines[0] : std::string();
}

// The calling thread's processor time, in seconds.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The processes this one has started and not yet reaped (a zombie included).
std::set<pid_t> children() {
  std::set<pid_t> pids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "children");
    for (pid_t pid = 0; in >> pid;) pids.insert(pid);
  }
  return pids;
}

bool is_child(pid_t pid) { return children().count(pid) != 0; }

// A file's text; what could be read of it (a process may end meanwhile).
std::string read_file(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// The derivation processes among them, zombies left out.
std::vector<pid_t> derivation_processes() {
  std::vector<pid_t> found;
  for (pid_t pid : children()) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos || stat.compare(end + 2, 1, "Z") == 0) continue;
    if (read_file("/proc/" + std::to_string(pid) + "/cmdline").find("--derivation-process") != std::string::npos)
      found.push_back(pid);
  }
  return found;
}

// The descriptors a process holds open.
std::set<int> open_descriptors(pid_t pid) {
  std::set<int> fds;
  std::error_code e;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e))
    fds.insert(std::stoi(fd.path().filename().string()));
  return fds;
}

// Whether `condition` holds within `limit`.
template <typename Condition>
bool eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_all(); }
  void TearDown() override {
    host::accounts_clear();
    host::reset_all();
  }
};

}  // namespace

TEST_F(AccountsTest, NoAccountFileNoAccountFunction) {
  EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
}

TEST_F(AccountsTest, AccountsMadeWithMkpasswdLogInAtTheirLevel) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const std::string eng = mkpasswd("yescrypt", "turbine");
  const std::string op = mkpasswd("sha-512", "valve");
  ASSERT_FALSE(eng.empty());
  ASSERT_FALSE(op.empty());
  const AccountFile file("# service accounts\n\neng:11:" + eng + "\nop:3:" + op + "\n");
  std::string error;
  ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
  ASSERT_NE(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  std::int32_t level = 0;
  EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
  EXPECT_EQ(level, 11);
  EXPECT_STREQ(ZTPMGetAccountLevel("op", "valve", &level), "0");
  EXPECT_EQ(level, 3);
  level = 0;
  EXPECT_STREQ(ZTPMGetAccountLevel("eng", "valve", &level), "7");
  EXPECT_STREQ(ZTPMGetAccountLevel("eng", "", &level), "7");
  EXPECT_STREQ(ZTPMGetAccountLevel("op", "valve ", &level), "7");
  EXPECT_STREQ(ZTPMGetAccountLevel("nobody", "turbine", &level), "8");
  EXPECT_STREQ(ZTPMGetAccountLevel("", "", &level), "8");
  EXPECT_EQ(level, 0) << "a refused login grants nothing";
}

// Every login costs the same work whichever user it names (a slow and a fast
// account, and no account at all), so the answer's time tells nothing about the
// accounts. The work is measured as the calling thread's processor time, which
// other load on the machine does not stretch the way it stretches elapsed time.
TEST_F(AccountsTest, EveryLoginTakesAsLongWhateverTheUser) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const AccountFile file("eng:11:" + mkpasswd("yescrypt", "turbine") + "\nop:3:" + mkpasswd("sha-512", "valve") +
                         "\n");
  std::string error;
  ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
  auto timed = [](const char* user) {
    std::int32_t level = 0;
    timespec t0{}, t1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    ZTPMGetAccountLevel(user, "wrong", &level);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    return static_cast<double>(t1.tv_sec - t0.tv_sec) + 1e-9 * static_cast<double>(t1.tv_nsec - t0.tv_nsec);
  };
  const char* const users[] = {"eng", "op", "nobody"};
  // One measurement: rounds of the three in turns, each user's quickest login
  // over the rounds as its cost (other load only ever adds time), compared
  // with the slow account's.
  struct Ratios {
    double quickest, fast_to_slow, unknown_to_slow;
  };
  const auto measure = [&] {
    double quickest[3] = {1e9, 1e9, 1e9};
    for (int k = 0; k < 9; ++k) {
      for (int u = 0; u < 3; ++u) {
        const int who = (u + k) % 3;
        quickest[who] = std::min(quickest[who], timed(users[who]));
      }
    }
    return Ratios{std::min({quickest[0], quickest[1], quickest[2]}), quickest[1] / quickest[0],
                  quickest[2] / quickest[0]};
  };
  Ratios r = measure();
  EXPECT_GT(r.quickest, 0.001) << "a real key derivation for every user";
#if !defined(__SANITIZE_THREAD__)
  // ThreadSanitizer's own bookkeeping of the derivation's large working memory
  // dominates these times; the comparison holds for the builds that run as the
  // controller does. A login that did less work for one user is apart in every
  // measurement; a machine whose load changes within a measurement can put one
  // measurement apart, so up to four are taken and the first within 20 % of
  // the slow account's time for both users passes.
  const auto within = [](const Ratios& x) {
    return std::abs(x.fast_to_slow - 1.0) <= 0.2 && std::abs(x.unknown_to_slow - 1.0) <= 0.2;
  };
  for (int attempt = 1; attempt < 4 && !within(r); ++attempt) r = measure();
  EXPECT_NEAR(r.fast_to_slow, 1.0, 0.2) << "fast account to slow account";
  EXPECT_NEAR(r.unknown_to_slow, 1.0, 0.2) << "unknown user to slow account";
#endif
}

// A thread of lowest priority hands its derivations to the derivation process
// (niceness 19) and keeps its own priority. A process killed from outside,
// idle or in the middle of a derivation, is reaped (no zombie is left) and
// another one derives, with the same answers.
TEST_F(AccountsTest, DerivationProcessKilledFromOutsideIsReapedAndMadeAgain) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const AccountFile file("eng:11:" + mkpasswd("yescrypt", "turbine") + "\n");
  std::string error;
  ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
  std::int32_t level = 0;
  const double t0 = thread_seconds();
  ASSERT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
  const double derived_here = thread_seconds() - t0;

  ASSERT_TRUE(host::accounts_start_derivation_process());
  const std::vector<pid_t> first = derivation_processes();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(first[0])), 19);
  // Once the system's loader has opened the libraries it needs.
  EXPECT_TRUE(eventually([&] { return open_descriptors(first[0]) == std::set<int>{0, 1, 2, 3}; }))
      << "the streams and its socket only";

  std::thread([&] {
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    host::accounts_thread_low_priority();
    std::int32_t got = 0;
    const double t1 = thread_seconds();
    const std::chrono::nanoseconds counted = host::accounts_thread_cpu_time();
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "valve", &got), "7");
    EXPECT_STREQ(ZTPMGetAccountLevel("nobody", "turbine", &got), "8");
    EXPECT_LT(thread_seconds() - t1, derived_here / 2) << "three logins, derived in the other process";
    // The thread's rest after a check is measured by the work done for it.
    EXPECT_GT(std::chrono::duration<double>(host::accounts_thread_cpu_time() - counted).count(), derived_here)
        << "three derivations counted as the thread's";

    // Killed while idle: reaped at once, and the next login is answered.
    kill(first[0], SIGKILL);
    EXPECT_TRUE(eventually([&] { return !is_child(first[0]); })) << "reaped, no zombie";
    got = 0;
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    const std::vector<pid_t> second = derivation_processes();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);

    // Killed in the middle of a derivation (held stopped until then): the
    // derivation runs again in a new process.
    kill(second[0], SIGSTOP);
    std::thread killer([pid = second[0]] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(pid, SIGKILL);
    });
    got = 0;
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    killer.join();
    EXPECT_TRUE(eventually([&] { return !is_child(second[0]); })) << "reaped, no zombie";
    const std::vector<pid_t> third = derivation_processes();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NE(third[0], second[0]);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own) << "never derived here";
  }).join();

  host::accounts_clear();
  EXPECT_TRUE(eventually([] { return derivation_processes().empty(); })) << "no accounts, no process";
  std::thread([] {
    host::accounts_thread_low_priority();
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 19) << "no process any more";
  }).join();
}

// A check given up ends its derivation at once, however long that would have
// taken, and the next check, of a normal account, is answered in its usual
// time; giving up a check that has ended touches no later one.
TEST_F(AccountsTest, GivenUpCheckEndsItsDerivationAndTheNextIsCheckedAtOnce) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const AccountFile account("eng:11:" + mkpasswd("yescrypt", "turbine") + "\n");
  std::string error;
  ASSERT_TRUE(host::accounts_load(account.path, &error)) << error;
  ASSERT_TRUE(host::accounts_start_derivation_process());
  const std::vector<pid_t> before = derivation_processes();
  ASSERT_EQ(before.size(), 1u);
  // Held stopped, the process never ends a derivation by itself: only giving
  // the check up answers it, however slow or fast the machine.
  ASSERT_EQ(kill(before[0], SIGSTOP), 0);

  std::atomic<bool> started{false}, given_up{false};
  double given_up_seconds = 0;
  std::thread checker([&] {
    host::accounts_thread_low_priority();
    host::accounts_check_begin(1);
    started = true;
    std::int32_t got = 0;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ZTPMGetAccountLevel("eng", "turbine", &got), nullptr) << "a given-up check answers nothing";
    given_up_seconds = seconds_since(t0);
    EXPECT_EQ(got, 0);
    given_up = true;
  });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  host::accounts_give_up(1);
  const bool answered = eventually([&] { return given_up.load(); }, std::chrono::seconds(60));
  if (!answered) kill(before[0], SIGKILL);  // lets the held check end, so that the test does
  checker.join();
  EXPECT_TRUE(answered) << "the given-up check was answered, its derivation ended, not waited for";

  // The next check.
  std::atomic<bool> next_done{false};
  double next_seconds = 0;
  std::thread next([&] {
    host::accounts_thread_low_priority();
    host::accounts_check_begin(2);
    std::int32_t got = 0;
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    next_seconds = seconds_since(t1);
    EXPECT_EQ(got, 11);
    host::accounts_give_up(1);  // ended long ago: the running check is not this one
    host::accounts_check_begin(3);
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "valve", &got), "7");
    next_done = true;
  });
  const bool checked = eventually([&] { return next_done.load(); }, std::chrono::seconds(60));
  if (!checked)
    for (pid_t pid : derivation_processes()) kill(pid, SIGKILL);
  next.join();
  EXPECT_TRUE(checked) << "the next check waited for nothing";
  std::printf("check given up after %.2f s; next login answered in %.3f s\n", given_up_seconds, next_seconds);
  EXPECT_TRUE(eventually([&] { return !is_child(before[0]); })) << "the ended process is reaped";
  EXPECT_EQ(derivation_processes().size(), 1u) << "another one derives";
}

TEST_F(AccountsTest, BadAccountFilesLoadNothingAndSayWhy) {
  // Hashes of the crypt format, written out so that this table needs no tool.
  const std::string good = "eng:11:$6$saltsalt$8RWsOfwR6M6PpnoeQiEiWzNTPo1f0HjVYjDnLZhGx16aBFRkeqiHAzfXP/LgrOWM"
                           "BMXqiU2pLrXsSOHNUyUm91\n";
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"old format", "eng:11:1000:7331:" + std::string(64, 'a') + "\n", "old account format"},
      {"two fields", "eng:11\n", "expected user:level"},
      {"level above 255", "eng:256:$6$saltsalt$abc\n", "expected user:level"},
      {"level not a number", "eng:x:$6$saltsalt$abc\n", "expected user:level"},
      {"empty user", ":1:$6$saltsalt$abc\n", "expected user:level"},
      {"clear-text password", "eng:1:turbine\n", "not in the crypt format"},
      {"legacy method", "eng:1:$1$saltsalt$abc\n", "weak legacy method"},
  };
  for (const auto& c : cases) {
    const AccountFile file(good + c.text);
    std::string error;
    EXPECT_FALSE(host::accounts_load(file.path, &error)) << c.what;
    EXPECT_NE(error.find("line 2"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("mkpasswd -m yescrypt"), std::string::npos) << c.what << ": says how to make one";
    EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr) << c.what;
  }
  std::string error;
  EXPECT_FALSE(host::accounts_load("/nonexistent/accounts", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}
