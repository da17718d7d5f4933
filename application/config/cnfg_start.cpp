// Sheet CNFG_START: start-sequence and start-temperature configuration. Idle
// speeds, hold times, ramp rates, start-temperature thresholds and the start
// modes act through the sheet's two configuration lists; the rates that may
// change while running are plain tunables.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

// Real list: idle speeds and hold times, ramp rates, temperature thresholds.
const Entry kListA[41] = {
    {"QT_IDLE_1_SP", 1000, 0, 20000, 3},      {"QT_IR_RATED_SP", 3600, 0, 20000, 3},
    {"QT_COLD_START_HOURS", 0, 0, 200, 3},    {"QT_HOT_START_HOURS", 0, 0, 200, 3},
    {"QT_IDLE1_DLY_COLD", 0, 0, 500, 3},      {"QT_IDLE1_DLY_WARM", 0, 0, 500, 3},
    {"QT_IDLE1_DLY_HOT", 0, 0, 500, 3},       {"QT_RATE_IDLE2_COLD", 5, 0.01, 500, 3},
    {"QT_RATE_IDLE2_WARM", 5, 0.01, 500, 3},  {"QT_RATE_IDLE2_HOT", 5, 0.01, 500, 3},
    {"QT_IDLE_2_SP", 1500, 0, 20000, 3},      {"QT_IDLE2_DLY_COLD", 0, 0, 500, 3},
    {"QT_IDLE2_DLY_WARM", 0, 0, 500, 3},      {"QT_IDLE2_DLY_HOT", 0, 0, 500, 3},
    {"QT_RATE_IDLE3_COLD", 5, 0.01, 500, 3},  {"QT_RATE_IDLE3_WARM", 5, 0.01, 500, 3},
    {"QT_RATE_IDLE3_HOT", 5, 0.01, 500, 3},   {"QT_IDLE_3_SP", 2000, 0, 20000, 3},
    {"QT_IDLE3_DLY_COLD", 0, 0, 500, 3},      {"QT_IDLE3_DLY_WARM", 0, 0, 500, 3},
    {"QT_IDLE3_DLY_HOT", 0, 0, 500, 3},       {"QT_RATE_RATED_COLD", 5, 0.01, 500, 3},
    {"QT_RATE_RATED_WARM", 5, 0.01, 500, 3},  {"QT_RATE_RATED_HOT", 5, 0.01, 500, 3},
    {"QT_AUTO_RATED_SP", 3600, 0, 20000, 3},  {"QT_HOT_RST_LEVEL", 1, 1, 20000, 3},
    {"QT_TT1_HOT_SP", 1400, 0, kAny, 3},      {"QT_TT2_HOT_SP", 1400, 0, kAny, 3},
    {"QT_TT_DIFF_HOT", 10, 0, kAny, 3},       {"QT_TT1_WARM_SP", 1200, 0, kAny, 3},
    {"QT_TT2_WARM_SP", 1200, 0, kAny, 3},     {"QT_TT_DIFF_WRM", 10, 0, kAny, 3},
    {"QT_IDLE1_TEMP1_SP", 1500, 0, kAny, 3},  {"QT_IDLE1_TEMP2_SP", 1500, 0, kAny, 3},
    {"QT_IDLE1_TEMP_DIFF", 10, 0, kAny, 3},   {"QT_IDLE2_TEMP1_SP", 1500, 0, kAny, 3},
    {"QT_IDLE2_TEMP2_SP", 1500, 0, kAny, 3},  {"QT_IDLE2_TEMP_DIFF", 10, 0, kAny, 3},
    {"QT_IDLE3_TEMP1_SP", 1500, 0, kAny, 3},  {"QT_IDLE3_TEMP2_SP", 1500, 0, kAny, 3},
    {"QT_IDLE3_TEMP_DIFF", 10, 0, kAny, 3},
};

// Boolean list: start modes and the temperature options.
const Entry kListB[17] = {
    {"QT_MAN_START", 0, 0, 0, 3},      {"QT_AUTO_START", 0, 0, 0, 3},       {"QT_SEMIAUTO_START", 0, 0, 0, 3},
    {"QT_NO_START_SEQ", 1, 0, 0, 3},   {"QT_IDLE_RATED_SEQ", 0, 0, 0, 3},   {"QT_AUTO_SEQ", 0, 0, 0, 3},
    {"QT_USE_IDLE_2", 0, 0, 0, 3},     {"QT_USE_IDLE_3", 0, 0, 0, 3},       {"QT_AUTO_HALT_AT_IDLE", 0, 0, 0, 3},
    {"QT_USE_TURB_TEMP", 0, 0, 0, 3},  {"QT_USE_TT2", 0, 0, 0, 3},          {"QT_USE_TT_DIFF", 0, 0, 0, 3},
    {"QT_USE_WARM", 0, 0, 0, 3},       {"QT_USE_START_TEMP", 0, 0, 0, 3},   {"QT_USE_ST2", 0, 0, 0, 3},
    {"QT_USE_ST_DIFF", 0, 0, 0, 3},    {"QT_USE_IR_HOTCOLD", 0, 0, 0, 3},
};

