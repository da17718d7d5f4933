// Combined tuning of the speed and extraction PIDs while the ratio limiter
// couples them. 40 ms: start and stop commands, the time-limited enable with
// its resets, the 1 s pulse that enables both tuners, the block's enable, the
// single-loop flags, the acceptance latches and the unit delays through which
// the sheet sees the two tuners' own enables. 10 ms: the block
// RUN_OPTI_RATIO (custom function opti_ratio) right after the ratio limiter,
// its fault and status, and the unit delays of its outputs to the PIDs.
// 80 ms: completion, time-out and success. 160 ms: the status flags.
#include <string>
#include <utility>

#include "blocks/action_n.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/latches.h"
#include "blocks/select.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// Latch whose set input (either of two) wins over its reset.
struct SetLatch2 {
  static constexpr const char* type_name = "LATCH";
  PinB LATCH, SET_1, SET_2, RST;
  void pins(PinList& p) {
    p.out(LATCH, "LATCH");
    p.in(TC_PINS(SET_1, SET_2, RST));
  }
  void pass() {
    if (on(*SET_1) || on(*SET_2))
      *LATCH = 1;
    else if (on(*RST))
      *LATCH = 0;
  }
};

// A one-pass reset when a tuner's own enable drops, except while both are tuned.
void disabled_pulse(SheetDecl& s, PassSeq& q, const char* not_name, const char* zname, const char* pulse_name) {
  s.add<Not>(not_name, q, {std::string(zname) + ".ZMINUS1_B"});
  s.add<BActionN<1, 1>>(pulse_name, q, {5, 0, std::string(not_name) + ".NOT", "TUNED_BOTH.AND"});
}

