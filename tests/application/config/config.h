// The fixtures the tests of the config sheets share.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/common/channel_number.h"
#include "application/config/cnfg_latch_entries.h"
#include "application/config/config_check_io.h"
#include "application/config/config_lists.h"
#include "blocks/names.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSessions.h"
#include "support/sheet_bench.h"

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

// The configuration checks on the configuration bench: the configuration
// sheets, the check sheets and the names of the synchronizer link's settings,
// with every other neighbour a stub the test drives.
//
// A clean start applies the configuration bench's baseline and sets every
// board and node discrete input to function 1 (not used), as the channels
// sample it; errors() then lists no entry.

// The check sheets on top of the configuration sheets.
inline std::vector<SheetFn> cfg2_sheets() {
  std::vector<SheetFn> v = sheets_in_area({"config_checks"});
  for (SheetFn f : sheets_named({"CNFG_COM_TRAX"})) v.push_back(f);
  return v;
}

inline std::string cfg2_two(int n) { return channel_number::two_digits(n); }
inline std::string cfg2_board_di(int n) { return "CNFG_BI.BI_" + cfg2_two(n) + ".FUNCT_INT.I_NAME"; }
inline std::string cfg2_node_di(int n) { return "KO4_BI.BI_" + std::to_string(n) + ".FUNCT_INT.I_NAME"; }
inline std::string cfg2_board_ai(int n) { return "CNFG_AI.AI_0" + std::to_string(n) + ".FORCE_NOT_CONFIG.I_SW"; }

// Each error pin of the checks with its entry of the configuration-error list.
// Entry 22 is read from the analog-input duplicate check itself (its copy
// belongs to the analog-input function checks).
inline const std::vector<std::pair<int, std::string>>& cfg2_error_pins() {
  static const std::vector<std::pair<int, std::string>> pins = [] {
    std::vector<std::pair<int, std::string>> v = {
        {1, "CNFG_CHECK_BI.DUPLICATDI.B_NAME"},
        {2, "CNFG_CHECK_BI.DI01CFG_ER.B_NAME"},
    };
    for (int n = 2; n <= 20; ++n) v.push_back({n + 1, "CNFG_CHECK_BI.DI" + cfg2_two(n) + "CFG_ER.B_NAME"});
    const std::vector<std::pair<int, std::string>> rest = {
        {22, "CNFG_DUP_CHK_AI.DUP_AI.NOT"},
        {51, "CNFG_CHECK.KW_1_OR_2_NOT_CNFG.OR"},
        {54, "CNFG_CHECK_AUX.AUX_NO_AI.AND"},
        {55, "CNFG_CHECK_AUX.KW_AUX_ERR.AND"},
        {56, "CNFG_CHECK_RMT.RMT_AUX_NO_AI.AND"},
        {64, "CNFG_CHECK_CASC.CASC_NO_AI.AND"},
        {65, "CNFG_CHECK_CASC.KW_CASC_ERR.AND"},
        {66, "CONF_CHECK.RMT_CASC_NO_AI.AND"},
        {67, "CNFG_CHECK_CASC.INL_PRES_CASC_ERR.AND"},
        {68, "CNFG_CHECK_CASC.EXH_PRES_CASC_ERR.AND"},
        {69, "CNFG_CHECK_CASC.CASC_EXH_PRES_NO_AI.AND"},
        {70, "CNFG_CHECK_RMT.REMSPD_CFG.B_NAME"},
        {71, "CNFG_CHECK_RMT.FW_CFG.B_NAME"},
        {72, "CNFG_CHECK.SYNC_LS.AND"},
        {73, "CNFG_CHECK.LDSHR_FREQ.AND"},
        {74, "CNFG_CHECK.TIE_ERROR.AND"},
        {75, "CNFG_CHECK.GEN_ERROR.AND"},
        {104, "CNFG_CHECK_RMT.RMT_KW_CNFG_ERR.B_SW"},
        {105, "CNFG_CHECK_RMT.RMT_SPD_AND_KW.AND"},
        {109, "CNFG_CHECK_CASC.SPD_LIM_ERR.OR"},
        {110, "CNFG_CHECK.KW_USED_NO_SRC.B_NAME"},
        {111, "CNFG_CHECK.SYNC_USED_NO_SRC.B_NAME"},
        {112, "CNFG_CHECK.SYNCLS_USED_NO_SRC.B_NAME"},
        {113, "CNFG_CHECK.ISO_ER.B_SW"},
        {114, "CNFG_CHECK.SYNC_1_OR_2_NOT_CNFG.OR"},
        {115, "CNFG_CHECK.SYNCLS_1_2_NOT_CNFG.OR"},
        {116, "CNFG_CHECK.CAN3_ID_CHK.B_ACTION"},
        {117, "CNFG_CHECK.RMT_KW_N_GEN.AND"},
        {118, "CNFG_CHECK_CASC.LOAD_CASC_ERR.AND"},
        {119, "CNFG_CHECK_AUX.LOAD_AUX1_ERR.AND"},
        {121, "CNFG_CHK_INL_EXH.INL_AI_BOTH.AND"},
        {122, "CNFG_CHK_INL_EXH.EXH_AI_BOTH.AND"},
        {123, "CNFG_CHECK_XT.EXT_USED_NO_AI.AND"},
        {124, "CNFG_CHK_INL_EXH.INL_USED_NO_AI.AND"},
        {125, "CNFG_CHK_INL_EXH.EXH_USED_NO_AI.AND"},
        {126, "CNFG_CHECK_XT.RMT_EXT_NO_AI.AND"},
        {127, "CNFG_CHK_INL_EXH.RMT_INL_NO_AI.AND"},
        {128, "CNFG_CHK_INL_EXH.RMT_EXH_NO_AI.AND"},
    };
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
  }();
  return pins;
}

