// 40 ms blocks of the speed-control, load-sharing and valve-limiter sheets:
// the speed-reference tracking rate, the reference shown on the display, the
// overspeed peak hold, the HP pressure-compensation ramp, the limiter ramp
// lags, the matched flags of the entered setpoints and interface copies.
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/compare.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"

using namespace task_order;
using tuning_build::Place;
using tuning_build::tunable;

namespace {

constexpr RateGroup R40 = RateGroup::R40;

// Declares the rate multiplexer first, then the compares that decode its selected input, the
// reference switch, and last the interface copies that read those results, so each copy sees
// values of the same pass.
void rate_select(AppDecl& app, Place& at) {
  Place p{app.sheet("SPDC"), R40, at.q};
  SheetDecl& s = p.s;
  auto& rate = p.add<AMuxHss<8>>("TRACK_RATE");
  const char* conditions[] = {"ENTR_SETPT.IN_OVRSPD.B_SW", "REMOTE.REM_SEL_SW.B_SW", "REMOTE.N_MTCH_RTE.LATCH",
                              "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "CASC_RATE.N_MATCHED.LATCH",
                              "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME"};
  const char* values[] = {"SPDC.SW_ENTRD_O.A_SW", "REMOTE.RMT_RATE_SW.A_SW", "REMOTE.RMT_N_MTCH_RATE.A_SW",
                          "CNFG_CASC.SPD_MAX_RATE.A_NAME", "CASC_RATE.N_MTCHD.SAMP_TUNE"};
  // Condition k belongs to value k. The sixth condition has no wired value: its rate is the
  // tunable on IN[5], which is why the second loop stops at five.
  for (std::size_t k = 0; k < 6; ++k) s.wire(rate.SEL[k], conditions[k]);
  for (std::size_t k = 0; k < 5; ++k) s.wire(rate.IN[k], values[k]);
  tunable(s, rate.IN[5], 200, 0.0099, 500);
  // No signal drives this channel; it takes part only once its saved tunable is set, and then with
  // the rate of IN[6].
  tunable(s, rate.SEL[6], 0);
  tunable(s, rate.IN[6], 200, 0.0099, 500);
  s.wire(rate.SEL[7], "IFACE_OUT_MAN.ENABLED.B_NAME");
  tunable(s, rate.IN[7], 200, 0.0099, 500);
  p.run(rate);
  // The numbers count the multiplexer inputs from 1: 2 stands for SEL[1], the remote selection,
  // and 3 for SEL[2], the remote not-matched latch. Moving a channel in the tables above means
  // changing these numbers too.
  for (auto [name, index] : {std::pair{"RMT_MAX_RATE_SEL", 2}, std::pair{"RMT_N_MTCH_RATE_SEL", 3}}) {
    auto& c = p.add<ICompare>(name);
    s.wire(c.IN_1, "TRACK_RATE.INT_SEL");
    s.preset(c.IN_2, index);
    p.run(c);
  }
  auto& ref = p.add<ASw>("SPD_REF");
  s.wire(ref.CTRL, "IFACE_OUT_LOAD.GEN_OP_OS.B_NAME");
  s.wire(ref.NO, "MIN_REF.A_MIN");
  s.wire(ref.NC, "SPEED_REF.RAMP");
  p.run(ref);
  // The unit delays are declared without going through p, so they take no position in this
  // sequence.
  auto& z_sp = s.block<ZMinus1>("Z_SETPOINT", R40);
  s.wire(z_sp.IN, "SPD_REF.A_SW");
  auto& z_rate = s.block<ZMinus1>("ZRATETRACK", R40);
  s.wire(z_rate.IN, "TRACK_RATE.A_MUX_HSS");

  // Continues at the position after the last SPDC block. Handing the sequence back through at.q at
  // the end matters, since each Place holds its own copy and the next helper would otherwise start
  // again at positions already used.
  Place out{app.sheet("IFACE_OUT_SPEED"), R40, p.q};
  out.gate<BName>("RMT_MAX_RATE_SEL", {"SPDC.RMT_MAX_RATE_SEL.EQ"});
  out.gate<BName>("RMT_N_MTCH_RATE_SEL", {"SPDC.RMT_N_MTCH_RATE_SEL.EQ"});
  out.gate<AName>("SPD_REF", {"SPDC.SPD_REF.A_SW"});
  at.q = out.q;
}

// The output is the higher of LP_BRKR.ZMINUS1 and the present speed, kept within 0 to 20000. With
// 3700 from the unit delay and a speed of 3650 it stays at 3700; a speed of 3720 raises it.
void speed_hold(AppDecl& app, Place& at) {
  Place p{app.sheet("OSPD"), R40, at.q};
  auto& hold = p.add<Hss<2>>("SPEED_HOLD");
  p.s.wire(hold.IN[0], "LP_BRKR.ZMINUS1");
  p.s.wire(hold.IN[1], "IFACE_IN_SPEED.SPEED.A_NAME");
  p.s.preset(hold.LO_LIM, 0);
  p.s.preset(hold.HI_LIM, 20000);
  p.run(hold);
  Place out{app.sheet("IFACE_OUT_SPEED"), R40, p.q};
  out.gate<AName>("SPEED_HOLD", {"OSPD.SPEED_HOLD.HSS_BUS"});
  at.q = out.q;
}

// Ramps the factor towards 1.0 while DISABLE_P_COMP.OR is set and towards the curve value
// otherwise, so switching the compensation on or off does not step it.
void pressure_compensation(AppDecl& app, Place& at) {
  Place p{app.sheet("HP_DRIVER"), R40, at.q};
  SheetDecl& s = p.s;
  auto& ramp = p.add<Ramp<2, 1>>("P_COMP_MULT");
  s.wire(ramp.P_SEL[0], "DISABLE_P_COMP.OR");
  s.preset(ramp.P_SP[0], 1.0);
  // Constantly selected, so the curve is the target whenever the first selection does not claim
  // the ramp.
  s.preset(ramp.P_SEL[1], 1);
  s.wire(ramp.P_SP[1], "P_COMP_CRV.CURVES_2");
  s.preset(ramp.R_SEL[0], 1);
  tunable(s, ramp.R_SP[0], 0.001, 0.001, 1);
  s.preset(ramp.PREV, 1.0);  // the factor starts at 1 at power-up
  p.run(ramp);
  at.q = p.q;
}

// `ramp` is a full pin name, while the lag's own output is looked up under `sheet`; the lagged
// value is then copied to IFACE_OUT_VLV as `out_name`.
void limiter_lag(AppDecl& app, Place& at, const char* sheet, const std::string& ramp, const char* out_name) {
  Place p{app.sheet(sheet), R40, at.q};
  auto& lag = p.add<Lag>("RAMP_LAG");
  p.s.wire(lag.IN, ramp);
  p.s.named(lag.DERIV);
  tunable(p.s, lag.LAG_TAU, 0, 0, 10);
  p.run(lag);
  Place out{app.sheet("IFACE_OUT_VLV"), R40, p.q};
  out.gate<AName>(out_name, {std::string(sheet) + ".RAMP_LAG.LAG"});
  at.q = out.q;
}

}  // namespace

