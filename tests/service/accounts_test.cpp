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

// Whether a live process is gone or a zombie.
bool ended(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end == std::string::npos || stat.compare(end + 2, 1, "Z") == 0;
}

// The derivation processes among them, zombies left out. A live process's
// arguments can read back empty while the system is busy with its memory (a
// derivation's, or its start): read again until they come or it has ended.
std::vector<pid_t> derivation_processes() {
  std::vector<pid_t> found;
  for (pid_t pid : children()) {
    std::string args;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended(pid) && (args = read_file("/proc/" + std::to_string(pid) + "/cmdline")).empty() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!ended(pid) && args.find("--derivation-process") != std::string::npos) found.push_back(pid);
  }
  return found;
}

// The derivation processes once there are `n` of them (a process ended just
// before may still be on its way out), or as they stand after 10 s.
std::vector<pid_t> derivation_processes(std::size_t n) {
  std::vector<pid_t> found;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((found = derivation_processes()).size() != n && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

  // Loads one account ("eng", "turbine") and checks it twice on this thread,
  // with no derivation process yet (*derived_here: the processor time the
  // second check took; the first also pays for the memory a derivation first
  // takes from the system, which the allocator keeps for the next ones), then
  // starts the derivation process (*first: it alone).
  static void load_one_then_start_process(double* derived_here, std::vector<pid_t>* first) {
    const AccountFile file("eng:11:" + mkpasswd("yescrypt", "turbine") + "\n");
    std::string error;
    ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
    std::int32_t level = 0;
    ASSERT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
    const double t0 = thread_seconds();
    ASSERT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
    *derived_here = thread_seconds() - t0;
    ASSERT_TRUE(host::accounts_start_derivation_process());
    *first = derivation_processes(1);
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

// A login derives one hash, the named account's or for an unknown user a
// stand-in of the costliest account's cost, and its answer waits until the
// costliest check's time has passed: a slow and a fast account and no account
// at all are answered after the same time, though the fast account's login
// computes a fraction of the slow one's (the calling thread's processor time).
TEST_F(AccountsTest, EveryLoginTakesAsLongWhateverTheUserYetDerivesOneHash) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const AccountFile file("eng:11:" + mkpasswd("yescrypt", "turbine") + "\nop:3:" + mkpasswd("sha-512", "valve") +
                         "\n");
  std::string error;
  ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
  const double answer_time = std::chrono::duration<double>(host::accounts_answer_time()).count();
  EXPECT_GE(answer_time, 2 * std::chrono::duration<double>(
                                  host::accounts_check_cost(mkpasswd("yescrypt", "x")).time).count());
  struct Timed {
    double wall, cpu;
  };
  auto timed = [](const char* user) {
    std::int32_t level = 0;
    const double c0 = thread_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    ZTPMGetAccountLevel(user, "wrong", &level);
    return Timed{seconds_since(t0), thread_seconds() - c0};
  };
  const char* const users[] = {"eng", "op", "nobody"};
  // Each user's quickest over rounds of the three in turns (other load only
  // ever adds time).
  Timed quickest[3] = {{1e9, 1e9}, {1e9, 1e9}, {1e9, 1e9}};
  for (int k = 0; k < 7; ++k) {
    for (int u = 0; u < 3; ++u) {
      const int who = (u + k) % 3;
      const Timed t = timed(users[who]);
      quickest[who] = {std::min(quickest[who].wall, t.wall), std::min(quickest[who].cpu, t.cpu)};
    }
  }
  for (int u = 0; u < 3; ++u) {
    SCOPED_TRACE(users[u]);
    // Held back to the answer time (how much longer it takes is the host's
    // scheduling of a derivation at the lowest priority: printed below).
    EXPECT_GE(quickest[u].wall, answer_time) << "held back to the answer time";
  }
#if !defined(__SANITIZE_THREAD__)
  // ThreadSanitizer's own bookkeeping of the derivation's large working memory
  // dominates the processor times; the comparison holds for the builds that
  // run as the controller does.
  EXPECT_LT(quickest[1].cpu, quickest[0].cpu / 2) << "one derivation: the fast account's alone";
  EXPECT_GT(quickest[2].cpu, quickest[1].cpu * 2) << "the unknown user's stand-in costs the costliest";
#endif
  std::printf("answer time %.1f ms; quickest login (wall, processor): eng %.1f/%.1f ms, op %.1f/%.1f ms, "
              "nobody %.1f/%.1f ms\n",
              answer_time * 1e3, quickest[0].wall * 1e3, quickest[0].cpu * 1e3, quickest[1].wall * 1e3,
              quickest[1].cpu * 1e3, quickest[2].wall * 1e3, quickest[2].cpu * 1e3);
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
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "valve", &got), "7");
    EXPECT_STREQ(ZTPMGetAccountLevel("nobody", "turbine", &got), "8");
    EXPECT_LT(thread_seconds() - t1, derived_here / 2) << "three logins, derived in the other process";

    // Killed while idle: reaped at once, and the next login is answered.
    kill(first[0], SIGKILL);
    EXPECT_TRUE(eventually([&] { return !is_child(first[0]); })) << "reaped, no zombie";
    got = 0;
    EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &got), "0");
    EXPECT_EQ(got, 11);
    const std::vector<pid_t> second = derivation_processes(1);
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
    const std::vector<pid_t> third = derivation_processes(1);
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
  const std::vector<pid_t> before = derivation_processes(1);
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
  EXPECT_EQ(derivation_processes(1).size(), 1u) << "another one derives";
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
  EXPECT_EQ(derivation_processes(1).size(), 1u) << "made again once it can be";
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

