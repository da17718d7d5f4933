// The full application on the real clock: the controller runs for a set time
// (TC_FULL_RUN_SECONDS, 10 by default) with its tick recorder on. The run
// measures the controller's CPU use as a share of one host core (user and
// system time from /proc/PID/stat over the run), the jitter of its 5 ms clock
// ticks (p50, p99, max from the recorder's file at the stop) and reads the
// load figures that the service protocol serves; it prints them as
// "figure NAME VALUE" lines and fails on a slip or an overrun.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "loader/tick_summary.h"
#include "support/service_reads.h"

namespace {

int run_seconds() {
  const char* s = std::getenv("TC_FULL_RUN_SECONDS");
  const int v = s ? std::atoi(s) : 10;
  return v > 0 ? v : 10;
}

// utime + stime of the process in clock ticks; -1 when it cannot be read.
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::vector<std::string> f;
  for (std::string w; rest >> w;) f.push_back(w);
  // Fields after the name start at state (3): utime is 14, stime 15.
  if (f.size() < 13) return -1;
  return std::stol(f[11]) + std::stol(f[12]);
}

std::map<std::string, double> read_record(const std::string& path) {
  std::map<std::string, double> v;
  std::ifstream in(path);
  std::string key;
  for (double x; in >> key >> x;) v[key] = x;
  return v;
}

void figure(const std::string& name, double value) { std::printf("figure %s %.2f\n", name.c_str(), value); }

}  // namespace

TEST(IntRealClock, FullApplicationRunsWithoutOverrun) {
  const int seconds = run_seconds();
  test_support::ServedController s;
  const std::string record = s.tmp.dir + "/ticks.txt";
  ASSERT_TRUE(s.start({"--tick-record", record}));
  test_support::Controller& c = s.controller();

  // Past the start: the load figures need one load interval (about 2 s).
  c.wait_for_after("\x01never", c.output().size(), 3000);
  const long ticks0 = cpu_ticks(c.pid());
  const auto t0 = std::chrono::steady_clock::now();
  c.wait_for_after("\x01never", c.output().size(), seconds * 1000);
  const long ticks1 = cpu_ticks(c.pid());
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_GE(ticks0, 0);
  ASSERT_GE(ticks1, ticks0);

  std::map<std::string, long> loads;
  const std::vector<std::string> names = {"_MASTER._SYS_INFO.RG10_LOAD",  "_MASTER._SYS_INFO.RG20_LOAD",
                                          "_MASTER._SYS_INFO.RG40_LOAD",  "_MASTER._SYS_INFO.RG80_LOAD",
                                          "_MASTER._SYS_INFO.RG160_LOAD", "_MASTER._SYS_INFO.RG5_LOAD",
                                          "_MASTER._SYS_INFO.M_TOT_LOAD", "_MASTER._SYS_INFO.IDLE_TIME"};
  ASSERT_TRUE(s.fetch_definition());
  ASSERT_NO_FATAL_FAILURE(s.read_integers(names, &loads));

  ASSERT_EQ(c.stop(), 0) << c.output();
  const std::map<std::string, double> rec = read_record(record);
  ASSERT_TRUE(rec.count("ticks")) << "no tick record";

  const double cpu_share = 100.0 * static_cast<double>(ticks1 - ticks0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
  figure("run_seconds", wall);
  figure("cpu_percent_of_one_core", cpu_share);
  for (const char* k : {"ticks", "p50_us", "p99_us", "max_us", "late", "missed", "drift_ms", "paused_ms"}) {
    ASSERT_TRUE(rec.count(k)) << k;
    figure(std::string("tick_") + k, rec.at(k));
  }
  for (const auto& n : names) figure(n, static_cast<double>(loads[n]));

  EXPECT_EQ(c.output().find("Slip"), std::string::npos) << c.output();
  EXPECT_EQ(c.output().find("overrun"), std::string::npos) << c.output();
  // About 200 ticks a second were recorded while the application ran.
  EXPECT_GT(rec.at("ticks"), 150.0 * seconds);
  // The figures are percentages of the interval, and the application does
  // work. Each group's figure is a whole percent, rounded down: on a fast
  // host the whole application loads the CPU under 1 % and every figure,
  // the total included, reads 0, so the work shows in the process's time.
  EXPECT_GE(loads["_MASTER._SYS_INFO.M_TOT_LOAD"], 0);
  EXPECT_LE(loads["_MASTER._SYS_INFO.M_TOT_LOAD"], 100);
  EXPECT_GT(ticks1, ticks0) << "the controller used no processor time while it ran";
}

// Ticks the clock did not produce: the drift is the host time over the series
// less the time of the ticks noted, and the ticks missed are the drift in
// whole periods, however it is spread over the intervals.
TEST(TickSummary, CountsTicksNotProducedAndDrift) {
  constexpr std::int64_t P = 5'000'000;
  // n + 1 ticks, each interval of the given length.
  auto even = [](std::size_t n, std::int64_t interval) {
    std::vector<std::int64_t> t(n + 1);
    for (std::size_t i = 1; i <= n; ++i) t[i] = t[i - 1] + interval;
    return t;
  };
  struct Case {
    std::vector<std::int64_t> t;
    std::size_t missed;
    double drift_ms;
  } cases[] = {
      {even(10, P + 2 * P / 5), 4, 20.0},          // ten short pauses lose four ticks
      {even(5, P + 3 * P / 5), 3, 15.0},           // five of 1.6 periods lose three
      {even(200, P + P / 10), 20, 100.0},          // a slow drift of a tenth of a period
      {even(4, P - P / 10), 0, -2.0},              // early ticks miss nothing
      {{0, P + P / 2, 2 * P, 4 * P + P / 2}, 2, 7.5},  // late, early, then long: 1.5 periods in all
      {{}, 0, 0.0},
      {{0}, 0, 0.0},
      {{0, P, 2 * P, 3 * P}, 0, 0.0},
      {{0, P + P / 3, 2 * P}, 0, 0.0},             // late and early again: nothing missed
      {{0, P, 4 * P, 5 * P}, 2, 10.0},             // three periods between two ticks
      {{0, P + P / 2 + 1, 2 * P + P / 2 + 1}, 1, 2.5},  // just over a period and a half: two
      {{0, 2 * P - 1, 3 * P - 1}, 1, 5.0},
  };
  for (const Case& c : cases) {
    const loader::TickSummary s = loader::summarize_ticks(c.t.data(), c.t.size(), P);
    EXPECT_EQ(s.produced, c.t.size());
    EXPECT_EQ(s.missed, c.missed) << c.t.size();
    EXPECT_NEAR(s.drift_ms, c.drift_ms, 1e-3) << c.t.size();
  }
}
