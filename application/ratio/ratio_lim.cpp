// RATIO_LIM: the ratio limiter sheet. Every 10 ms it selects the four terms S,
// P, Q and R (each with a test switch that substitutes a fixed value), forms
// the HP maximum, calls the limiter block RATIO_LIM2 with the K values, the
// limits and the driver feedbacks, and derives from the limiter's flags
// whether the HP and LP valve limiters are in control, the mode in force and
// the previous-pass copies the mode selectors read. Every 40 ms it forms the
// LP maximum and minimum by turbine type and the valve limiters' margins to
// their lifts; every 160 ms the fully-decoupled mode number and the HP minimum.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/ratio_lim_block.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* ADM_EA = "IFACE_IN_VLV.ADM_EA_TURB.B_NAME";
constexpr const char* LP_LMT = "IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME";

// A test switch: the term as it arrives, or the test value while CTRL is set.
void term_switch(SheetDecl& s, PassSeq& q, const char* name, const char* term, double test_value) {
  auto& sw = s.add<ASw>(name, q);
  s.tunable(sw.CTRL, false);
  s.tunable(sw.NO, test_value, 0, 100);
  s.wire(sw.NC, term);
}

// Margin compare with hysteresis: set at margin >= IN_2 (+ hysteresis), and
// the negation of its exact-equality output.
void margin_compare(SheetDecl& s, PassSeq& q, const char* name, const char* margin, const char* not_equal) {
  auto& cmp = s.add<ACompare>(name, q, {margin});
  s.tunable(cmp.IN_2, 0, 0, 5);
  s.tunable(cmp.HYSTER, 0, -1, 1);
  s.add<Not>(not_equal, q, {std::string(name) + ".A_EQUAL"});
}