// A line whose check would cost more time or memory than one account may is
// refused from its hash's own cost parameters, before anything is derived: the
// file and line, the account, the estimate against the bounds and what to do.
// Each method's cost parameters count: rounds, memory, lanes, passes. Hashes
// of the default costs are far within the bounds.
TEST_F(AccountsTest, ALineTooCostlyToCheckIsRefusedFromItsParameters) {
  const struct {
    const char* what;
    std::string hash;
  } costly[] = {
      {"SHA-512 crypt at the most rounds", sha512_rounds(999999999)},
      {"SHA-512 crypt just beyond the bound", sha512_rounds(1200000)},
      {"yescrypt with 1 GiB x 4 of memory (N 2^20)", "$y$jHT$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"yescrypt with 1 GiB of memory (mkpasswd -R 11)", "$y$jFT$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"yescrypt with 131072 lanes (p)", "$y$jG..wPrC$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"yescrypt just beyond the memory bound, within the time (N 2^16 r 40)",
       "$y$jDb$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"yescrypt with 500 passes (t)", "$y$j9T/r1$saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"scrypt with N 2^19", "$7$HU..../....saltsaltsaltsalt$" + kDigest.substr(0, 43)},
      {"bcrypt at cost 16", "$2b$16$" + kDigest.substr(0, 53)},
  };
  for (const auto& c : costly) {
    SCOPED_TRACE(c.what);
    const host::AccountCost cost = host::accounts_check_cost(c.hash);
    EXPECT_TRUE(cost.judged);
    const bool slow = cost.time > host::kAccountCheckBound, large = cost.memory > host::kAccountMemoryBound;
    EXPECT_TRUE(slow || large);
    const AccountFile file("eng:11:$6$saltsalt$" + kDigest + "\nSLOW:3:" + c.hash + "\n");
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(host::accounts_load(file.path, &error));
    // Deriving the slowest of them would take minutes.
    EXPECT_LT(seconds_since(t0), 30.0) << "judged, not derived";
    for (const char* part : {"line 2: account 'SLOW': its hash (", ") would ",
                             " to check at every login, more than the ", " one account may take; ",
                             "make it with the default cost", "mkpasswd -m yescrypt", "without -R"})
      EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;
    EXPECT_EQ(error.find("take about ") != std::string::npos, slow) << error;
    EXPECT_EQ(error.find(" MiB of memory to check") != std::string::npos, large) << error;
    EXPECT_EQ(error.find(c.hash), std::string::npos) << "never the hash";
    EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  }
  std::string error;
  const AccountFile unjudged("eng:11:$6$rounds=$saltsalt$" + kDigest + "\n");
  EXPECT_FALSE(host::accounts_load(unjudged.path, &error));
  EXPECT_NE(error.find("cost of its hash's method cannot be judged"), std::string::npos) << error;
  // Upgrades (g) and a ROM, which the system's library does not derive with.
  for (const char* never : {"$y$j9T1.$saltsalt$", "$y$j9T5..$saltsalt$"})
    EXPECT_FALSE(host::accounts_check_cost(never).judged) << never;

  // The parameters as the library writes them (mkpasswd -R 11, a p and a t).
  for (const auto& [hash, method] : {std::pair<const char*, const char*>{"$y$jFT$salt$", "yescrypt N=2^18 r=32"},
                                     {"$y$jB..srC$salt$", "yescrypt N=2^14 r=1 p=4096"},
                                     {"$y$j9T.0$salt$", "yescrypt N=2^12 r=32 p=4"},
                                     {"$y$j9T/r1$salt$", "yescrypt N=2^12 r=32 t=500"},
                                     {"$7$CU..../....salt$", "scrypt N=2^14 r=32"},
                                     {"$6$salt$", "SHA-512 crypt rounds=5000"},
                                     {"$6$rounds=12$salt$", "SHA-512 crypt rounds=1000"},
                                     {"$2b$12$salt", "bcrypt cost 12"}})
    EXPECT_EQ(host::accounts_check_cost(hash).method, method) << hash;
  // The tools' default costs, mkpasswd's yescrypt cost 9 (256 MiB) and 4096
  // lanes on 2 MiB.
  for (const std::string& fine :
       {std::string("$y$j9T$saltsaltsaltsalt$"), std::string("$gy$j9T$saltsaltsaltsalt$"),
        std::string("$7$CU..../....saltsaltsaltsalt$"), std::string("$6$saltsalt$"),
        std::string("$2b$05$saltsaltsaltsaltsaltsa"), std::string("$y$jDT$saltsaltsalt$"),
        std::string("$y$jB..srC$saltsaltsalt$")}) {
    const host::AccountCost cost = host::accounts_check_cost(fine);
    EXPECT_TRUE(cost.judged) << fine;
    EXPECT_LT(cost.time, host::kAccountCheckBound) << fine;
    EXPECT_LE(cost.memory, host::kAccountMemoryBound) << fine;
  }
}