TC_SHEET(CNFG_START, "config") {
  // _R160_TASK_25, at its start: the list copies.
  PassSeq q{RateGroup::R160, 25, 100};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);

  // _R160_TASK_31, after the sequence flags of CNFG_CHECK: the idle setpoints
  // the automatic sequence uses, and whether hot/cold start rates apply.
  q = {RateGroup::R160, 31, 3020};
  s.add<And<2>>("IDLE_2_ASEQ", q, {"USE_IDLE_2.B_NAME", "CNFG_CHECK.AUTO_SEQX.AND"});
  s.add<And<2>>("IDLE_2_3", q, {"USE_IDLE_3.B_NAME", "IDLE_2_ASEQ.AND"});
  s.add<Or<2>>("USE_HOTCOLD", q, {"IR_USE_HOTCOLD.B_NAME", "AUTO_SEQ.B_NAME"});

  // _R160_TASK_68: the named values, but for thirteen start settings (start
  // rates, start modes, start-temperature thresholds and options) that open
  // _R160_TASK_70, before the control pages: the two hot and warm rates at
  // keys 100 and 101, the ten list copies from 102, the valve-limiter rate at
  // 112.
  q = {RateGroup::R160, 68, 100};
  PassSeq rate_hot{RateGroup::R160, 70, 100}, rate_warm{RateGroup::R160, 70, 101};
  PassSeq copies{RateGroup::R160, 70, 102}, vlv_rate{RateGroup::R160, 70, 112};
  cfg::list_names<AName>(
      s, q, "CONFIG_A",
      {"IDLE_1_SP",       "IR_RATED_SP",     "COLD_START_HOURS", "HOT_START_HOURS",  "IDLE1_DLY_COLD",
       "IDLE1_DLY_WARM",  "IDLE1_DLY_HOT",   "RATE_IDLE2_COLD",  "RATE_IDLE2_WARM",  "RATE_IDLE2_HOT",
       "IDLE_2_SP",       "IDLE2_DLY_COLD",  "IDLE2_DLY_WARM",   "IDLE2_DLY_HOT",    "RATE_IDLE3_COLD",
       "RATE_IDLE3_WARM", "RATE_IDLE3_HOT",  "IDLE_3_SP",        "IDLE3_DLY_COLD",   "IDLE3_DLY_WARM",
       "IDLE3_DLY_HOT",   "RATE_RATED_COLD", "RATE_RATED_WARM",  "RATE_RATED_HOT",   "AUTO_RATED_SP",
       "HOT_RST_LEVEL",   nullptr,           nullptr,            nullptr,            nullptr,
       nullptr,           nullptr,           "IDLE1_TEMP1_SP",   "IDLE1_TEMP2_SP",   "IDLE1_TEMP_DIFF",
       "IDLE2_TEMP1_SP",  "IDLE2_TEMP2_SP",  "IDLE2_TEMP_DIFF",  "IDLE3_TEMP1_SP",   "IDLE3_TEMP2_SP",
       "IDLE3_TEMP_DIFF"});
  cfg::list_names<BName>(s, q, "CONFIG_B",
                         {nullptr, "AUTO_START", nullptr, "NO_START_SEQ", "IDLE_RATED_SEQ", "AUTO_SEQ", "USE_IDLE_2",
                          "USE_IDLE_3", "AUTO_HALT_AT_IDLE", "USE_TURB_TEMP", "USE_TT2", nullptr, "USE_WARM",
                          "USE_START_TEMP", "USE_ST2", nullptr, "IR_USE_HOTCOLD"});
  s.add<BName>("MAN_START", copies, {"CONFIG_B.LIST_1"});
  s.add<BName>("SEMIAUTO_START", copies, {"CONFIG_B.LIST_3"});
  s.add<AName>("TT1_HOT_SP", copies, {"CONFIG_A.LIST_27"});
  s.add<AName>("TT1_WARM_SP", copies, {"CONFIG_A.LIST_30"});
  s.add<AName>("TT2_HOT_SP", copies, {"CONFIG_A.LIST_28"});
  s.add<AName>("TT2_WARM_SP", copies, {"CONFIG_A.LIST_31"});
  s.add<AName>("TT_DIFF_HOT", copies, {"CONFIG_A.LIST_29"});
  s.add<AName>("TT_DIFF_WRM", copies, {"CONFIG_A.LIST_32"});
  s.add<BName>("USE_ST_DIFF", copies, {"CONFIG_B.LIST_16"});
  s.add<BName>("USE_TT_DIFF", copies, {"CONFIG_B.LIST_12"});

  // Plain tunables: rates that act on the next pass in any mode. They are
  // declared in the order of their saved values.
  cfg::tuned<AName>(s, "HOT_RST_TIMER", q, {"QT_HOT_RST_TIMER", 0, 0, 200, 2});
  cfg::tuned<AName>(s, "IR_RATE_COLD", q, {"QT_IR_RATE_COLD", 20, 0.1, 2000, 2});
  cfg::tuned<AName>(s, "IR_RATE_WARM", rate_warm, {"QT_IR_RATE_WARM", 20, 0.1, 2000, 2});
  cfg::tuned<AName>(s, "IR_RATE_HOT", rate_hot, {"QT_IR_RATE_HOT", 20, 0.1, 2000, 2});
  cfg::tuned<AName>(s, "RATE_MIN_SPD", q, {"QT_RATE_MIN_SPD", 10, 0.0099, 2000, 3});
  cfg::tuned<AName>(s, "VLV_LIM_RATE", vlv_rate, {"QT_VLV_LIM_RATE", 5, 0.099, 25, 2});
}

}  // namespace
