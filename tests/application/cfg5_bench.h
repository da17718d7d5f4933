// The configuration-error list and the power-up timing on the bench: sheets
// CNFG_LATCH and PWR_UP_MSG (plus any a test adds), every other neighbour a
// stub the test drives: the error pins of the checks, the real-time clock,
// the reset sources and the simulation flag.
#pragma once
#include <string>
#include <vector>

#include "application/config/cnfg_latch_entries.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"

inline constexpr const char* kCfg5Clock = "VANTAT92_IO.RTC.TOD";
inline constexpr const char* kCfg5Sim = "MASTER.MORLAX.EQ";

class Cfg5Bench : public SheetBench {
 public:
  explicit Cfg5Bench(std::vector<SheetFn> extra = {}) : SheetBench(sheets(std::move(extra))) {}

  static std::vector<SheetFn> sheets(std::vector<SheetFn> extra) {
    std::vector<SheetFn> all = sheets_in_area({"config_latch"});
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  // The condition pin of entry n (1 ... 130); throws for a spare entry.
  static std::string condition(int n) {
    const char* c = cfg::kConfigErrors[n - 1].condition;
    if (!c) throw std::invalid_argument("entry " + std::to_string(n) + " is a spare");
    return c;
  }
  void error(int n, bool on) { bench_.set(condition(n), on ? 1 : 0); }
  void clock(std::int32_t sec, std::uint32_t usec) { bench_.set_timer(kCfg5Clock, {sec, usec}); }
  void pass(int n = 1) { bench_.run_passes(RateGroup::R160, n); }

  static std::string pin(const char* name, int n) { return std::string("CNFG_LATCH.ANY.") + name + std::to_string(n); }
  // Entry numbers latched, in entry order.
  std::vector<int> latched() const {
    std::vector<int> v;
    for (int n = 1; n <= cfg::kConfigErrorEntries; ++n)
      if (bench_.get(pin("SEL_", n)) != 0) v.push_back(n);
    return v;
  }
  int alm_no(int n) const { return static_cast<int>(bench_.get(pin("ALM_NO_", n))); }
  TimerValue ev_tm(int n) const { return bench_.get_timer(pin("EV_TM_", n)); }
};
