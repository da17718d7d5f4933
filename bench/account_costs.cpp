// What an account's check costs: the derivation time of the account file's
// reference hashes, the reference speeds that the load's cost estimate
// (host::accounts_check_cost) takes as constants, and whole logins against the
// estimate.
//
// BM_Derivation/k: one reference hash (its setting is the label) derived on
// this thread with the system's password hashing library, back to back, for
// the longest password a login passes on (127 bytes): each method at settings
// spread over its range (the default cost, a middle one and one near the
// load's bounds).
//   judged_ms         the load's estimate of one check of it
//   measured_ms       the quickest derivation (a busy host only adds time)
//   judged_to_measured  the estimate over the measurement: the load's
//                     estimate is pinned within a factor of 2 of it, never
//                     below half
// BM_ReferenceSpeeds: each method's unit of work, from the quickest of 9
// derivations of two settings that differ in one parameter (a busy host only
// ever adds time); the constants of host/accounts.cpp are these figures.
//   rw_fill_ns, rw_loop_ns         yescrypt (read-write flavour), per N r: the
//                                  filling pass, and each further pass
//   lane_ns                        yescrypt, each lane (p) beyond the first
//   scrypt_fill_ns, scrypt_loop_ns scrypt, per N r p, the same
//   sha512_round_ns, sha256_round_ns, bcrypt_round_ns   per round
// BM_LoadVerdict/k: a file of one account of a setting the estimate judges
// far from its real cost (yescrypt at r 1 with many passes: N 2^16 t 100,
// N 2^18 t 26, N 2^20 t 6, N 2^21, and N 2^19 r 2 t 3) and of the usual ones
// (yescrypt's default and mkpasswd -R 9, SHA-512 crypt at 580000 rounds,
// bcrypt 13), loaded as the controller loads it (the label: the setting).
//   judged_ms         the estimate from its parameters
//   load_ms           the processor time the load measured (-1: ended at the
//                     bound, the line refused)
//   real_ms           the quickest of 3 derivations in a forked process, by
//                     its processor time
//   taken             1 when the load took the file, 0 when it refused it
//   check_ms          the check time the load set (the larger of estimate and
//                     measure)
// BM_Login/accounts/method: a login through the derivation process, by a
// thread of lowest priority as the checking thread is, against a file of
// `accounts` accounts (method 0: yescrypt at the default cost, 1: SHA-512 crypt
// at 1000 rounds). A login derives one hash and is answered at the answer time
// (twice the costliest check), whatever the number of accounts.
//   login_ms          the quickest of 5 logins of an account of the file
//   unknown_ms        the quickest of 5 logins of a user not in the file
//   answer_ms         the answer time the load set
#include <benchmark/benchmark.h>
#include <crypt.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "host/accounts.h"
#include "host/platform_services.h"

namespace {

using Clock = std::chrono::steady_clock;

// yescrypt and gost-yescrypt at the default cost (N 2^12, r 32), with 4096
// lanes on 2 MiB (N 2^14 r 1 p 4096) and at mkpasswd's cost 9 (N 2^16, 256
// MiB); yescrypt with t 4, its write-once flavour (1) at the default cost and
// with t 4; scrypt at N 2^12, 2^14 (its default) and 2^15 (r 32); SHA-512 and
// SHA-256 crypt at their default 5000 rounds, 50000 and 500000; bcrypt at 5,
// 10 and 12.
const char* const kReference[] = {
    "$y$j9T$saltsaltsaltsalt",
    "$y$jB..srC$saltsaltsaltsalt",
    "$y$jDT$saltsaltsaltsalt",
    "$gy$j9T$saltsaltsaltsalt",
    "$gy$jB..srC$saltsaltsaltsalt",
    "$gy$jDT$saltsaltsaltsalt",
    "$y$j9T/1$saltsaltsaltsalt",
    "$y$/9T$saltsaltsaltsalt",
    "$y$/9T/1$saltsaltsaltsalt",
    "$7$AU..../....saltsaltsaltsalt",
    "$7$CU..../....saltsaltsaltsalt",
    "$7$DU..../....saltsaltsaltsalt",
    "$6$saltsaltsaltsalt",
    "$6$rounds=50000$saltsaltsaltsalt",
    "$6$rounds=500000$saltsaltsaltsalt",
    "$5$saltsaltsaltsalt",
    "$5$rounds=50000$saltsaltsaltsalt",
    "$5$rounds=300000$saltsaltsaltsalt",
    "$2b$05$saltsaltsaltsaltsaltsa",
    "$2b$10$saltsaltsaltsaltsaltsa",
    "$2b$12$saltsaltsaltsaltsaltsa",
};

// The longest password a service login passes on (127 bytes): the rounds of
// SHA-512 and SHA-256 crypt hash it again and again, so their cost grows with
// it (to 2.6 and 3 times a 9-byte one's); a login's check costs the most with it.
const std::string kLongestPassword(127, 'p');

double derive_seconds(const char* setting) {
  static crypt_data data;
  const auto t0 = Clock::now();
  const char* out = crypt_rn(kLongestPassword.c_str(), setting, &data, sizeof data);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (!out || out[0] == '*') std::fprintf(stderr, "the library cannot hash with %s\n", setting);
  return s;
}

double quickest(const char* setting, int runs = 9) {
  double best = std::numeric_limits<double>::max();
  for (int k = 0; k < runs; ++k) best = std::min(best, derive_seconds(setting));
  return best;
}

double estimate_seconds(const std::string& hash) {
  return std::chrono::duration<double>(host::accounts_check_cost(hash).time).count();
}

void BM_Derivation(benchmark::State& state) {
  const char* setting = kReference[state.range(0)];
  double best = std::numeric_limits<double>::max();
  for (auto _ : state) best = std::min(best, derive_seconds(setting));
  const double estimate = estimate_seconds(setting);
  state.counters["judged_ms"] = estimate * 1e3;
  state.counters["measured_ms"] = best * 1e3;
  state.counters["judged_to_measured"] = estimate / best;
  state.SetLabel(setting);
}
BENCHMARK(BM_Derivation)->DenseRange(0, static_cast<int>(std::size(kReference)) - 1)->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)->UseRealTime();

