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
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "application/config/config_check_io.h"
#include "blocks/names.h"
#include "cfg_bench.h"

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