class Cfg2Bench : public CfgBench {
 public:
  Cfg2Bench() : CfgBench(cfg2_sheets()) {}

  // power_up_clean() with every discrete input on function 1.
  void power_up_checks() {
    power_up_clean();
    for (int n = 2; n <= 20; ++n) set(cfg2_board_di(n), 1);
    for (int n = 1; n <= 16; ++n) set(cfg2_node_di(n), 1);
  }
  // The entries whose error pin is 1, in entry order.
  std::vector<int> errors() const {
    std::vector<int> out;
    for (const auto& [entry, pin] : cfg2_error_pins())
      if (get(pin) != 0) out.push_back(entry);
    return out;
  }
};

// The channel and valve-driver checks on the configuration bench: the
// configuration sheets, every check sheet, the positioner flags of CNFG_CAN1
// and the interface copies that other subsystems publish from the
// configuration sheets (a fixture: IFACE_IN_EXT/EXH/INL's remote-setpoint
// flags and IFACE_IN_VLV's LP flag, each copied where its own sheet places
// it), with every other neighbour a stub the test drives.
//
// A clean start applies the configuration bench's baseline and sets every
// board channel these checks read to function 1 (not used); errors() then
// lists no entry.

// The interface copies (see above), placed where the checks read them.
inline void cfg3_interface_copies(AppDecl& app) {
  const struct {
    const char* sheet;
    const char* name;
    const char* source;
    int task, key;
  } copies[] = {
      {"IFACE_IN_EXT", "EXT_RMT", "CNFG_EXTRACT.RMT_SP_USED.B_SW", 38, 320},
      {"IFACE_IN_EXH", "EXH_RMT", "CNFG_EXHAUST.RMT_SP_USED.B_SW", 38, 620},
      {"IFACE_IN_INL", "INL_RMT", "CNFG_INLET.RMT_SP_USED.B_SW", 38, 720},
      {"IFACE_IN_VLV", "LP_USED", "CNFG_DRIVER.LP_USED.B_NAME", 43, 4000},
  };
  for (const auto& c : copies) {
    PassSeq q{RateGroup::R160, c.task, c.key};
    app.sheet(c.sheet).add<BName>(c.name, q, {c.source});
  }
}