// The largest file the bounds take (the most accounts, within the size) loads
// in a few seconds, deriving only its costliest account and one of each other
// method; one account more, or a byte more than the size, is refused with the
// count or the size. A login then takes one account's time, not the file's.
TEST_F(AccountsTest, TheLargestFileLoadsQuicklyAndOneMoreIsRefused) {
  std::string text;
  for (std::size_t k = 0; k < host::kAccountMaxAccounts; ++k)
    text += "user" + std::to_string(k) + ":1:" + (k == 0 ? "$y$jCT$" : "$y$j9T$") + "saltsaltsaltsalt$" +
            kDigest.substr(0, 43) + "\n";
  ASSERT_LE(text.size(), host::kAccountFileBytes);
  const AccountFile largest(text);
  std::string error;
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(host::accounts_load(largest.path, &error)) << error;
  const double took = seconds_since(t0);
  // Deriving every account would take minutes; the load and the login each
  // take about one derivation, well inside a login's 30 s time-out however
  // busy the host.
  EXPECT_LT(took, 30.0);
  std::int32_t level = 0;
  t0 = std::chrono::steady_clock::now();
  EXPECT_STREQ(ZTPMGetAccountLevel("user9999", "wrong", &level), "7");
  const double login = seconds_since(t0);
  EXPECT_LT(login, 30.0) << "one account's check, held back to the costliest's";
  std::printf("%zu accounts loaded in %.2f s; a login answered in %.3f s (answer time %.3f s)\n",
              host::kAccountMaxAccounts, took, login,
              std::chrono::duration<double>(host::accounts_answer_time()).count());

  const AccountFile more(text + "one_more:1:$6$saltsalt$" + kDigest + "\n");
  EXPECT_FALSE(host::accounts_load(more.path, &error));
  EXPECT_NE(error.find("line 10001: more than the 10000 accounts an account file may hold"), std::string::npos)
      << error;
  const AccountFile oversized(std::string(host::kAccountFileBytes + 1, '#'));
  EXPECT_FALSE(host::accounts_load(oversized.path, &error));
  EXPECT_EQ(error, "account file '" + oversized.path +
                       "' is 1048577 bytes, more than the 1048576 bytes (1 MiB) an account file may hold; keep one "
                       "line per account");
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
      {"a NUL in the hash", "op:1:$6$salt" + std::string(1, '\0') + "salt$abc\n", "it holds a NUL character"},
      {"a user name longer than a login passes on", std::string(128, 'u') + ":1:$6$saltsalt$abc\n",
       "the user name is 128 bytes long, more than the 127 a login passes on"},
      {"a hash longer than any the system makes", "op:1:$6$saltsalt$" + std::string(1000000, 'a') + "\n",
       "the hash is 1000012 bytes long, longer than any the system makes"},
  };
  std::string error;
  for (const auto& c : cases) {
    const AccountFile file(good + c.text);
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
  // Files with no account: empty, blank lines and comments only.
  for (const char* none : {"", "\n# no accounts yet\n\n"}) {
    const AccountFile file(none);
    EXPECT_FALSE(host::accounts_load(file.path, &error));
    EXPECT_EQ(error, "account file '" + file.path +
                         "' holds no account (a login could never succeed); add one with: printf '%s:%s:%s\\n' "
                         "USER LEVEL \"$(mkpasswd -m yescrypt)\" >> FILE, or start without --accounts");
  }
  // Anything but a regular file is refused at once, never read: a FIFO
  // without a writer (which an open would wait for), devices.
  const std::string fifo = std::filesystem::temp_directory_path() / ("accounts_fifo" + std::to_string(getpid()));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(host::accounts_load(fifo, &error));
  EXPECT_EQ(error, "account file '" + fifo + "' is a FIFO (named pipe), not a file");
  std::remove(fifo.c_str());
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    EXPECT_FALSE(host::accounts_load(device, &error));
    EXPECT_EQ(error, "account file '" + std::string(device) + "' is a character device, not a file");
  }
  // Files that cannot be read: missing, a directory, one this user may not read.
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

