// The configuration checks on the configuration bench: the configuration
// sheets, the check sheets and the names of the synchronizer link's settings,
// with every other neighbour a stub the test drives.
//
// A clean start applies the configuration bench's baseline and sets every
// board and node discrete input to function 1 (not used), as the channels
// sample it; errors() then lists no entry.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "cfg_bench.h"

// The check sheets on top of the configuration sheets.
inline std::vector<SheetFn> cfg2_sheets() {
  std::vector<SheetFn> v = sheets_in_area({"config_checks"});
  for (SheetFn f : sheets_named({"CNFG_COM_TRAX"})) v.push_back(f);
  return v;
}

inline std::string cfg2_two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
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