void BM_ReferenceSpeeds(benchmark::State& state) {
  for (auto _ : state) {
    const double nr = 4096.0 * 32;
    // Read-write: t 0 runs the fill and a third of a pass, t 4 the fill and 3.
    const double rw0 = quickest("$y$j9T$saltsaltsaltsalt"), rw4 = quickest("$y$j9T/1$saltsaltsaltsalt");
    const double rw_loop = (rw4 - rw0) / (3.0 - 1.0 / 3) / nr;
    state.counters["rw_fill_ns"] = (rw0 / nr - rw_loop / 3) * 1e9;
    state.counters["rw_loop_ns"] = rw_loop * 1e9;
    state.counters["lane_ns"] =
        (quickest("$y$jB..srC$saltsaltsaltsalt", 5) - quickest("$y$jB.$saltsaltsaltsalt")) / 4095 * 1e9;
    // Write-once: t 0 runs the fill and one pass, t 4 the fill and 4.
    const double s0 = quickest("$y$/9T$saltsaltsaltsalt"), s4 = quickest("$y$/9T/1$saltsaltsaltsalt");
    const double s_loop = (s4 - s0) / 3.0 / nr;
    state.counters["scrypt_fill_ns"] = (s0 / nr - s_loop) * 1e9;
    state.counters["scrypt_loop_ns"] = s_loop * 1e9;
    state.counters["sha512_round_ns"] =
        (quickest("$6$rounds=50000$saltsaltsaltsalt") - quickest("$6$rounds=5000$saltsaltsaltsalt")) / 45000 * 1e9;
    state.counters["sha256_round_ns"] =
        (quickest("$5$rounds=50000$saltsaltsaltsalt") - quickest("$5$rounds=5000$saltsaltsaltsalt")) / 45000 * 1e9;
    state.counters["bcrypt_round_ns"] =
        (quickest("$2b$10$saltsaltsaltsaltsaltsa", 5) - quickest("$2b$05$saltsaltsaltsaltsaltsa")) / (1024 - 32) *
        1e9;
  }
}
BENCHMARK(BM_ReferenceSpeeds)->Iterations(1)->Unit(benchmark::kMillisecond);

// A hash of the method for a password, with a salt of its own.
std::string make_hash(int method, int k) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  char random[16];
  for (int b = 0; b < 16; ++b) random[b] = static_cast<char>(k * 31 + b * 7 + 1);
  if (!crypt_gensalt_rn(method == 0 ? "$y$" : "$6$", method == 0 ? 0 : 1000, random, sizeof random, setting,
                        sizeof setting))
    return "";
  crypt_data data{};
  const char* out = crypt_rn(("password" + std::to_string(k)).c_str(), setting, &data, sizeof data);
  return out ? out : "";
}

