// The platform's account function behind the service login: accounts made
// with the system's own tool (mkpasswd), the account file's errors, and the
// answers and cost of the function.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
#include "host/console.h"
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

  // Loads one account ("eng", "turbine") and checks it once on this thread,
  // with no derivation process yet (*derived_here: the processor time that
  // took), then starts the derivation process (*first: it alone).
  static void load_one_then_start_process(double* derived_here, std::vector<pid_t>* first) {
    const AccountFile file("eng:11:" + mkpasswd("yescrypt", "turbine") + "\n");
    std::string error;
    ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
    std::int32_t level = 0;
    const double t0 = thread_seconds();
    ASSERT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
    *derived_here = thread_seconds() - t0;
    ASSERT_TRUE(host::accounts_start_derivation_process());
    *first = derivation_processes();
    ASSERT_EQ(first->size(), 1u);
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
  double derived_here = 0;
  std::vector<pid_t> first;
  ASSERT_NO_FATAL_FAILURE(load_one_then_start_process(&derived_here, &first));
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

// When no derivation process can be made (here: no descriptor is to be had for
// its socket), a thread of lowest priority derives itself, at niceness 19, with
// the same answers; once a process can be made again, one is asked for anew.
TEST_F(AccountsTest, NoDerivationProcessToBeMadeTheThreadDerivesItself) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  double derived_here = 0;
  std::vector<pid_t> first;
  ASSERT_NO_FATAL_FAILURE(load_one_then_start_process(&derived_here, &first));
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  struct Restore {
    rlimit saved;
    ~Restore() { setrlimit(RLIMIT_NOFILE, &saved); }
  } restore{files};
  // No descriptor above 9: the socket of a new process cannot be placed.
  rlimit few = files;
  few.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  kill(first[0], SIGKILL);
  EXPECT_TRUE(eventually([&] { return !is_child(first[0]); })) << "reaped, no zombie";

  std::thread([&] {
    host::accounts_thread_low_priority();
    std::int32_t got = 0;
    const double t1 = thread_seconds();
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    EXPECT_STREQ(ZTPMGetAccountLevel("nobody", "turbine", &got), "8");
    EXPECT_GT(thread_seconds() - t1, derived_here) << "two logins derived on this thread";
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 19) << "at the lowest priority";
  }).join();
  EXPECT_TRUE(derivation_processes().empty()) << "none could be made";

  setrlimit(RLIMIT_NOFILE, &files);
  ASSERT_TRUE(host::accounts_start_derivation_process());
  EXPECT_EQ(derivation_processes().size(), 1u) << "made again once it can be";
  std::thread([] {
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    host::accounts_thread_low_priority();
    std::int32_t got = 0;
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own) << "derived in the process";
  }).join();
}

namespace {

// A SHA-512 crypt hash's text after its setting (no password's: these lines
// are judged, never logged in with).
const std::string kDigest = "8RWsOfwR6M6PpnoeQiEiWzNTPo1f0HjVYjDnLZhGx16aBFRkeqiHAzfXP/LgrOWMBMXqiU2pLrXsSOHNUyUm91";

std::string sha512_rounds(long rounds) { return "$6$rounds=" + std::to_string(rounds) + "$saltsalt$" + kDigest; }

}  // namespace

