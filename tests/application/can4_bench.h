// Bench of network B's alarm and trip lists: KORV_ALMS with the vibration
// supervision (KORV_VIB), the summaries (KORV_OUTS) and the node relays'
// commands (KO5_BO ... KO8_BO), linked alone on the manual clock. Network B's
// sheet, the node channels, the Modbus command list, the board clock and the
// alarm horn are stubs the tests drive; the network starts in use.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/can_nodes/korv_vib.h"
#include "blocks/custom_fn.h"
#include "blocks/latch_list.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> can4_sheets() {
  // Other tests swap the vibration wizard's calculation; declare with ours.
  custom_fn_install("c_ub1", korv_vib_enable);
  return sheets_named({"KORV_ALMS", "KORV_VIB", "KORV_OUTS", "KO5_BO", "KO6_BO", "KO7_BO", "KO8_BO"});
}

// The events the lists hand to the event log: (time, text).
inline std::vector<std::pair<TimerValue, std::string>>& can4_events() {
  static std::vector<std::pair<TimerValue, std::string>> e;
  return e;
}

class Can4Bench : public SheetBench {
 public:
  Can4Bench() : SheetBench(can4_sheets(), Start::later) {
    can4_events().clear();
    latch_event_sink = [](const TimerValue* t, const char* text) { can4_events().emplace_back(*t, text); };
    bench_.start();
    set("CNFG_CAN2.ENA_KO.OR", 1);
    clock(5000, 250);
  }
  ~Can4Bench() { latch_event_sink = nullptr; }

  void clock(std::int32_t sec, std::uint32_t usec) { bench_.set_timer("VANTAT92_IO.RTC.TOD", {sec, usec}); }
  // 80 ms passes (the lists' rate group).
  void pass(int n = 1) { bench_.run_passes(RateGroup::R80, n); }
  double summary(const std::string& pin) const { return get("KORV_ALMS.SUMMARY." + pin); }
  double trips(const std::string& pin) const { return get("KORV_ALMS.TRIP_SUM." + pin); }
  TimerValue summary_time(int n) const { return bench_.get_timer("KORV_ALMS.SUMMARY.EV_TM_" + std::to_string(n)); }
  // The texts of the events of list `list` ("SUMMARY", "TRIP_SUM") handed on
  // since the last call; forgets every event.
  std::vector<std::string> take_events(const std::string& list = "SUMMARY") {
    const std::string path = "KORV_ALMS." + list;
    std::vector<std::string> v;
    for (const auto& e : can4_events())
      if (e.second.rfind(path + ".", 0) == 0 || e.second.rfind(path + ",", 0) == 0) v.push_back(e.second);
    can4_events().clear();
    return v;
  }
};