TC_SHEET(OPTI_RATIO, "ratio") {
  PassSeq q{RateGroup::R40, 11, 200};

  auto& cmd = s.add<Or<2>>("ENBL_OPTI_CMD", q, {"IFACE_IN_RATIO.ANLYZ.OUT_1"});
  s.tunable(cmd.IN[1], false);
  s.add<Or<2>>("MAN_TO_RST", q, {"IFACE_IN_RATIO.ANLYZ.OUT_2", "ENA_TO.A_EQUAL"});
  disabled_pulse(s, q, "S_DSBLD", "S_ENBL_Z", "RST_OPTI_RATIO_S");
  disabled_pulse(s, q, "P_DSBLD", "P_ENBL_Z", "RST_OPTI_RATIO_P");

  auto& ena = s.add<BActionN<1, 8>>("ENA_OPTI", q,
                                    {8, 500, "ENBL_OPTI_CMD.OR", 0, "MAN_TO_RST.OR", "RST_OPTI_RATIO_S.B_ACTION",
                                     "RST_OPTI_RATIO_P.B_ACTION", "SUCCESS.AND", "TUNE_S_ONLY_Z.ZMINUS1_B",
                                     "TUNE_P_ONLY_Z.ZMINUS1_B", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  s.tunable(ena.ACT_Q, 8, 1, 8);
  s.tunable(ena.D_TIME, 500, 10, 1000);
  s.tunable(ena.RST[0], false);

  s.add<BName>("TUNE_BOTH", q, {"ENA_OPTI.B_ACTION"});
  s.add<OneShot>("TUNE_BOTH_OS", q, {"TUNE_BOTH.B_NAME", 1});

  // After the extraction controller's 40 ms blocks, which read it one pass late.
  PassSeq after_ext = PassSeq::after(RateGroup::R40, "EXT_CTRL.RST_OPTIRATIO");
  s.add<Not>("ENBL_BOTH_NOT", after_ext, {"ENA_OPTI.B_ACTION"});

  for (auto [name, input] : {std::pair{"S_ENBL_Z", "SPD_CTRL.ENA_OPTI.B_ACTION"},
                             std::pair{"P_ENBL_Z", "EXT_CTRL.ENA_OPTI.B_ACTION"},
                             std::pair{"TUNE_S_ONLY_Z", "TUNE_S_ONLY.AND"}, std::pair{"TUNE_P_ONLY_Z", "TUNE_P_ONLY.AND"}}) {
    auto& z = s.block<ZMinus1B>(name, RateGroup::R40);
    s.wire(z.IN, input);
  }

  // _R40_TASK_15, after the speed loop's request: the block's enable, the
  // single-loop flags and the acceptance latches.
  PassSeq flags{RateGroup::R40, 15, 650};
  s.add<And<2>>("TUNE_S_MON_P", flags, {"SPD_CTRL.ENA_OPTI.B_ACTION", "IFACE_IN_SPEED.ON_RATIO.B_NAME"});
  s.add<And<2>>("TUNE_P_MON_S", flags, {"EXT_CTRL.ENA_OPTI.B_ACTION", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"});
  s.add<Or<3>>("ENA_OPTI_Z_OR", flags, {"ENA_OPTI.B_ACTION", "TUNE_S_MON_P.AND", "TUNE_P_MON_S.AND"});
  s.add<Not>("ENBL_P_NOT", flags, {"EXT_CTRL.ENA_OPTI.B_ACTION"});
  s.add<Not>("ENBL_S_NOT", flags, {"SPD_CTRL.ENA_OPTI.B_ACTION"});
  s.add<Latch>("P_ACCEPT", flags, {"EXT_CTRL.RST_OPTIRATIO.OR", "DELAY.DELAY"});
  s.add<SetLatch2>("S_ACCEPT", flags, {"SPD_GAINS.OPTI_OFF.DELAY", "IFACE_IN_SPEED.ANLYZ_RQST.OUT_2", "DELAY.DELAY"});
  s.add<And<3>>("TUNE_P_ONLY", flags, {"ENBL_BOTH_NOT.NOT", "EXT_CTRL.ENA_OPTI.B_ACTION", "ENBL_S_NOT.NOT"});
  s.add<And<3>>("TUNE_S_ONLY", flags, {"ENBL_P_NOT.NOT", "SPD_CTRL.ENA_OPTI.B_ACTION", "ENBL_BOTH_NOT.NOT"});

  // _R10_TASK_14, after the limiter block and its terms' copies, so that the
  // block sees S and P of the same pass; before the HP demand's copy.
  PassSeq run{RateGroup::R10, 14, 700};
  SheetDecl& ub = s.instance("RUN_OPTI_RATIO");
  auto& fn = declare_custom_fn<16, 6, 3, 9, 4, 3>(ub);
  const char* reals[16] = {"RATIO_LIM.RATIO_LIM2.HP_DMD",     "RATIO_LIM.RATIO_LIM2.LP_DMD",
                           "IFACE_OUT_RATIO.S_TERM.A_NAME",   "SPD_CTRL.SPD_PID.OPTI_MON",
                           "IFACE_OUT_RATIO.P_TERM.A_NAME",   "EXT_CTRL.EXT_PID.OPTI_MON",
                           "RATIO_LIM.RATIO_LIM2.D1",         "RATIO_LIM.RATIO_LIM2.D2",
                           "RATIO_LIM.RATIO_LIM2.D3",         "RATIO_LIM.RATIO_LIM2.D4",
                           "RATIO_LIM.RATIO_LIM2.D5",         "RATIO_LIM.RATIO_LIM2.D6",
                           "SPD_CTRL.OUT_MVLMT.A_SW",         "SPD_CTRL.RATLIM_SW.A_SW",
                           "IFACE_IN_EXT.OPID_OUT_MV.A_NAME", "EXT_CTRL.RATLIM_SW.A_SW"};
  for (std::size_t k = 0; k < 16; ++k) ub.wire(fn.A_IN[k], reals[k]);
  const char* ints[6] = {"SPD_CTRL.SPD_PID.OPTI_STATUS", "SPD_CTRL.SPD_PID.OPTI_FAULT",
                         "EXT_CTRL.EXT_PID.OPTI_STATUS", "EXT_CTRL.EXT_PID.OPTI_FAULT",
                         "SPD_CTRL.PROCTYP_SW.I_SW",     "EXT_CTRL.PROCTYP_SW.I_SW"};
  for (std::size_t k = 0; k < 6; ++k) ub.wire(fn.I_IN[k], ints[k]);
  ub.wire(fn.B_IN[0], "OPTI_RATIO.ENA_OPTI_Z_OR.OR");
  ub.wire(fn.B_IN[1], "SPD_CTRL.ENA_OPTI.B_ACTION");
  ub.wire(fn.B_IN[2], "EXT_CTRL.ENA_OPTI.B_ACTION");
  const char* real_out[9] = {"HP_OUT",         "LP_OUT",        "OPID_MAX_ACT_S",   "OPID_RESP_TM_S", "OPID_TYPE_VAR1_S",
                             "OPID_MAX_ACT_P", "OPID_RESP_TM_P", "OPID_TYPE_VAR1_P", "DEBUG"};
  for (std::size_t k = 0; k < 9; ++k) ub.alias(real_out[k], fn.A_OUT[k]);
  const char* int_out[4] = {"_ERROR", "STATUS", "FAULT", "ALARM"};
  for (std::size_t k = 0; k < 4; ++k) ub.alias(int_out[k], fn.I_OUT[k]);
  ub.alias("OPID_EN_S", fn.B_OUT[1]);
  ub.alias("OPID_EN_P", fn.B_OUT[2]);
  ub.run(fn, 14, run.next());
  s.add<ICompare>("NO_ORATIO_FLT", run, {"RUN_OPTI_RATIO.FAULT", 0});
  s.add<Not>("ORATIO_FLT", run, {"NO_ORATIO_FLT.EQ"});
  s.add<IName>("OPTI_RATIO_STATUS", run, {"RUN_OPTI_RATIO.STATUS"});

  // End of the 10 ms pass: the block's outputs to the PIDs.
  for (auto [name, input] : {std::pair{"ACT_S_Z", "RUN_OPTI_RATIO.OPID_MAX_ACT_S"},
                             std::pair{"RESP_TM_S_Z", "RUN_OPTI_RATIO.OPID_RESP_TM_S"},
                             std::pair{"VAR1_S_Z", "RUN_OPTI_RATIO.OPID_TYPE_VAR1_S"},
                             std::pair{"ACT_P_Z", "RUN_OPTI_RATIO.OPID_MAX_ACT_P"},
                             std::pair{"RESP_TM_P_Z", "RUN_OPTI_RATIO.OPID_RESP_TM_P"},
                             std::pair{"VAR1_P_Z", "RUN_OPTI_RATIO.OPID_TYPE_VAR1_P"}}) {
    auto& z = s.block<ZMinus1>(name, RateGroup::R10);
    s.wire(z.IN, input);
  }
  for (auto [name, input] : {std::pair{"EN_S_Z", "RUN_OPTI_RATIO.OPID_EN_S"},
                             std::pair{"EN_P_Z", "RUN_OPTI_RATIO.OPID_EN_P"}}) {
    auto& z = s.block<ZMinus1B>(name, RateGroup::R10);
    s.wire(z.IN, input);
  }

  // _R80_TASK_45: completion, the 0.1 s without a request that clears the
  // acceptance latches, the time-out and success.
  PassSeq q80{RateGroup::R80, 45, 2000};
  s.add<ICompare>("COMPLETE", q80, {"OPTI_RATIO_STATUS.I_NAME", 18});
  s.add<Delay>("DELAY", q80, {"ENBL_BOTH_NOT.NOT", 0.1, 0});
  s.add<ACompare>("ENA_TO", q80, {"ENA_OPTI.R_TIME", 0});
  s.add<And<2>>("TUNED_BOTH", q80, {"TUNE_BOTH.B_NAME", "COMPLETE.EQ"});
  s.add<And<3>>("SUCCESS", q80, {"TUNED_BOTH.AND", "S_ACCEPT.LATCH", "P_ACCEPT.LATCH"});

  // _R160_TASK_112: the status flags for the display.
  PassSeq q160{RateGroup::R160, 112, 9000};
  s.add<BDecode<18>>("OPTI_RATIO_STAT", q160, {"OPTI_RATIO_STATUS.I_NAME"});
  s.add<BName>("READY", q160, {"OPTI_RATIO_STAT.OUT_1"});
  s.add<BName>("S_PID_TUNING", q160, {"OPTI_RATIO_STAT.OUT_11"});
  s.add<BName>("P_PID_TUNING", q160, {"OPTI_RATIO_STAT.OUT_13"});
  s.add<Or<2>>("STEP_TESTS", q160, {"OPTI_RATIO_STAT.OUT_15", "OPTI_RATIO_STAT.OUT_16"});
  s.add<BName>("BOTH_CLS_LP_STEPS", q160, {"STEP_TESTS.OR"});
  s.add<BName>("FAULT", q160, {"OPTI_RATIO_STAT.OUT_17"});
  s.add<BName>("COMPLETED", q160, {"OPTI_RATIO_STAT.OUT_18"});
}

}  // namespace