// A line whose check would cost more than one account may is refused from its
// hash's own cost parameters, before anything is derived: the file and line,
// the account, the estimate against the bound and what to do. Each method's
// cost parameters count: rounds, memory, passes. Hashes of the default costs
// are far within the bound.
TEST_F(AccountsTest, ALineTooCostlyToCheckIsRefusedFromItsParameters) {
  const struct {
    const char* what;
    std::string hash;
  } costly[] = {
      {"SHA-512 crypt at the most rounds", sha512_rounds(999999999)},
      {"SHA-512 crypt just beyond the bound", sha512_rounds(4000000)},
      {"yescrypt with 1 GiB x 4 of memory (N 2^20)", "$y$jHT$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"yescrypt with 500 passes (t)", "$y$j9T/r1$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"scrypt with N 2^19", "$7$HU..../....saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"bcrypt at cost 16", "$2b$16$" + kDigest.substr(0, 53)},
  };
  for (const auto& c : costly) {
    SCOPED_TRACE(c.what);
    const host::AccountCost cost = host::accounts_check_cost(c.hash);
    EXPECT_TRUE(cost.judged);
    EXPECT_GT(cost.time, host::kAccountCheckBound);
    const AccountFile file("eng:11:$6$saltsalt$" + kDigest + "\nSLOW:3:" + c.hash + "\n");
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(host::accounts_load(file.path, &error));
    // Deriving the slowest of them would take minutes.
    EXPECT_LT(seconds_since(t0), 30.0) << "judged, not derived";
    for (const char* part : {"line 2: account 'SLOW': its hash (", ") would take about ",
                             " to check at every login, more than the 3 s one account may take; ",
                             "make it with the default cost", "mkpasswd -m yescrypt", "without -R"})
      EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;
    EXPECT_EQ(error.find(c.hash), std::string::npos) << "never the hash";
    EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  }
  std::string error;
  const AccountFile unjudged("eng:11:$6$rounds=$saltsalt$" + kDigest + "\n");
  EXPECT_FALSE(host::accounts_load(unjudged.path, &error));
  EXPECT_NE(error.find("cost of its hash's method cannot be judged"), std::string::npos) << error;

  // The parameters as the library writes them (mkpasswd -R 11, a p and a t).
  for (const auto& [hash, method] : {std::pair<const char*, const char*>{"$y$jFT$salt$", "yescrypt N=2^18 r=32"},
                                     {"$y$j9T.0$salt$", "yescrypt N=2^12 r=32 p=4"},
                                     {"$y$j9T/r1$salt$", "yescrypt N=2^12 r=32 t=500"},
                                     {"$7$CU..../....salt$", "scrypt N=2^14 r=32"},
                                     {"$6$salt$", "SHA-512 crypt rounds=5000"},
                                     {"$6$rounds=12$salt$", "SHA-512 crypt rounds=1000"},
                                     {"$2b$12$salt", "bcrypt cost 12"}})
    EXPECT_EQ(host::accounts_check_cost(hash).method, method) << hash;
  // The tools' default costs, and mkpasswd's largest yescrypt cost (-R 11).
  for (const std::string& fine : {std::string("$y$j9T$saltsaltsaltsalt$"), std::string("$gy$j9T$saltsaltsaltsalt$"),
                                  std::string("$7$CU..../....saltsaltsaltsalt$"), std::string("$6$saltsalt$"),
                                  std::string("$2b$05$saltsaltsaltsaltsaltsa"), std::string("$y$jFT$saltsaltsalt$")}) {
    const host::AccountCost cost = host::accounts_check_cost(fine);
    EXPECT_TRUE(cost.judged) << fine;
    EXPECT_LT(cost.time, host::kAccountCheckBound) << fine;
  }
}

// Lines each within the bound whose checks together would make every login
// take longer than a login may are refused, with the count and the total,
// before anything is derived. A file within both bounds whose checks take the
// load more than a second says so on the console.
TEST_F(AccountsTest, AFileWhoseChecksTogetherCostTooMuchIsRefused) {
  std::string text;
  for (int k = 0; k < 4; ++k) text += "user" + std::to_string(k) + ":1:" + sha512_rounds(3000000) + "\n";
  const AccountFile file(text);
  std::string error;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(host::accounts_load(file.path, &error));
  EXPECT_LT(seconds_since(t0), 30.0) << "judged, not derived";
  for (const char* part : {"': the checks of its 4 accounts would take about 1", " at every login",
                           "more than the 10 s a login may take; keep fewer accounts", "mkpasswd -m yescrypt"})
    EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;
  EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  EXPECT_EQ(host::console_text().find("checking"), std::string::npos);

  // Three of them load: each is derived once, which takes a second or more.
  const AccountFile three(text.substr(0, 3 * text.size() / 4));
  const auto t1 = std::chrono::steady_clock::now();
  ASSERT_TRUE(host::accounts_load(three.path, &error)) << error;
  const double took = seconds_since(t1);
  const bool said = host::console_text().find("checking 3 accounts ...\n") != std::string::npos;
  if (took > 1.5) {
    EXPECT_TRUE(said) << "took " << took << " s";
  } else if (took < 0.9) {
    EXPECT_FALSE(said) << "took " << took << " s";
  }
  std::printf("3 accounts of SHA-512 crypt at 3000000 rounds checked in %.2f s; console: %s", took,
              host::console_text().c_str());
  EXPECT_NE(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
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
  // A user named twice, whichever the levels: both lines named.
  {
    const AccountFile file(good + "op:3:$6$saltsalt$abc\neng:7:$6$saltsalt$abc\n");
    std::string error;
    EXPECT_FALSE(host::accounts_load(file.path, &error));
    EXPECT_NE(error.find("lines 1 and 3: user 'eng' is named twice; keep one line per user"), std::string::npos)
        << error;
    EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  }
  // Files that cannot be read: missing, a directory, one this user may not read.
  std::string error;
  EXPECT_FALSE(host::accounts_load("/nonexistent/accounts", &error));
  EXPECT_NE(error.find("cannot read account file '/nonexistent/accounts': No such file or directory"),
            std::string::npos)
      << error;
  EXPECT_FALSE(host::accounts_load("/tmp", &error));
  EXPECT_EQ(error, "account file '/tmp' is a directory, not a file");
  if (geteuid() != 0) {  // the superuser reads every file
    const AccountFile closed(good);
    chmod(closed.path.c_str(), 0);
    EXPECT_FALSE(host::accounts_load(closed.path, &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
  EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
}