// One sequence runs through all the helpers and the blocks below. `at` serves only to carry it, as
// each helper opens its own sheet, and the order of the calls is the order of execution; a block
// added in the middle moves all later ones.
void declare_SPEED_REF_40MS(AppDecl& app) {
  Place at{app.sheet("SPDC"), R40, {R40_REFERENCE, R40_SPEED_REF}};
  rate_select(app, at);
  speed_hold(app, at);
  pressure_compensation(app, at);
  limiter_lag(app, at, "HP_LIMTER", "HP_LIMTER.HP_RAMP.RAMP", "V1LMTR_VAL");
  limiter_lag(app, at, "LP_LIMTER", "LP_LIMTER.LP_RAMP.RAMP", "LP_LMT_LAGGED");

  Place load{app.sheet("ENTR_LOAD_SP"), R40, at.q};
  // The same block name is used on two sheets, which gives two separate flags. Both need the speed
  // reference's P_LIM_12, and each adds the condition of its own sheet.
  load.gate<And<2>>("ENTR_MTCHD", {"ENTR_LOAD_SP.NOT.NOT", "SPDC.SPEED_REF.P_LIM_12"});
  Place setpt{app.sheet("ENTR_SETPT"), R40, load.q};
  setpt.gate<And<2>>("ENTR_MTCHD", {"ENTR_SETPT.B_H_SER_OK_NOT.NOT", "SPDC.SPEED_REF.P_LIM_12"});

  // Interface copies (the critical-band copy into IFACE_IN_ACCEL is made with
  // the acceleration limiter's sheet).
  Place lo{app.sheet("IFACE_OUT_LOAD"), R40, setpt.q};
  lo.gate<AName>("LD_SHR_BIAS", {"LOAD_SHARE.LD_SHR_DB.A_DEADBAND"});
  lo.gate<AName>("MAX_LS", {"LOAD_SHARE.BIAS_RANGE_SW.A_SW"});
  lo.gate<AName>("MIN_LS", {"LOAD_SHARE.MIN_MULT.MULTIPLY"});
  Place sp{app.sheet("IFACE_OUT_SPEED"), R40, lo.q};
  sp.gate<BName>("REF_LOW_LMT", {"SPDC.SPEED_REF.P_LIM_8"});
  Place kb7{app.sheet("IFACE_KB7"), R40, sp.q};
  for (const char* name : {"GBRKR_FLT", "SYNC_FLT"}) {
    auto& b = kb7.add<BName>(name);
    // These two flags have no source signal: their inputs are saved tunables that start at 0, so
    // gate(), which wires a source, is not used for them.
    tunable(kb7.s, b.IN, 0);
    kb7.run(b);
  }
}