inline std::vector<SheetFn> cfg3_sheets() {
  std::vector<SheetFn> v = sheets_in_area({"config_checks", "config_io_checks"});
  for (SheetFn f : sheets_named({"CNFG_CAN1", "CNFG_COM_TRAX"})) v.push_back(f);
  v.push_back(&cfg3_interface_copies);
  return v;
}

// Function-number pins of the channels, by channel number.
inline std::string cfg3_ai(int n) { return "CNFG_AI.AI_" + cfg::two_digits(n) + ".FORCE_NOT_CONFIG.I_SW"; }
inline std::string cfg3_ao(int n) { return "CNFG_AO.AO_" + cfg::two_digits(n) + ".FUNCT_INT.I_NAME"; }
inline std::string cfg3_relay(int n, const char* pin) {
  return "CNFG_BO.RELAY_" + cfg::two_digits(n) + "." + pin;
}
inline std::string cfg3_readout(int a) { return "CNFG_ACT.ACT_0" + std::to_string(a) + ".ACT_RO_FUNCT_INT.I_NAME"; }

// Each error pin of these checks with its entry of the configuration-error list.
inline const std::vector<std::pair<int, std::string>>& cfg3_error_pins() {
  static const std::vector<std::pair<int, std::string>> pins = [] {
    std::vector<std::pair<int, std::string>> v = {{22, "CNFG_CHECK_AI.DUPLICATE_AI.B_NAME"}};
    for (int n = 1; n <= 8; ++n) v.push_back({22 + n, "CNFG_CHECK_AI.AI_" + cfg::two_digits(n) + "_CFG_ER.B_NAME"});
    for (int n = 1; n <= 8; ++n) v.push_back({30 + n, "CNFG_CHECK_BO.RLY" + std::to_string(n) + "ER.B_NAME"});
    for (int n = 1; n <= 6; ++n) v.push_back({38 + n, "CNFG_CHECK_AO.AO" + cfg::two_digits(n) + "CFG_ER.B_NAME"});
    const std::vector<std::pair<int, std::string>> rest = {
        {45, "CNFG_CHECK_ACT.NO_HP_CNFG.B_NAME"},   {46, "CNFG_CHECK_ACT.DUP_HP_CNFG.B_NAME"},
        {47, "CNFG_CHECK_ACT.DUP_HP2_CNFG.B_NAME"}, {48, "CNFG_CHECK_ACT.ACT_01_RO_ERR.AND"},
        {49, "CNFG_CHECK_ACT.ACT_02_RO_ERR.AND"},   {50, "CONF_CHECK.KW_TOO_HI.AND"},
        {52, "CNFG_CHECK_ACT.NO_LP_CNFG.B_NAME"},   {53, "CNFG_CHECK_ACT.LP_CNFG_1V.B_NAME"},
        {57, "CNFG_CHECK_ACT.DUP_LP_CNFG.B_NAME"},
    };
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
  }();
  return pins;
}

class Cfg3Bench : public CfgBench {
 public:
  Cfg3Bench() : CfgBench(cfg3_sheets()) {}

  // A start with the baseline's stubs written (pins the linked checks compute
  // themselves are left to them) and every board channel on function 1.
  void power_up_checks() {
    power_up();
    for (const auto& [name, value] : cfg_baseline())
      if (is_stub(name)) set(name, value);
    for (int n = 1; n <= 8; ++n) set(cfg3_ai(n), 1);
    for (int n = 1; n <= 6; ++n) set(cfg3_ao(n), 1);
    for (int n = 2; n <= 8; ++n) {
      set(cfg3_relay(n, "FUNCT_INT.I_NAME"), 1);
      set(cfg3_relay(n, "OUT_LVL_SW_FUNCT.I_NAME"), 1);
    }
    for (int a = 1; a <= 2; ++a) set(cfg3_readout(a), 1);
  }
  // The entries whose error pin is 1, in entry order.
  std::vector<int> errors() const {
    std::vector<int> out;
    for (const auto& [entry, pin] : cfg3_error_pins())
      if (get(pin) != 0) out.push_back(entry);
    return out;
  }
};