namespace {

// A yescrypt salt the library decodes, and a digest of the method's length.
const std::string kSalt = "5LcSmiEzsw7g/P0Vpg.IW/";
const std::string kDigest43 = kDigest.substr(0, 43);

std::string yescrypt(const std::string& setting) { return "$y$" + setting + "$" + kSalt + "$" + kDigest43; }

}  // namespace

// Lines that could never log in are refused with their line and what to do,
// whatever the other lines: a byte-order mark, a user name with a blank or a
// character that is not printable (shown escaped, never raw), and hashes the
// library would never write again (a salt it cannot decode, a digest of
// another length, a salt longer than it keeps, a bcrypt salt it would write
// otherwise). A file of more settings than the load measures is refused at
// the first one too many.
TEST_F(AccountsTest, LinesThatCouldNeverLogInAreRefusedWithTheirLine) {
  const std::string good = "ENG:11:" + yescrypt("j9T") + "\nOPS:3:" + yescrypt("j9T") + "\n";
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" + good,
       "line 1: the file begins with a byte-order mark (bytes EF BB BF), which would become part of the first "
       "user's name; save the file without it"},
      {"blanks around a user name", good + " ENG2 :1:" + yescrypt("j9T") + "\n",
       "line 3: the user name ' ENG2 ' holds a blank or a character other than a printable one"},
      {"a control character", good + "EN\x1bG:1:" + yescrypt("j9T") + "\n", "the user name 'EN\\x1BG' holds"},
      {"a salt the library cannot decode", good + "G:1:$y$j9T$xxxxxxxxxx\n",
       "line 3: account 'G': the hash's salt and digest are not written as salt$digest"},
      {"an undecodable salt with a digest", good + "G:1:$y$j9T$xxxxxxxxxx$" + kDigest43 + "\n",
       "line 3: account 'G': the hash's salt is not one the library decodes and writes, so the system's library "
       "can never write it again and its account could never log in"},
      {"a digest one character short", good + "G:1:" + yescrypt("j9T").substr(0, yescrypt("j9T").size() - 1) + "\n",
       "line 3: account 'G': the hash's digest is 42 characters of the method's alphabet, not 43"},
      {"a SHA-512 salt longer than the library keeps", good + "G:1:$6$saltsaltsaltsaltX$" + kDigest + "\n",
       "line 3: account 'G': the hash's salt is longer than the 16 characters the library keeps"},
      {"a bcrypt salt the library writes otherwise", good + "G:1:$2b$05$" + std::string(22, 'x') +
                                                         kDigest.substr(0, 31) + "\n",
       "line 3: account 'G': the hash's salt is not one the library writes"},
      {"a fifth setting", good + "A:1:" + yescrypt("j8T") + "\nB:1:" + yescrypt("j7T") + "\nC:1:" +
                               yescrypt("j6T") + "\nD:1:" + yescrypt("j5T") + "\n",
       "line 6: account 'D': its hash (" + host::accounts_check_cost(yescrypt("j5T")).method +
           ", setting $y$j5T$) is of a method or cost that no line before it has, more than the 4 methods and "
           "costs an account file may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AccountFile file(c.text);
    std::string error;
    EXPECT_FALSE(host::accounts_load(file.path, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << "no control character printed raw";
    EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  }
  // The good lines alone, and four settings, are taken.
  for (const std::string& text : {good, good + "A:1:" + yescrypt("j8T") + "\nB:1:" + yescrypt("j7T") + "\nC:1:" +
                                            yescrypt("j6T") + "\n"}) {
    const AccountFile file(text);
    std::string error;
    EXPECT_TRUE(host::accounts_load(file.path, &error)) << error;
  }
}

// A line judged cheap from its parameters but slow to derive on this host is
// refused by the time its derivation took at the load: measured in a process
// of its own by its processor time and ended at the bound, with the measure,
// the estimate and what to do. A line that is cheap either way is taken, and
// the answer time follows the larger of the two.
TEST_F(AccountsTest, ALineSlowerThanJudgedIsRefusedByItsMeasure) {
  // N 2^18, r 1 and 26 passes: 32 MiB read at random 128-byte places, seconds
  // of work that the estimate puts far lower.
  const std::string slow = "$y$jF./N$" + kSalt + "$" + kDigest43;
  const host::AccountCost judged = host::accounts_check_cost(slow);
  ASSERT_TRUE(judged.judged);
  ASSERT_LT(judged.time, host::kAccountCheckBound) << "within the bound by its estimate";
  const AccountFile file("ENG:11:" + yescrypt("j9T") + "\nSLOW:3:" + slow + "\n");
  std::string error;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(host::accounts_load(file.path, &error));
  const double took = seconds_since(t0);
  for (const char* part : {"line 2: account 'SLOW': its hash (yescrypt N=2^18 r=1 t=26) took more than 1.00 s of "
                           "processor time to check at the start (judged about ",
                           " and was ended there, more than the 1.00 s one account may take; make it with the "
                           "default cost"})
    EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;
  EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  EXPECT_TRUE(derivation_processes().empty()) << "the load's process is ended and reaped";
  std::printf("refused by its measure in %.2f s: %s\n", took, error.c_str());

  const AccountFile fine("ENG:11:" + yescrypt("j9T") + "\n");
  ASSERT_TRUE(host::accounts_load(fine.path, &error)) << error;
  EXPECT_GE(host::accounts_check_time(), host::accounts_check_cost(yescrypt("j9T")).time);
  EXPECT_EQ(host::accounts_answer_time(), 2 * host::accounts_check_time());
  EXPECT_TRUE(derivation_processes().empty()) << "the load's process is ended and reaped";
}

// The derivation process's mode, named on a command line by anyone but the
// controller itself (no socket and token of its making), says what it is and
// ends with status 2.
TEST_F(AccountsTest, TheDerivationModeFromACommandLineIsRefusedWithAMessage) {
  for (const std::string& args : {std::string("--derivation-process 1"), std::string("--derivation-process"),
                                  "--derivation-process " + std::to_string(getpid())}) {
    SCOPED_TRACE(args);
    const test_support::CommandOutput r =
        test_support::run_command("/proc/" + std::to_string(getpid()) + "/exe " + args + " 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "controller: --derivation-process is the mode in which the controller runs its own login derivations; "
              "only the controller starts it: start the controller without it\n");
  }
}
