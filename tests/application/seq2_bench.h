// Bench of the shutdown sheets: SHUTDOWNS, SD_LOGIC, S_ALARMS, S_PORT_1, SIO1
// and SIO_1 linked alone, every neighbour a stub the tests drive, run on the
// manual clock in whole 5 ms ticks. The external-trip contacts start healthy
// (1), as the contact multiplexer's presets give them.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/sequencing/shutdown_table.h"
#include "blocks/latch_list.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> seq2_sheets() {
  return sheets_named({"SD_LOGIC", "SHUTDOWNS", "SIO1", "SIO_1", "S_ALARMS", "S_PORT_1"});
}

// The contact pins of the external trips (SD_15 ... SD_23, SD_41 ... SD_45).
inline std::vector<std::string> seq2_contacts() {
  std::vector<std::string> v;
  for (const auto& r : shutdowns::kShutdowns)
    if (r.kind == shutdowns::SdKind::Contact) v.emplace_back(r.source);
  return v;
}

class Seq2Bench : public SheetBench {
 public:
  Seq2Bench() : SheetBench(seq2_sheets(), Start::later) {
    bench_.start();
    for (const std::string& c : seq2_contacts()) set(c, 1);
  }

  double sd(std::string_view pin) const { return get("SHUTDOWNS." + std::string(pin)); }
  // A write as the service tool makes it (with its re-derivation).
  void write(std::string_view name, double v) {
    set(name, v);
    special_case_tune(bench_.address(name));
  }

  // The operator reset pulse of sheet RESET (80 ms; 1 s long).
  void reset_pulse(int ms = 1000) {
    set("RESET.RESET.B_NAME", 1);
    set("RESET.RST.ONE_SHOT", 1);
    run_ms(ms);
    set("RESET.RESET.B_NAME", 0);
    set("RESET.RST.ONE_SHOT", 0);
  }
  // From start: the power-up trip latched, then cleared by a reset once the
  // trip pulse is over; the list is empty afterwards.
  void clear_power_up() {
    run_ms(1500);
    reset_pulse(200);
    run_ms(100);
  }
};