// The speed, start and steam-map checks and the speed-probe sheet on the
// configuration bench: the configuration sheets, every check sheet, CNFG_SPEED
// and the probe range checks of MPU, with every other neighbour a stub the
// test drives.
//
// power_up_valid() writes a valid configuration in configuration mode: an automatic sequence with idles 1000, 1500 and 2000 rpm, governor
// range 3000 to 3800 rpm, rated 3600 rpm, overspeed trip 4000 and test limit
// 4200 rpm, critical band 1 at 2200 to 2600 rpm, hot reset level 3200 rpm, a
// probe of 60 teeth for 5000 rpm failing at 250 rpm; errors() then lists no
// entry.
inline std::vector<SheetFn> cfg4_sheets() {
  std::vector<SheetFn> v = sheets_in_area({"config_checks", "config_probes"});
  for (SheetFn f : sheets_named({"MPU"})) v.push_back(f);
  return v;
}

// Each error pin of these checks with its entry of the configuration-error list.
inline const std::vector<std::pair<int, std::string>>& cfg4_error_pins() {
  static const std::vector<std::pair<int, std::string>> pins = {
      {59, "CNFG_CHECK_MAP.ALT_MODE_ERR.LIST_1"},
      {76, "CRIT_CHECK_IDLE1.IDLE1_IN_CRIT.AND"},
      {77, "CRIT_CHECK_IDLE2.IDLE2_IN_CRIT.AND"},
      {78, "CRIT_CHECK_IDLE3.IDLE3_IN_CRIT.AND"},
      {79, "CNFG_CHECK_SPEED.MIN_SPD_ERROR_OR.OR"},
      {80, "CNFG_CHECK_SPEED.IDL_ERROR.AND"},
      {81, "CNFG_CHECK_SPEED.IDL_2_ERR.AND"},
      {82, "CNFG_CHECK_SPEED.IDL_3_ERR.AND"},
      {83, "CNFG_CHECK_SPEED.IDL_2_ERR2.AND"},
      {84, "CNFG_CHECK_SPEED.IDL_3_ERR2.AND"},
      {85, "CNFG_CHECK_HC.IDLE2_RATE_CHK_OR.OR"},
      {86, "CNFG_CHECK_HC.IDLE3_RATE_CHK_OR.OR"},
      {87, "CNFG_CHECK_HC.RATED_RATE_CHK_OR.OR"},
      {88, "CNFG_CHECK.CRIT_RATE.AND"},
      {89, "CNFG_CHECK.CRIT_ER_NI.B_SW"},
      {90, "CONF_CHK_3.CRIT_IDLE.OR"},
      {91, "CONF_CHK_4.CRIT_MINGOV.OR"},
      {92, "CONF_CHK_5.CRIT_MINMAX.OR"},
      {93, "CNFG_CHECK_SPEED.MIN_MAX_ERR.AND"},
      {94, "CNFG_CHECK_SPEED.RTD_MIN_ER.OR"},
      {95, "CNFG_CHECK_SPEED.RTD_MAX_ER.OR"},
      {96, "CNFG_CHECK_SPEED.MAX_GOV_OS_ER.A_COMPARE"},
      {97, "CNFG_CHECK_SPEED.OS_OSTSP_ER.A_COMPARE"},
      {98, "MPU.OST_LIM_GT_MAX_SPD.OR"},
      {99, "MPU.SPD1_GT_MAX.A_COMPARE"},
      {100, "MPU.SPD2_GT_MAX.AND"},
      {101, "MPU.SP1_MN_CHK.A_COMPARE"},
      {102, "MPU.SP2_MINERR.AND"},
      {106, "CNFG_CHECK_HC.HOURS_CHK.AND"},
      {107, "CNFG_CHECK_HC.RST_TIMER_ERR.AND"},
      {108, "CNFG_CHECK_TEMP.TEMP_CFG.OR"},
      {120, "CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"},
      {129, "CNFG_CHECK.NUM_IDL_CHK.AND"},
  };
  return pins;
}

