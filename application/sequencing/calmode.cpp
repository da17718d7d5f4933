// Sheet CALMODE: the calibration permissive (turbine stopped and tripped) that
// gates the I/O lock and the platform's stop permissive, the calibration-mode
// latch of the actuator adjustments, and the sample pulses of configuration
// and calibration values (every second 160 ms pass).
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(CALMODE, "sequencing") {
  // _R160_TASK_2, first (before any channel samples): the toggle and the
  // configuration sample pulse, then the permissive and the calibration latch.
  PassSeq q{RateGroup::R160, 2, 20};
  s.add<Not>("PULSER", q, {prev("PULSER.NOT")});
  s.add<And<2>>("CNFG_SH_TRIG", q, {"PULSER.NOT", "MASTER.IO_LOCK_OR_PWR.B_NAME"});
  s.add<BName>("CFG_SAMPL_OK", q, {"CNFG_SH_TRIG.AND"});
  s.add<BName>("ENTER_CAL_PLS", q, {"MASTER.COMMANDS.OUT_4"});
  auto& cal_enable = s.add<Or<2>>("CAL_ENABLE", q);
  s.tunable(cal_enable.IN[0], false);
  s.wire(cal_enable.IN[1], "ENTER_CAL_PLS.B_NAME");
  s.add<AMin<2>>("MIN_SPEED", q, {"CNFG_SPEED.SPD1_LOW_SP.A_NAME", "CNFG_SPEED.SPD2_LOW_SP.A_NAME"});
  s.add<ACompare>("LO_CHECK", q, {"MIN_SPEED.A_MIN", "MPU.TURB_SPD.A_NAME", -5.0});
  auto& ovrd = s.add<Or<2>>("LO_CHECK_TEST_OVRD", q, {"LO_CHECK.A_COMPARE"});
  s.tunable(ovrd.IN[1], false);
  s.add<And<2>>("CAL_PERM", q, {"LO_CHECK_TEST_OVRD.OR", "UNIT_OFF.OR"});
  s.add<And<2>>("ENABL", q, {"CAL_ENABLE.OR", "CAL_PERM.AND"});
  s.add<BName>("EXIT_CAL_PLS", q, {"MASTER.COMMANDS.OUT_5"});
  s.add<Not>("LO_CHECK_NOT", q, {"LO_CHECK_TEST_OVRD.OR"});
  s.add<Or<2>>("EXIT_CAL", q, {"EXIT_CAL_PLS.B_NAME", "LO_CHECK_NOT.NOT"});
  s.add<LatchR>("ENABLE", q, {"ENABL.AND", "EXIT_CAL.OR"});
  s.add<BName>("CALMODE", q, {"ENABLE.LATCH_R"});
  auto& adjust = s.add<Or<2>>("ADJUSTOK", q, {"CALMODE.B_NAME"});
  s.tunable(adjust.IN[1], false);
  s.add<BName>("ADJUST_OK", q, {"ADJUSTOK.OR"});
  s.add<BName>("CALPERM", q, {"CAL_PERM.AND"});
  s.add<And<2>>("CAL_SH_TRIG", q, {"CALMODE.B_NAME", "PULSER.NOT"});

  // _R160_TASK_25, first: calibration sample pulse, force inhibit and the
  // stop permission of the service tool.
  q = {RateGroup::R160, 25, 20};
  auto& cal_samp = s.add<Or<2>>("CAL_SAMPLOK", q, {"CAL_SH_TRIG.AND"});
  s.tunable(cal_samp.IN[1], false);
  s.add<BName>("CAL_SAMPL_OK", q, {"CAL_SAMPLOK.OR"});
  s.add<Not>("NOCALPERM", q, {"CAL_PERM.AND"});
  auto& force = s.add<Or<2>>("FORCE_INHI", q, {"NOCALPERM.NOT"});
  s.tunable(force.IN[1], false);
  s.add<Not>("NOT_CAL", q, {"ENABLE.LATCH_R"});
  s.add<BName>("NOTCALMODE", q, {"NOT_CAL.NOT"});
  auto& user_stop = s.add<OneShot>("USER_STOP", q, {0, 60.0, 0});
  s.tunable(user_stop.TRIGGER, false);
  s.add<Or<2>>("STOP_APPL", q, {"CALPERM.B_NAME", "USER_STOP.ONE_SHOT"});

  // _R80_TASK_1, after the reset pieces: the tripped condition (or its override).
  q = {RateGroup::R80, 1, 2100};
  auto& unit_off = s.add<Or<2>>("UNIT_OFF", q);
  s.tunable(unit_off.IN[0], false);
  s.wire(unit_off.IN[1], "SHUTDOWNS.ANY_SD.B_NAME");
}
