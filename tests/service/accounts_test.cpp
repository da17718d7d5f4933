// The platform's account function behind the service login: accounts made
// with the system's own tool (mkpasswd), the account file's errors, and the
// answers and cost of the function.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// The processes the calling thread has started and not yet reaped.
std::set<pid_t> children_of_this_thread() {
  std::ifstream in("/proc/self/task/" + std::to_string(gettid()) + "/children");
  std::set<pid_t> pids;
  for (pid_t pid = 0; in >> pid;) pids.insert(pid);
  return pids;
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
// (niceness 19) and keeps its own priority; once the process has ended, it
// derives itself at niceness 19, with the same answers.
TEST_F(AccountsTest, LowPriorityThreadsDeriveInTheProcessOrThemselvesOnceItHasEnded) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const AccountFile file("eng:11:" + mkpasswd("yescrypt", "turbine") + "\n");
  std::string error;
  ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
  std::int32_t level = 0;
  const double t0 = thread_seconds();
  ASSERT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
  const double derived_here = thread_seconds() - t0;

  const std::set<pid_t> before = children_of_this_thread();
  ASSERT_TRUE(host::accounts_start_derivation_process());
  std::vector<pid_t> started;
  for (pid_t pid : children_of_this_thread())
    if (!before.count(pid)) started.push_back(pid);
  ASSERT_EQ(started.size(), 1u);
  const pid_t deriver = started[0];
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(deriver)), 19);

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
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own);

    kill(deriver, SIGKILL);
    waitpid(deriver, nullptr, 0);
    got = 0;
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "valve", &got), "7");
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 19);
  }).join();
  std::thread([] {
    host::accounts_thread_low_priority();
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 19) << "no process any more";
  }).join();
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
