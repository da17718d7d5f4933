// Bench of the alarm sheets: ALARMS, ALM_LOGIC, ACT_REDUNT, QT_ALM_LOGIC,
// F_KEY and S_ALARMS linked alone, every neighbour a stub the tests drive, run
// on the manual clock in whole 5 ms ticks. The list's events are captured.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blocks/latch_list.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> seq3_sheets() {
  return sheets_named({"ACT_REDUNT", "ALARMS", "ALM_LOGIC", "F_KEY", "QT_ALM_LOGIC", "S_ALARMS"});
}

inline std::vector<std::pair<TimerValue, std::string>>& seq3_events() {
  static std::vector<std::pair<TimerValue, std::string>> events;
  return events;
}
inline void seq3_capture(const TimerValue* t, const char* text) { seq3_events().emplace_back(*t, text); }

class Seq3Bench : public SheetBench {
 public:
  Seq3Bench() : SheetBench(seq3_sheets(), Start::later) {
    seq3_events().clear();
    latch_event_sink = seq3_capture;
    bench_.start();
    set("RESET.RST_NOT.NOT", 1);  // no reset pulse running
  }
  ~Seq3Bench() { latch_event_sink = nullptr; }

  double alm(std::string_view pin) const { return get("ALARMS." + std::string(pin)); }
  double logic(std::string_view pin) const { return get("ALM_LOGIC." + std::string(pin)); }
  // A write as the service tool makes it (with its re-derivation).
  void write(std::string_view name, double v) {
    set(name, v);
    special_case_tune(bench_.address(name));
  }
  // The operator reset pulse of sheet RESET (80 ms; 1 s long).
  void reset_pulse(int ms = 1000) {
    set("RESET.RESET.B_NAME", 1);
    set("RESET.RST.ONE_SHOT", 1);
    set("RESET.RST_NOT.NOT", 0);
    run_ms(ms);
    set("RESET.RESET.B_NAME", 0);
    set("RESET.RST.ONE_SHOT", 0);
    set("RESET.RST_NOT.NOT", 1);
  }
  std::vector<std::string> event_texts() const {
    std::vector<std::string> v;
    for (const auto& e : seq3_events()) v.push_back(e.second);
    return v;
  }
};
