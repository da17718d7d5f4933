// Bench of the configuration sheets: links every sheet of the "config" area
// (plus any sheets a test adds) with a named stub for every neighbour pin and
// runs them on the manual clock as the controller does.
//
//   CfgBench b;
//   b.power_up();                                  // start, 2 s power-up pulse
//   b.run_ms(3000);
//   b.set("CNFG_SETPT.CONFIG_A.IN_5", 1200);       // a service-tool write
//   b.enter_config(); b.run_ms(400); b.leave_config();
//   EXPECT_EQ(b.get("CNFG_SETPT.MIN_GOV.A_NAME"), 1200);
//
// - set(name, value) writes as the service tool does: through the value
//   dictionary (handle by name, WriteValue with its limits, its write level and
//   the step rule that holds while the outputs are not locked), then the
//   re-derivation of the written value. A refused write throws
//   std::runtime_error with the protocol's status; a neighbour stub is set
//   directly. poke() sets any pin or stub directly.
// - Names are full names; an unknown name (a misspelt stub included) throws
//   std::out_of_range. A stub inside a user-block instance is found by its
//   path ("CNFG_ACT.ACT_01.FUNCT_INT.I_NAME").
// - Configuration mode: while the sheet that computes it is not linked, the
//   bench drives its stub the way that sheet does: 1 during the first 2 s after
//   power_up(), from enter_config() on (outputs locked) and for 2 s after
//   leave_config(). The platform's I/O-lock flag follows enter/leave, so the
//   service write path knows whether the outputs are locked.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/config/config_lists.h"
#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSessions.h"

// The clean baseline: neighbour values of a valid configuration (actuator
// channel 1 carries the HP demand; actuator 2, analog output 1 and both valve
// positioners unused; a single-valve turbine), with every tunable at its
// default. Found once and kept here; power_up_clean() applies it.
inline const std::vector<std::pair<const char*, double>>& cfg_baseline() {
  static const std::vector<std::pair<const char*, double>> b = {
      {"CNFG_ACT.ACT_01.FUNCT_INT.I_NAME", 2}, {"CNFG_ACT.ACT_02.FUNCT_INT.I_NAME", 1},
      {"CNFG_AO.AO_01.FUNCT_INT.I_NAME", 1},   {"CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", 1},
      {"CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 1},  {"CNFG_CHECK_ACT.USE_AO1_HP.AND", 0},
  };
  return b;
}

class CfgBench : public SheetBench {
 public:
  static constexpr int kModeTailMs = 2000;

  explicit CfgBench(std::vector<SheetFn> extra = {})
      : SheetBench(sheets(std::move(extra)), {.allow_stubs = true, .runtime_pins = false}, Start::later) {
    for (const StubCell& st : bench_.report().stubs) stubs_.push_back(st.source);
    mode_stubbed_ = is_stub(cfg::kConfigMode);
    TwBuildValueDictionary();
  }
  ~CfgBench() { SYS_INFO_C_PWD = 0; }
  CfgBench(const CfgBench&) = delete;
  CfgBench& operator=(const CfgBench&) = delete;

  static std::vector<SheetFn> sheets(std::vector<SheetFn> extra) {
    std::vector<SheetFn> all = sheets_in_area({"config"});
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  // Source names of every stub, as the link listed them.
  const std::vector<std::string>& stubs() const { return stubs_; }
  bool is_stub(std::string_view name) const {
    for (const std::string& s : stubs_)
      if (s == name) return true;
    return false;
  }

  // A start without a save file: every tunable at its default, the power-up
  // pulse for the first 2 s.
  void power_up() {
    bench_.start();
    ms_ = 0;
    SYS_INFO_C_PWD = 0;
    drive_mode(true);
    tail_end_ms_ = kModeTailMs;
  }
  // power_up() with the clean baseline written before the first pass.
  void power_up_clean() {
    power_up();
    for (const auto& [name, value] : cfg_baseline()) set(name, value);
  }
  // Outputs locked: configuration mode until 2 s after leave_config().
  void enter_config() {
    SYS_INFO_C_PWD = 1;
    drive_mode(true);
    tail_end_ms_ = -1;
  }
  void leave_config() {
    SYS_INFO_C_PWD = 0;
    tail_end_ms_ = ms_ + kModeTailMs;
  }
  bool config_mode() const { return bench_.get(cfg::kConfigMode) != 0; }

  // Time on the manual clock, in 5 ms scheduler ticks.
  void run_ms(int ms) {
    if (ms % 5 != 0) throw std::invalid_argument("run_ms takes whole 5 ms ticks");
    if (ms == 0) bench_.run_ms(0);
    for (int t = 0; t < ms; t += 5) {
      bench_.run_ms(5);
      ms_ += 5;
      if (tail_end_ms_ >= 0 && ms_ >= tail_end_ms_) {
        drive_mode(false);
        tail_end_ms_ = -1;
      }
    }
  }
  // Ticks until group g has made n more passes.
  void run_passes(RateGroup g = RateGroup::R160, int n = 1) {
    const long target = bench_.passes(g) + n;
    while (bench_.passes(g) < target) run_ms(5);
  }
  long ms() const { return ms_; }

  void poke(std::string_view name, double v) { bench_.set(name, v); }

  // A service-tool write (see above); a stub is set directly.
  void set(std::string_view name, double v) {
    if (is_stub(name)) {
      bench_.set(name, v);
      return;
    }
    const std::uint8_t status = write(name, v);
    if (status != 0)
      throw std::runtime_error("write of " + std::string(name) + " refused, status " + std::to_string(status));
  }
  // The status the service write path answers (0: written).
  std::uint8_t write(std::string_view name, double v, std::uint8_t level = 15) {
    const std::uint32_t h = TwHandleOfName(name);
    if (h == 0) throw std::out_of_range("no value named " + std::string(name));
    ValueRecord r;
    r.type = GetValueType(h);
    if (r.type == TW_BOOLEAN)
      r.b = v != 0.0 ? 1 : 0;
    else if (r.type == TW_REAL)
      r.r = static_cast<float>(v);
    else if (r.type == TW_INT32)
      r.w = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    else
      throw std::invalid_argument(std::string(name) + " is not a number");
    TWTcpPort session{};
    session.in_use = 1;
    session.connected = 1;
    session.access_level = level;
    session.token_state = TW_TOKEN_ALLOWED;
    pCurTWTcpPort = &session;
    const std::uint8_t status = WriteValue(h, &r);
    pCurTWTcpPort = nullptr;
    if (status == 0) special_case_tune(bench_.address(name));
    return status;
  }

  // Entry numbers of the latched configuration errors, in entry order; none
  // while the configuration-error list is not linked.
  std::vector<int> latched() const {
    std::vector<int> out;
    CellRef c;
    for (int n = 1; n <= 130; ++n) {
      const std::string pin = "CNFG_LATCH.ANY.SEL_" + std::to_string(n);
      if (!find_cell(pin, c)) return out;
      if (bench_.get(pin) != 0) out.push_back(n);
    }
    return out;
  }

 private:
  void drive_mode(bool on) {
    if (mode_stubbed_) bench_.set(cfg::kConfigMode, on ? 1 : 0);
  }
  std::vector<std::string> stubs_;
  bool mode_stubbed_ = false;
  long ms_ = 0;
  long tail_end_ms_ = -1;
};