TC_SHEET(RATIO_LIM, "ratio") {
  // _R10_TASK_8, before the process PIDs: the previous pass's mode plus 1,
  // the index of the nine-way mode selectors.
  PassSeq index{RateGroup::R10, 8, 100};
  s.add<IAdd<2>>("MODE_MUX_OFFSET", index, {"MODE_Z.ZMINUS1_I", 1});

  // _R10_TASK_14: the terms. Off ratio control (the transfer ramp stood at 0
  // in the previous pass) S is the load term that reproduces the present
  // valve demands, so that taking over makes no step.
  PassSeq s_sel{RateGroup::R10, 14, 120};
  s.add<ASw>("S_TERM_XFER", s_sel,
             {"RATIO_XFER.RATIO_XFER_P_LIM_2_Z.ZMINUS1_B", "RATIO_CALC.MAP_LOAD_CALC.CALCULATE",
              "IFACE_IN_RATIO.S_TERM.A_NAME"});
  term_switch(s, s_sel, "SPD_SW", "S_TERM_XFER.A_SW", 10);
  PassSeq q_sel{RateGroup::R10, 14, 140};
  term_switch(s, q_sel, "INLET_SW", "IFACE_IN_RATIO.INLET_PID.A_NAME", 20);
  PassSeq p_sel{RateGroup::R10, 14, 160};
  term_switch(s, p_sel, "EXTRACT_SW", "IFACE_IN_RATIO.P_TERM.A_NAME", 5);
  PassSeq r_sel{RateGroup::R10, 14, 180};
  term_switch(s, r_sel, "EXH_SW", "IFACE_IN_RATIO.EXHAUST_PID.A_NAME", 40);

  // HP maximum: the lowest of the lift limit, the HP valve limiter, the manual
  // demand and the load-rejection position (the earlier input on a tie),
  // within 0 ... 100.
  PassSeq hp_max{RateGroup::R10, 14, 300};
  s.add<Lss<4>>("HP_MAX", hp_max,
                {"IFACE_IN_RATIO.HP_MAX_LIFT.A_NAME", "IFACE_OUT_VLV.V1LMTR_VAL.A_NAME",
                 "IFACE_OUT_MAN.HP_MAN_OUT.A_NAME", "LOAD_REJECT.LD_REJECT.A_SW", 100, 0});

  // The limiter.
  PassSeq call{RateGroup::R10, 14, 500};
  auto& rl = s.add<RatioLimBlock>(
      "RATIO_LIM2", call,
      {"RATIO_MODE_REQ.MODE_SEL.I_NAME", "RATIO_MODE_REQ.MODE_XFER_REQ.B_NAME", "RATIO_MODE_REQ.INH_MODE_XFER.B_NAME",
       "RATIO_MODE_REQ.FORCE_MODE_0.B_NAME", "IFACE_IN_RATIO.MINFLOW_ENBLED.AND",
       "RATIO_LIM_PRIORITY.LP_MAX_PRIO.B_NAME", "RATIO_LIM_PRIORITY.LP_MIN_PRIO.B_NAME",
       "RATIO_LIM_PRIORITY.HP_MAX_PRIO.B_NAME", "IFACE_OUT_RATIO.K1_SEL.A_NAME", "IFACE_OUT_RATIO.K2_SEL.A_NAME",
       "IFACE_OUT_RATIO.K3_SEL.A_NAME", "IFACE_OUT_RATIO.K4_SEL.A_NAME", "IFACE_OUT_RATIO.K5_SEL.A_NAME",
       "IFACE_OUT_RATIO.K6_SEL.A_NAME", "SPD_SW.A_SW", "EXTRACT_SW.A_SW", "INLET_SW.A_SW", "EXH_SW.A_SW",
       "IFACE_IN_RATIO.S_MAX.A_NAME"});
  s.tunable(rl.MODE_XFER_THRESH, 15, 0.01, 100);
  s.wire(rl.HP_MAX, "HP_MAX.LSS_BUS");
  s.wire(rl.LP_MAX, "LP_MAX.A_LIMITER");
  s.wire(rl.HP_MIN_LIFT, "HP_MIN_LIFT.A_SW");
  s.wire(rl.LP_MIN, "LP_MIN.A_LIMITER");
  s.wire(rl.S0, "IFACE_IN_RATIO.S0.A_NAME");
  s.wire(rl.S100, "IFACE_IN_RATIO.S100.A_NAME");
  s.wire(rl.HP_FDBK_IN, "HP_DRIVER.FDBK_TO_RLIM.ZMINUS1");
  s.wire(rl.LP_FDBK_IN, "LP_DRIVER.FDBK_TO_RLIM.ZMINUS1");
  for (auto& spare : rl.SPARE) s.wire(spare, 100.0);
  s.wire(rl.HP_MIN_PRIO, "RATIO_LIM_PRIORITY.HP_MIN_PRIO.B_NAME");
  s.wire(rl.P_MAX_PRIO, "RATIO_LIM_PRIORITY.P_MAX_PRIO.B_NAME");
  s.wire(rl.P_MIN_PRIO, "RATIO_LIM_PRIORITY.P_MIN_PRIO.B_NAME");
  // The S maximum priority is taken from its force switch itself, which
  // holds the same value as the published flag.
  s.wire(rl.S_MAX_PRIO, "RATIO_LIM_PRIORITY.S_MAX_PRIO_FRC.B_SW");

  PassSeq map{RateGroup::R10, 14, 1000};
  s.add<Not>("NOT_MAP_LIMITD", map, {"RATIO_LIM2.MAP_LIMITD"});

  // LP valve limiter in control, from this pass's limit flags and the 40 ms
  // margin compares: on the admission side at the LP maximum, on the
  // extraction side at the LP minimum; with the limiter exactly at its lift
  // only together with the P minimum limit.
  PassSeq lp_ctrl{RateGroup::R10, 14, 1200};
  s.add<And<3>>("ADM_LP_LMTR_CTRL", lp_ctrl,
                {"RATIO_LIM2.MAX_LP_LMT", "ADM_LP_LMTR_ACT.A_COMPARE", "LIM_NE_MIN.NOT"});
  s.add<And<4>>("ADM_LP_LMTR_CTRL1", lp_ctrl,
                {"RATIO_LIM2.MAX_LP_LMT", "ADM_LP_LMTR_ACT.A_COMPARE", "ADM_LP_LMTR_ACT.A_EQUAL", "RATIO_LIM2.MIN_P_LMT"});
  s.add<Or<2>>("ADM_LP_LMTR_CTRL_OR", lp_ctrl, {"ADM_LP_LMTR_CTRL.AND", "ADM_LP_LMTR_CTRL1.AND"});
  s.add<And<3>>("EXT_LP_LMTR_CTRL", lp_ctrl,
                {"RATIO_LIM2.MIN_LP_LMT", "EXT_LP_LMTR_ACT.A_COMPARE", "LMTR_NE_MIN.NOT"});
  s.add<And<4>>("EXT_LP_LMTR_CTRL1", lp_ctrl,
                {"RATIO_LIM2.MIN_LP_LMT", "EXT_LP_LMTR_ACT.A_COMPARE", "EXT_LP_LMTR_ACT.A_EQUAL", "RATIO_LIM2.MIN_P_LMT"});
  s.add<Or<2>>("EXT_LP_LMTR_CTRL_OR", lp_ctrl, {"EXT_LP_LMTR_CTRL.AND", "EXT_LP_LMTR_CTRL1.AND"});
  s.add<BSw>("LP_LIM_CTRL", lp_ctrl, {ADM_EA, "ADM_LP_LMTR_CTRL_OR.OR", "EXT_LP_LMTR_CTRL_OR.OR"});

  PassSeq mode0{RateGroup::R10, 14, 1400};
  s.add<Not>("MODE_0_ACTIVE", mode0, {"RATIO_LIM2.ALT_MODE_ACT"});

  // HP valve limiter in control: the limiter holds the HP maximum and the
  // valve limiter lies below the HP maximum lift by the margin.
  PassSeq hp_ctrl{RateGroup::R10, 14, 1600};
  s.add<And<3>>("HP_LMTR_CTRL", hp_ctrl, {"RATIO_LIM2.MAX_HP_LMT", "HP_LMTR_ACT.A_COMPARE", "HP_LIM_NE_MAX.NOT"});

  // _R10_TASK_27: the mode shown, 7 or 8 in fully decoupled operation.
  PassSeq shown{RateGroup::R10, 27, 100};
  s.add<ISw>("MODE_I", shown, {"IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", "DE_COUP_MODE.I_SW", "RATIO_LIM2.MODE"});
  s.add<IToAnN<1>>("MODE_ANA", shown, {"MODE_I.I_SW"});

  // End of the 10 ms pass: the copies the next pass reads.
  auto delay = [&s]<class Z>(const char* name, const char* source) {
    auto& z = s.block<Z>(name, RateGroup::R10);
    s.wire(z.IN, source);
  };
  delay.operator()<ZMinus1I>("MODE_Z", "MODE_I.I_SW");
  delay.operator()<ZMinus1B>("ALT_MODE_ACT_Z", "RATIO_LIM2.ALT_MODE_ACT");
  delay.operator()<ZMinus1B>("MODE_0_ACT_Z", "MODE_0_ACTIVE.NOT");
  delay.operator()<ZMinus1B>("NOT_MAP_LMT_Z", "NOT_MAP_LIMITD.NOT");
  delay.operator()<ZMinus1B>("MODE_XFER_INH_Z", "RATIO_LIM2.MODE_XFER_INH");
  delay.operator()<ZMinus1>("HP_MAX_S_LIM_Z", "RATIO_CALC.HP_MAX_S_LIM.CALCULATE");

  // _R40_TASK_17: LP maximum and minimum by turbine type, and the margins of
  // the valve limiters to their lifts. On an extraction turbine the LP
  // maximum is the LP maximum lift and the LP valve limiter sets the LP
  // minimum; on an admission turbine the limiter sets the maximum and the LP
  // minimum lift the minimum. Each limit tests its upper bound on the input
  // first.
  PassSeq q40{RateGroup::R40, 17, 100};
  s.add<ASw>("LP_MAX_ADM_EA", q40, {ADM_EA, LP_LMT, 101});
  s.add<UpperFirstLimiter>("LP_MAX", q40, {"LP_MAX_ADM_EA.A_SW", 0, "IFACE_IN_RATIO.LP_MAX_LIFT.A_NAME"});
  s.add<ASw>("LP_MIN_EXT", q40, {ADM_EA, 0, LP_LMT});
  s.add<UpperFirstLimiter>("LP_MIN", q40, {"LP_MIN_EXT.A_SW", "IFACE_IN_RATIO.LP_MIN_LIFT.A_NAME", 100});
  s.add<Subtract>("LP_LMT_BLW_MAX", q40, {"IFACE_IN_RATIO.LP_MAX_LIFT.A_NAME", "LP_MAX.A_LIMITER"});
  s.add<Subtract>("LP_LMT_ABV_MIN", q40, {"LP_MIN.A_LIMITER", "IFACE_IN_RATIO.LP_MIN_LIFT.A_NAME"});
  s.add<Subtract>("HP_LMT_BLW_MAX", q40, {"IFACE_IN_RATIO.HP_MAX_LIFT.A_NAME", "IFACE_OUT_VLV.V1LMTR_VAL.A_NAME"});
  margin_compare(s, q40, "ADM_LP_LMTR_ACT", "LP_LMT_BLW_MAX.SUBTRACT", "LIM_NE_MIN");
  margin_compare(s, q40, "EXT_LP_LMTR_ACT", "LP_LMT_ABV_MIN.SUBTRACT", "LMTR_NE_MIN");
  margin_compare(s, q40, "HP_LMTR_ACT", "HP_LMT_BLW_MAX.SUBTRACT", "HP_LIM_NE_MAX");

  // _R160_TASK_102: the fully-decoupled mode number, and the HP minimum (0 on
  // an extraction-only turbine).
  PassSeq q160{RateGroup::R160, 102, 200};
  s.add<ISw>("DE_COUP_MODE", q160, {"IFACE_IN_VLV.F_DCLP_EXH.AND", 8, 7});
  s.add<ASw>("HP_MIN_LIFT", q160,
             {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 0, "IFACE_IN_RATIO.HP_MIN_LIFT.A_NAME"});
}

}  // namespace