void BM_Login(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const int method = static_cast<int>(state.range(1));
  host::reset_all();
  char dir[] = "/tmp/bench_accountsXXXXXX";
  const std::string file = std::string(mkdtemp(dir)) + "/accounts";
  {
    std::ofstream out(file);
    for (int k = 0; k < accounts; ++k) out << "user" << k << ":11:" << make_hash(method, k) << "\n";
  }
  std::string error;
  if (!host::accounts_load(file, &error) || !host::accounts_start_derivation_process()) {
    state.SkipWithError(error.c_str());
    return;
  }
  double best = std::numeric_limits<double>::max(), unknown = best;
  for (auto _ : state) {
    std::thread([&] {
      host::accounts_thread_low_priority();
      auto quickest = [](const char* user, const char* password, double* into) {
        std::int32_t level = 0;
        const auto t0 = Clock::now();
        ZTPMGetAccountLevel(user, password, &level);
        *into = std::min(*into, std::chrono::duration<double>(Clock::now() - t0).count());
      };
      for (int k = 0; k < 5; ++k) {
        quickest("user0", "password0", &best);
        quickest("nobody", "password0", &unknown);
      }
    }).join();
  }
  state.counters["login_ms"] = best * 1e3;
  state.counters["unknown_ms"] = unknown * 1e3;
  state.counters["answer_ms"] = std::chrono::duration<double>(host::accounts_answer_time()).count() * 1e3;
  host::accounts_clear();
  std::remove(file.c_str());
  rmdir(dir);
}
// The quickest of 3 derivations of `setting` in a forked process, by that
// process's processor time (ms), and the hash it wrote; -1 when none came.
double forked_derivation(const std::string& setting, std::string* wrote) {
  double best = -1;
  for (int k = 0; k < 3; ++k) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      static crypt_data data;
      timespec t0{}, t1{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
      const char* out = crypt_rn("turbine", setting.c_str(), &data, sizeof data);
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
      char line[512];
      const int n = std::snprintf(line, sizeof line, "%.3f %s\n",
                                  (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6,
                                  out && out[0] != '*' ? out : "-");
      if (write(fds[1], line, static_cast<std::size_t>(n)) < 0) _exit(1);
      _exit(0);
    }
    close(fds[1]);
    char buf[512] = {};
    std::size_t got = 0;
    for (ssize_t r; got < sizeof buf - 1 && (r = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0;)
      got += static_cast<std::size_t>(r);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    double ms = -1;
    char hash[256] = {};
    if (std::sscanf(buf, "%lf %255s", &ms, hash) == 2 && hash[0] == '$') {
      *wrote = hash;
      if (best < 0 || ms < best) best = ms;
    }
  }
  return best;
}

const char* const kVerdictSettings[] = {
    "$y$jD./kn$", "$y$jF./N$", "$y$jH./3$", "$y$jI.$", "$y$jG//0$", "$y$j9T$", "$y$jDT$", "$6$rounds=580000$",
    "$2b$13$",
};

void BM_LoadVerdict(benchmark::State& state) {
  const std::string setting = kVerdictSettings[state.range(0)];
  host::reset_all();
  state.SetLabel(setting);
  for (auto _ : state) {
    std::string hash;
    const std::string salted = setting + (setting[1] == '2' ? "5LcSmiEzsw7g/P0Vpg.IWu" : "5LcSmiEzsw7g/P0Vpg.IW/");
    const double real = forked_derivation(salted, &hash);
    if (hash.empty()) {
      state.SkipWithError("the library does not derive it");
      return;
    }
    char dir[] = "/tmp/bench_verdictXXXXXX";
    const std::string file = std::string(mkdtemp(dir)) + "/accounts";
    std::ofstream(file) << "ENG:11:" << hash << "\n";
    std::string error;
    const bool taken = host::accounts_load(file, &error);
    const double judged = std::chrono::duration<double>(host::accounts_check_cost(hash).time).count() * 1e3;
    double load = -1;
    if (taken) {
      load = std::chrono::duration<double>(host::accounts_measured_time()).count() * 1e3;
    } else if (error.find("took more than") == std::string::npos) {
      const std::size_t at = error.find(") took ");
      if (at != std::string::npos) load = std::atof(error.c_str() + at + 7) * 1e3;
    }
    state.counters["judged_ms"] = judged;
    state.counters["load_ms"] = load;
    state.counters["real_ms"] = real;
    state.counters["taken"] = taken ? 1 : 0;
    state.counters["check_ms"] = std::chrono::duration<double>(host::accounts_check_time()).count() * 1e3;
    std::printf("%s: %s\n", setting.c_str(), taken ? "taken" : error.c_str());
    host::accounts_clear();
    std::remove(file.c_str());
    rmdir(dir);
  }
}
BENCHMARK(BM_LoadVerdict)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Login)->Args({20, 0})->Args({100, 0})->Args({1000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
