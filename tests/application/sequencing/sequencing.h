// The fixtures the tests of the sequencing sheets share.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/sequencing/shutdown_table.h"
#include "application/sequencing/sim_environment.h"
#include "blocks/latch_list.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the configuration-mode, reset and board-settings sheets: linked
// alone, every neighbour a stub the tests drive, run on the manual clock in
// whole 5 ms ticks. The scheduler does not run here, so the status words of
// _MASTER._SYS_INFO are set by the tests.
inline std::vector<SheetFn> seq1_sheets() {
  return sheets_named(
      {"_MASTER", "CALMODE", "CNFG_AI", "CNFG_AO", "CNFG_BI", "MASTER", "RESET", "VANTAT92_IO", "X_RESET"});
}

// Passes of period T (single-precision sums, compared before the step) for
// which a one-shot of `seconds` stays on.
inline int pulse_passes(float seconds, float T) {
  int n = 0;
  for (float t = 0.0f; t < seconds; t += T) ++n;
  return n;
}

class Seq1Bench : public SheetBench {
 public:
  Seq1Bench() : SheetBench(seq1_sheets(), Start::later) {
    AllRgExecutedwMMM = 0;
    set_simulation_environment(false);
    bench_.start();
  }
  ~Seq1Bench() {
    AllRgExecutedwMMM = 0;
    set_simulation_environment(false);
  }

  // Stopped and tripped: the calibration permissive holds.
  void stopped_and_tripped() {
    set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 200);
    set("CNFG_SPEED.SPD2_LOW_SP.A_NAME", 250);
    set("MPU.TURB_SPD.A_NAME", 0);
    set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  }
};

// Bench of the shutdown sheets: SHUTDOWNS, SD_LOGIC, S_ALARMS, S_PORT_1, SIO1
// and SIO_1 linked alone, every neighbour a stub the tests drive, run on the
// manual clock in whole 5 ms ticks. The external-trip contacts start healthy
// (1), as the contact multiplexer's presets give them.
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

// Bench of the alarm sheets: ALARMS, ALM_LOGIC, ACT_REDUNT, QT_ALM_LOGIC,
// F_KEY and S_ALARMS linked alone, every neighbour a stub the tests drive, run
// on the manual clock in whole 5 ms ticks. The list's events are captured.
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
    block_port.latch_events = seq3_capture;
    bench_.start();
    set("RESET.RST_NOT.NOT", 1);  // no reset pulse running
  }
  ~Seq3Bench() { block_port_reset(); }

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

// Bench of the start sheets: START, AUTO_SEQ, AUTOSTART, AUTO_START,
// S_LCL_RMT, START_TEMP, TURB_TEMP, TURB_TIME, RATE_TIME, S_AUTOSTRT,
// IDLE_RATE, IDLE_RTD and the two start interface sheets, linked alone (or a
// few of them), every neighbour a stub the tests drive, run on the manual
// clock in whole 5 ms ticks.
inline std::vector<SheetFn> seq4_sheets() {
  return sheets_named({"AUTOSTART", "AUTO_SEQ", "AUTO_START", "IDLE_RATE", "IDLE_RTD", "IFACE_IN_START",
                       "IFACE_OUT_START", "RATE_TIME", "START", "START_TEMP", "S_AUTOSTRT", "S_LCL_RMT",
                       "TURB_TEMP", "TURB_TIME"});
}

namespace seq4 {
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;
}

class Seq4Bench : public SheetBench {
 public:
  explicit Seq4Bench(const std::vector<SheetFn>& sheets = seq4_sheets()) : SheetBench(sheets) {}

  // A unit ready to start: manual start configured, the power-up message
  // delay over, the start-permissive contact closed, no trip; the 160 ms
  // start modes have reached the 80 ms group.
  void ready_to_start() {
    set("CNFG_START.MAN_START.B_NAME", 1);
    set("PWR_UP_MSG.N_ERR_DLY.DELAY", 1);
    set("BI_MUX.START_PERM_CONT.B_NAME", 1);
    set("TIMER.ENABLED.NAND", 1);
    run_passes(seq4::R160, 2);
  }
  // A start request held by the setting for one 80 ms pass, then released.
  void start_request() {
    set("START.START.IN_3", 1);
    run_passes(seq4::R80);
    set("START.START.IN_3", 0);
  }
};

// Bench of the controlled stop, the breaker logic, the small enable sheets,
// the steam-map message and the condition monitor, linked alone (or a few of
// them), every neighbour a stub the tests drive, run on the manual clock in
// whole 5 ms ticks.
inline std::vector<SheetFn> seq5_sheets() {
  return sheets_named({"BRKR_LOGIC", "CNTRL_STOP", "COND_MON", "NV_MEM", "RCLTR", "STRK_DRVR2", "STRK_DRVR_LP",
                       "ST_RATLIM"});
}

namespace seq5 {
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;
}

class Seq5Bench : public SheetBench {
 public:
  explicit Seq5Bench(const std::vector<SheetFn>& sheets = seq5_sheets()) : SheetBench(sheets) {}

  // Runs passes of group g until `pin` reads `value`; the number of passes
  // taken, or -1 when it did not within `limit`.
  int passes_until(RateGroup g, const std::string& pin, double value, int limit) {
    for (int n = 1; n <= limit; ++n) {
      run_passes(g);
      if (get(pin) == value) return n;
    }
    return -1;
  }
};
