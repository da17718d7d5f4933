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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
BENCHMARK(BM_Login)->Args({20, 0})->Args({100, 0})->Args({1000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