// List inputs of the configured speeds, by name.
inline std::string cfg4_setpt(int n) { return "CNFG_SETPT.CONFIG_A.IN_" + std::to_string(n); }
inline std::string cfg4_start(int n) { return "CNFG_START.CONFIG_A.IN_" + std::to_string(n); }
inline std::string cfg4_start_b(int n) { return "CNFG_START.CONFIG_B.IN_" + std::to_string(n); }
namespace cfg4 {
inline const std::string OST_LIMIT = cfg4_setpt(1), OSPD_TRIP = cfg4_setpt(2), MAX_GOV = cfg4_setpt(3),
                         RATED = cfg4_setpt(4), MIN_GOV = cfg4_setpt(5), BAND1_MAX = cfg4_setpt(7),
                         BAND1_MIN = cfg4_setpt(8), USE_BAND1 = "CNFG_SETPT.CONFIG_B.IN_1";
inline const std::string IDLE_1 = cfg4_start(1), COLD_HOURS = cfg4_start(3), HOT_HOURS = cfg4_start(4),
                         IDLE2_COLD = cfg4_start(8), IDLE2_WARM = cfg4_start(9), IDLE2_HOT = cfg4_start(10),
                         IDLE_2 = cfg4_start(11), IDLE_3 = cfg4_start(18), AUTO_RATED = cfg4_start(25),
                         HOT_RST = cfg4_start(26);
inline const std::string NO_START_SEQ = cfg4_start_b(4), AUTO_SEQ = cfg4_start_b(6), USE_IDLE_2 = cfg4_start_b(7),
                         USE_IDLE_3 = cfg4_start_b(8), USE_WARM = cfg4_start_b(13);
}  // namespace cfg4

class Cfg4Bench : public CfgBench {
 public:
  // `extra`: sheets linked besides these (the configuration-error list).
  explicit Cfg4Bench(std::vector<SheetFn> extra = {}) : CfgBench(with(cfg4_sheets(), std::move(extra))) {}
  static std::vector<SheetFn> with(std::vector<SheetFn> v, std::vector<SheetFn> extra) {
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  }

  // The valid configuration (see above), taken in the power-up period.
  void power_up_valid() {
    using namespace cfg4;
    power_up();
    const std::pair<const std::string*, double> writes[] = {
        {&NO_START_SEQ, 0}, {&AUTO_SEQ, 1},      {&USE_IDLE_2, 1},     {&USE_IDLE_3, 1},   {&MIN_GOV, 3000},
        {&MAX_GOV, 3800},   {&RATED, 3600},      {&OSPD_TRIP, 4000},   {&OST_LIMIT, 4200}, {&IDLE_1, 1000},
        {&IDLE_2, 1500},    {&IDLE_3, 2000},     {&AUTO_RATED, 3600},  {&HOT_RST, 3200},   {&USE_BAND1, 1},
        {&BAND1_MIN, 2200}, {&BAND1_MAX, 2600},
    };
    enter_config();
    for (const auto& [name, value] : writes) set(*name, value);
    set("CNFG_SPEED.SPD1_MAXSPD.IN", 5000);
    set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 1);  // no steam map to check
    settle();
  }
  // Writes taken in configuration mode, then the checks settled outside it.
  void configure(const std::vector<std::pair<std::string, double>>& writes) {
    enter_config();
    for (const auto& [name, value] : writes) set(name, value);
    settle();
  }
  // Leaves configuration mode after a few passes and runs until the checks
  // have seen the values (the named values follow the lists in the same pass,
  // the checks one pass later).
  void settle() {
    run_passes(RateGroup::R160, 3);
    leave_config();
    run_ms(kModeTailMs + 480);
  }
  // The entries whose error pin is 1, in entry order.
  std::vector<int> errors() const {
    std::vector<int> out;
    for (const auto& [entry, pin] : cfg4_error_pins())
      if (get(pin) != 0) out.push_back(entry);
    return out;
  }
};

// The configuration-error list and the power-up timing on the bench: sheets
// CNFG_LATCH and PWR_UP_MSG (plus any a test adds), every other neighbour a
// stub the test drives: the error pins of the checks, the real-time clock,
// the reset sources and the simulation flag.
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
