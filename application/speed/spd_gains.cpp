// Speed PID gain curves: proportional, integral and derivative gains over the
// speed setpoint through up to three points, each point set by hand or taken
// over from the tuner at the end of a tuning run; and the accept commands
// that end the run.
#include <string>

#include "application/common/settings.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/curves.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

constexpr const char* SETPT = "SPD_CTRL.SPD_SETPT.A_NAME";

// A point value of range min ... hi: loaded from `value` (limited to that
// range) when `load` rises, then held within run_lo ... hi. Entry at the
// keypad is never enabled.
void point(SheetDecl& s, PassSeq& q, const char* name, double init, double min, double run_lo, double hi,
           const char* load, const char* value) {
  settings::sampled(s, q, name, init, min, hi, {},
                    {.enter = 0,
                     .lo = run_lo,
                     .hi = hi,
                     .load = load,
                     .value = value,
                     .enter_as = settings::Enter::saved});
}

TC_SHEET(SPD_GAINS, "speed") {
  // _R40_TASK_16, after the speed setpoint: the accept commands first, then
  // the points and the curves.
  PassSeq q{RateGroup::R40, 16, 400};
  auto& cmplt = s.add<ICompare>("OPTI_CMPLT", q, {"SPD_CTRL.SPD_PID.OPTI_STATUS"});
  s.tunable(cmplt.IN_2, 16, 7, 20);
  s.add<And<2>>("USE_ACPT_PT1", q, {"IFACE_IN_SPEED.USE_OPID_OUTS.OUT_1", "OPTI_CMPLT.EQ"});
  s.add<And<2>>("ACPT_PT2", q, {"IFACE_IN_SPEED.USE_OPID_OUTS.OUT_2", "OPTI_CMPLT.EQ"});
  s.add<And<2>>("ACPT_PT3", q, {"IFACE_IN_SPEED.USE_OPID_OUTS.OUT_3", "OPTI_CMPLT.EQ"});
  s.add<Or<3>>("ANY_ACCEPT", q, {"USE_ACPT_PT1.AND", "ACPT_PT2.AND", "ACPT_PT3.AND"});
  s.add<And<2>>("ACPT_OFFLINE", q, {"IFACE_IN_SPEED.ANLYZ_RQST.OUT_3", "OPTI_CMPLT.EQ"});
  auto& init = s.add<BActionN<2, 2>>("INIT_ONLINE", q);
  s.tunable(init.ACT_Q, 3, 1, 8);
  s.tunable(init.D_TIME, 0.5, 0, 2);
  s.wire(init.IN[0], "IFACE_IN_SPEED.ANLYZ_RQST.OUT_4");
  s.constant(init.IN[1], 0);
  s.wire(init.RST[0], "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT");
  s.constant(init.RST[1], 0);
  s.add<Or<2>>("ACCEPT_OR_INIT", q, {"ANY_ACCEPT.OR", "INIT_ONLINE.B_ACTION"});
  s.add<Or<2>>("RST_OPTI", q, {"ACCEPT_OR_INIT.OR", "ACPT_OFFLINE.AND"});
  s.add<Delay>("OPTI_OFF", q, {"RST_OPTI.OR", 0.1, 0});
  s.add<Or<2>>("RST_OPTIRATIO", q, {"OPTI_OFF.DELAY", "IFACE_IN_SPEED.ANLYZ_RQST.OUT_2"});
  s.add<Not>("NO_G_CURV", q, {"IFACE_IN_SPEED.USE_GAIN_CURV.B_NAME"});
  // Switching the curve off copies the single gains into the points. The
  // one-shot starts as if a pulse had already ended, so a curve that is off
  // at power-up (or reads off before its interface value arrives) leaves the
  // saved points as they are; only a change from on to off fires it.
  auto& curv_off = s.add<OneShot>("CURV_OFF_OS", q, {"NO_G_CURV.NOT", 1.0});
  s.preset(curv_off.T_P, 2.0);
  s.add<Or<4>>("ACCEPT_1_2", q,
               {"USE_ACPT_PT1.AND", "ACPT_PT2.AND", "INIT_ONLINE.B_ACTION", "CURV_OFF_OS.ONE_SHOT"});
  s.add<Or<2>>("ACCPT3", q, {"CURV_OFF_OS.ONE_SHOT", "ACCEPT_OR_INIT.OR"});
  // During a tuning test the points take the tuner's proposal, otherwise the
  // on-line single gains.
  s.add<ASw>("INIT_D", q, {"SPD_CTRL.ENA_OPTI_TEST.B_NAME", "SPD_CTRL.SPD_PID.CALC_SDR", "SPD_DYN.D_ONLINE.SAMP_TUNE"});
  s.add<ASw>("INIT_I", q, {"SPD_CTRL.ENA_OPTI_TEST.B_NAME", "SPD_CTRL.SPD_PID.CALC_I", "SPD_DYN.I_ONLINE.SAMP_TUNE"});
  s.add<ASw>("INIT_P", q, {"SPD_CTRL.ENA_OPTI_TEST.B_NAME", "SPD_CTRL.P_CALC.DIVIDE", "SPD_DYN.P_ONLINE.SAMP_TUNE"});

  point(s, q, "ONLIN_SP1", 3600, 1000, 1000, 20000, "USE_ACPT_PT1.AND", SETPT);
  point(s, q, "ONLIN_SP2", 3690, 1000, 1000, 20000, "ACCEPT_1_2.OR", SETPT);
  point(s, q, "ONLIN_SP3", 3750, 1000, 1000, 20000, "ACCEPT_OR_INIT.OR", SETPT);
  point(s, q, "ONLIN_PGAIN2", 1, 0.01, 0, 100, "ACCEPT_1_2.OR", "INIT_P.A_SW");
  point(s, q, "ONLIN_PGAIN3", 1, 0.01, 0, 100, "ACCPT3.OR", "INIT_P.A_SW");
  point(s, q, "ONLIN_IGAIN2", 0.5, 0.0099, 0.001, 50, "ACCEPT_1_2.OR", "INIT_I.A_SW");
  point(s, q, "ONLIN_IGAIN3", 0.5, 0.0099, 0.001, 50, "ACCEPT_OR_INIT.OR", "INIT_I.A_SW");
  point(s, q, "ONLIN_DGAIN2", 5, 0.0099, 0.001, 100, "ACCEPT_1_2.OR", "INIT_D.A_SW");
  point(s, q, "ONLIN_DGAIN3", 5, 0.0099, 0.001, 100, "ACCEPT_OR_INIT.OR", "INIT_D.A_SW");

  // Point gains: point 1 is the on-line single gain.
  for (const char* g : {"P", "I", "D"}) {
    const std::string G = g;
    s.add<AName>(G + "GAIN_PT1", q, {"SPD_DYN." + G + "_ONLINE.SAMP_TUNE"});
    s.add<AName>(G + "GAIN_PT2", q, {"ONLIN_" + G + "GAIN2.SAMP_TUNE"});
    s.add<AName>(G + "GAIN_PT3", q, {"ONLIN_" + G + "GAIN3.SAMP_TUNE"});
  }
  // Point speeds, each at least 5 rpm above the one before.
  s.add<AMax<2>>("PT1_MIN", q, {"ONLIN_SP1.SAMP_TUNE", "IFACE_IN_SPEED.MIN_GOV.A_NAME"});
  s.add<AName>("SPD_SETPT1", q, {"PT1_MIN.A_MAX"});
  s.add<Subtract>("PT1_X", q, {"SPD_SETPT1.A_NAME", 10});
  s.add<Add<2>>("PT1_ADD1", q, {"SPD_SETPT1.A_NAME", 5});
  s.add<AMax<2>>("PT2_MIN", q, {"PT1_ADD1.ADD", "ONLIN_SP2.SAMP_TUNE"});
  s.add<AName>("SPD_SETPT2", q, {"PT2_MIN.A_MAX"});
  s.add<Add<2>>("PT2_ADD1", q, {"SPD_SETPT2.A_NAME", 5});
  s.add<AMax<2>>("PT3_MIN", q, {"PT2_ADD1.ADD", "ONLIN_SP3.SAMP_TUNE"});
  s.add<AName>("SPD_SETPT3", q, {"PT3_MIN.A_MAX"});
  s.add<ASw>("PT2_X", q, {"USE_2PT_AND.AND", "SPD_SETPT2.A_NAME", "PT1_ADD1.ADD"});
  s.add<ASw>("PT3_X", q, {"USE_3PT_AND.AND", "SPD_SETPT3.A_NAME", "PT2_ADD1.ADD"});
  s.add<Add<2>>("LAST_XIN", q, {"PT3_X.A_SW", 10});
  // Points not in use repeat the point before.
  for (const char* g : {"P", "I", "D"}) {
    const std::string G = g;
    s.add<ASw>("PT2_Y_" + G, q, {"USE_2PT_AND.AND", G + "GAIN_PT2.A_NAME", G + "GAIN_PT1.A_NAME"});
    s.add<ASw>("PT3_Y_" + G, q, {"USE_3PT_AND.AND", G + "GAIN_PT3.A_NAME", "PT2_Y_" + G + ".A_SW"});
  }
  // Flat below point 2 and above point 4.
  for (const char* g : {"P", "I", "D"}) {
    const std::string G = g;
    auto& c = s.add<Curves2<5>>(G + "_CURV", q, {SETPT});
    const std::string xs[5] = {"PT1_X.SUBTRACT", "SPD_SETPT1.A_NAME", "PT2_X.A_SW", "PT3_X.A_SW", "LAST_XIN.ADD"};
    const std::string ys[5] = {G + "GAIN_PT1.A_NAME", G + "GAIN_PT1.A_NAME", "PT2_Y_" + G + ".A_SW",
                               "PT3_Y_" + G + ".A_SW", "PT3_Y_" + G + ".A_SW"};
    for (std::size_t k = 0; k < 5; ++k) {
      s.wire(c.X[k], xs[k]);
      s.wire(c.Y[k], ys[k]);
    }
  }
  s.add<And<2>>("RST_ENA", q, {"OPTI_OFF.DELAY", "OPTI_RATIO.ENBL_BOTH_NOT.NOT"});
  s.add<Or<2>>("INIT_1", q, {"USE_ACPT_PT1.AND", "INIT_ONLINE.B_ACTION"});

  // _R160_TASK_57: which points are in use.
  q = {RateGroup::R160, 57, 1100};
  s.add<And<2>>("CURVE_USED", q, {"IFACE_IN_SPEED.USE_GAIN_CURV.B_NAME", "IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME"});
  s.add<And<2>>("USE_2PT_AND", q, {"IFACE_IN_SPEED.USE_2PT.B_NAME", "CURVE_USED.AND"});
  s.add<And<2>>("USE_3PT_AND", q, {"IFACE_IN_SPEED.USE_3PT.B_NAME", "USE_2PT_AND.AND"});
}

}  // namespace
