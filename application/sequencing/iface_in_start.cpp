// Sheet IFACE_IN_START: the values the start sheets take from elsewhere,
// under names of their own. Every 160 ms pass copies the start configuration,
// the start modes, the critical-band limits and the operator's start commands
// and selections; the start temperatures follow at 20 ms, the trip state and
// the hot-start contact at 10 ms, the held speed setpoint at 40 ms.
#include <string>

#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

// Configuration values copied under their own names (reals, then booleans).
const char* const kConfigReals[] = {
    "IDLE1_DLY_COLD",  "IDLE1_DLY_WARM",  "IDLE1_DLY_HOT",   "IDLE2_DLY_COLD", "IDLE2_DLY_WARM",
    "IDLE2_DLY_HOT",   "IDLE3_DLY_COLD",  "IDLE3_DLY_WARM",  "IDLE3_DLY_HOT",  "IDLE1_TEMP1_SP",
    "IDLE1_TEMP2_SP",  "IDLE1_TEMP_DIFF", "IDLE2_TEMP1_SP",  "IDLE2_TEMP2_SP", "IDLE2_TEMP_DIFF",
    "IDLE3_TEMP1_SP",  "IDLE3_TEMP2_SP",  "IDLE3_TEMP_DIFF", "RATE_IDLE2_COLD", "RATE_IDLE2_WARM",
    "RATE_IDLE2_HOT",  "RATE_IDLE3_COLD", "RATE_IDLE3_WARM", "RATE_IDLE3_HOT", "RATE_RATED_COLD",
    "RATE_RATED_WARM", "RATE_RATED_HOT",  "IR_RATE_COLD",    "IR_RATE_WARM",   "IR_RATE_HOT",
    "TT1_HOT_SP",      "TT1_WARM_SP",     "TT2_HOT_SP",      "TT2_WARM_SP",    "TT_DIFF_HOT",
    "TT_DIFF_WRM",
};
const char* const kConfigBools[] = {
    "USE_WARM", "USE_ST_DIFF", "USE_TT_DIFF", "NO_START_SEQ", "USE_TURB_TEMP", "USE_START_TEMP", "USE_TT2", "USE_ST2",
};

// Operator commands and selections: saved booleans with their initial values.
struct Command {
  const char* name;
  bool init;
};
const Command kCommands[] = {
    {"START_KEY", false},      {"AUTO_EN", false},          {"AUTO_DIS", false},
    {"CNTRL_ST", false},       {"CSD_ABORT", false},        {"IR_EN", false},
    {"IR_DIS", false},         {"SEL_HOT", false},          {"SEL_COLD", false},
    {"TEMP1_FLT_OVRD", false}, {"TEMP2_FLT_OVRD", false},   {"USE_MPU_OVRD_TIME", false},
    {"IDLE_PRIORITY", false},  {"USE_RAMP_TO_IDLE", true},  {"USE_STOP_CMD", true},
};

TC_SHEET(IFACE_IN_START, "sequencing") {
  // _R160_TASK_98, first: configuration, start modes, band limits, commands.
  PassSeq q{RateGroup::R160, 98, 100};
  for (const char* n : kConfigReals) s.add<AName>(n, q, {std::string("CNFG_START.") + n + ".A_NAME"});
  for (const char* n : kConfigBools) s.add<BName>(n, q, {std::string("CNFG_START.") + n + ".B_NAME"});
  s.add<BName>("AUTO_SEQ", q, {"CNFG_CHECK.AUTO_SEQX.AND"});
  s.add<Not>("AUTO_SEQ_NOT", q, {"CNFG_CHECK.AUTO_SEQX.AND"});
  s.add<BName>("USE_IDLE_RATED", q, {"CNFG_CHECK.IDLE_RTD.B_NAME"});
  s.add<BName>("MANUAL_START", q, {"CNFG_START.MAN_START.B_NAME"});
  s.add<BName>("AUTO_START", q, {"CNFG_START.AUTO_START.B_NAME"});
  s.add<BName>("SEMI_AUTO_START", q, {"CNFG_START.SEMIAUTO_START.B_NAME"});
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    s.add<AName>("SET_LOW" + d, q, {"CNFG_SETPT.CRIT_SPD_" + d + "_MIN.A_NAME"});
    s.add<AName>("SET_HIGH" + d, q, {"CNFG_SETPT.CRIT_SPD_" + d + "_MAX.A_NAME"});
  }
  settings::real(s, q, "MPU_OVRD_TIME", 600, 0, 600);
  settings::real(s, q, "SELFPWRPCT", 100, 0, 100);
  for (const Command& c : kCommands) settings::boolean(s, q, c.name, c.init);

  // _R40_TASK_10: the held speed setpoint for the stop and minimum-governor
  // checks.
  q = {RateGroup::R40, 10, 2000};
  s.add<AName>("Z_SETPOINT", q, {"IFACE_OUT_SPEED.Z_SETPOINT.A_NAME"});

  // _R20_TASK_13: start temperature 1 and its fault.
  q = {RateGroup::R20, 13, 2000};
  s.add<AName>("TEMP1", q, {"AI_MUX.START_TEMP_1.A_NAME"});
  s.add<BName>("TEMP1_FLT", q, {"AI_MUX.START_TEMP_1_FLT.B_NAME"});

  // _R20_TASK_14, at its start: start temperature 2, the combined fault and
  // the difference of the two.
  q = {RateGroup::R20, 14, 10};
  s.add<AName>("TEMP2", q, {"AI_MUX.START_TEMP_2.A_NAME"});
  s.add<BName>("TEMP2_FLT", q, {"AI_MUX.START_TEMP_2_FLT.B_NAME"});
  s.add<Or<2>>("TEMP_1_2_FLT", q, {"TEMP1_FLT.B_NAME", "TEMP2_FLT.B_NAME"});
  s.add<Subtract>("TEMP_SUB", q, {"TEMP1.A_NAME", "TEMP2.A_NAME"});
  s.add<Absolute>("TEMP_DIFF", q, {"TEMP_SUB.SUBTRACT"});

  // _R10_TASK_32: the trip state and the hot-start contact.
  q = {RateGroup::R10, 32, 2000};
  s.add<BName>("ANY_SD", q, {"SHUTDOWNS.ANY_SD.B_NAME"});
  s.add<BName>("NOT_SD", q, {"SHUTDOWNS.NOT_SD.NOT"});
  s.add<BName>("SEL_HOT_CONT", q, {"BI_MUX.SEL_HOT_CONT.B_NAME"});
}

}  // namespace
