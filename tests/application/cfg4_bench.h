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
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "cfg_bench.h"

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
