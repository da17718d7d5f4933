// Sheet IFACE_IN_ACCEL: the values the acceleration limiter takes from other
// sheets, each copied where its source is computed, the start-phase gate and
// the limiter's settings; also the copy of the select-winner flag for the
// valve interface.
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_ACCEL, "speed") {
  constexpr const char* SEL_5_PREV = "HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B";

  // _R10_TASK_1: each probe flag right after its failure logic, ...
  PassSeq q = PassSeq::after(RateGroup::R10, "MPU_OVRD.SS1_FLD");
  s.add<BName>("SS1_FLD", q, {"MPU_OVRD.SS1_FLD.B_SW"});
  q = PassSeq::after(RateGroup::R10, "MPU_OVRD.MPU2_SD_L");
  s.add<BName>("MPU2_SD_L", q, {"MPU_OVRD.MPU2_SD_L.OR"});
  // ... the raw derivatives and the select-winner copies before the
  // acceleration logic.
  q = {RateGroup::R10, 1, 250};
  s.add<AName>("SS1_DERIV", q, {"VANTAT92_IO.TSS_01.DERIV"});
  s.add<AName>("SS2_DERIV", q, {"VANTAT92_IO.TSS_02.DERIV"});
  s.add<BName>("ACCEL_CTRL", q, {SEL_5_PREV});
  app.sheet("IFACE_OUT_VLV").add<BName>("ACT_LSS_SEL_5", q, {SEL_5_PREV});

  // _R10_TASK_2: right after the critical-speed flag and its start copy.
  q = PassSeq::after(RateGroup::R10, "IFACE_OUT_START.IN_CRIT");
  s.add<BName>("IN_CRIT", q, {"CRIT_SPD.CRIT.OR"});

  // _R10_TASK_38, late in the pass, after the valve-demand select.
  q = {RateGroup::R10, 38, 100};
  s.add<BName>("ISOCH", q, {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"});
  s.add<AName>("LSS_OUT", q, {"IFACE_OUT_VLV.LSS_OUT.A_NAME"});
  s.add<BName>("ONLINE", q, {"SPD_DYN.HI_GAINS.OR"});

  // _R40_TASK_9: the reference in a critical band, right after its test.
  q = PassSeq::after(RateGroup::R40, "CRIT_SPD.CRIT_BAND");
  s.add<BName>("CRIT_BAND", q, {"CRIT_SPD.CRIT_BAND.OR"});

  // _R80_TASK_1, keys 200 ...: the start-phase gate, each phase from its
  // start-chart step (ACCEL_CTRL.NOR follows it).
  q = {RateGroup::R80, 1, 200};
  s.add<BName>("START_TO_L1", q, {"SPDC.A01_STEP.SFC_STEP"});
  auto& l1 = s.add<And<3>>("START_TO_L1_OVRD", q, {"IR_AUTO_SEQ.NOT", "START_TO_L1.B_NAME"});
  s.constant(l1.IN[2], 1);
  s.add<BName>("START_TO_RTD", q, {"SPDC.A07_STEP.SFC_STEP"});
  auto& rtd = s.add<And<3>>("START_TO_RTD_OVRD", q, {"NO_START_SEQ.B_NAME", "START_TO_RTD.B_NAME"});
  s.constant(rtd.IN[2], 1);

  // _R80_TASK_12: the other start-chart steps.
  q = {RateGroup::R80, 12, 100};
  s.add<BName>("START_COMP", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.add<BName>("OST_ACTIVE", q, {"SPDC.A09_STEP.SFC_STEP"});
  s.add<BName>("OST_ABORTED", q, {"SPDC.A10_STEP.SFC_STEP"});

  // _R160_TASK_77, first: configuration copies and the limiter's settings.
  q = {RateGroup::R160, 77, 100};
  s.add<AName>("OST_LIMIT", q, {"CNFG_SETPT.OST_LIMIT.A_NAME"});
  s.add<AName>("CRIT_SPD_RATE", q, {"CNFG_SETPT.CRIT_SPD_RATE.A_NAME"});
  s.add<AName>("RATE_MIN_SPD", q, {"CNFG_START.RATE_MIN_SPD.A_NAME"});
  auto& used = s.add<BName>("ACCEL_USED", q);
  s.constant(used.IN, 0);
  s.add<BName>("NO_START_SEQ", q, {"CNFG_START.NO_START_SEQ.B_NAME"});
  s.add<Not>("IR_AUTO_SEQ", q, {"NO_START_SEQ.B_NAME"});
  struct Setting {
    const char* name;
    double init, min, max;
  };
  for (const Setting& t : {Setting{"P_GAIN", 0.5, 0, 100}, Setting{"I_GAIN", 0.5, 0.001, 50},
                           Setting{"SDR", 5, 0.01, 100}, Setting{"ONLINE_SP", 1800, 1, 1e38},
                           Setting{"ISOCH_SP", 2000, 1, 1e38}}) {
    auto& b = s.add<AName>(t.name, q);
    s.tunable(b.IN, t.init, t.min, t.max);
  }
}
