// 40 ms part of the speed feed-forward: the emergency path that reacts to a
// fast rise of the feed-forward input, its rate limit, the demand sum and its
// dead band.
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/lags.h"
#include "blocks/names.h"
#include "blocks/select.h"

using namespace task_order;
using tuning_build::EnabledGroup;
using tuning_build::Place;
using tuning_build::tunable;

namespace {

constexpr const char* ENBLE_EMRG = "FORWARD_EN.ENBLE_EMRG.AND";

EnabledGroup& enabled_group(Place& p, const std::string& name, const std::string& enable) {
  auto& g = p.add<EnabledGroup>(name);
  p.s.wire(g.EN, enable);
  return p.run(g);
}

ASw& switch_or_zero(Place& p, const char* name, const std::string& ctrl, const std::string& value) {
  auto& sw = p.add<ASw>(name);
  p.s.wire(sw.CTRL, ctrl);
  p.s.wire(sw.NO, value);
  return p.run(sw);
}

}  // namespace

void declare_FORWARD(AppDecl& app) {
  Place p{app.sheet("FORWARD"), RateGroup::R40, {R40_FEED_FORWARD, R40_FORWARD}};
  SheetDecl& s = p.s;

  p.gate<AName>("AI_FW", {"AI_MUX.SPD_FEED_FWD_PCT.A_NAME"});

  // Rate of rise of the input: the difference of two lags, only while the
  // emergency path is enabled.
  auto& lags = enabled_group(p, "ENBLE_EMRG:LAGS", ENBLE_EMRG);
  auto& lag_fw = lags.add(p.add<Lag2>("LAG2_FW"));
  s.wire(lag_fw.IN, "AI_FW.A_NAME");
  tunable(s, lag_fw.LAG_TAU, 0.5, 0.1, 10);
  s.named(lag_fw.DERIV);
  auto& lag_vlv = lags.add(p.add<Lag2>("LAG2_VLVDL"));
  s.wire(lag_vlv.IN, "LAG2_FW.LAG_2");
  s.wire(lag_vlv.LAG_TAU, "SW_LAGEM.A_SW");
  auto& rise = lags.add(p.add<Subtract>("SUB2_VLV"));
  s.wire(rise.IN_1, "LAG2_FW.LAG_2");
  s.wire(rise.IN_2, "LAG2_VLVDL.LAG_2");

  p.gate<Subtract>("SUB_MN", {"SUB2_VLV.SUBTRACT", "MIN_RATE.A_NAME"});

  // Share of the maximum speed step by the rise above the minimum rate.
  auto& action = enabled_group(p, "ENBLE_EMRG:ACTION", ENBLE_EMRG);
  auto& div = action.add(p.add<Divide>("DIV_DELTA"));
  s.wire(div.IN_1, "SUB_MN.SUBTRACT");
  s.wire(div.IN_2, "DELTA.SUBTRACT");
  auto& lim = action.add(p.add<ALimiter>("LIM_ACTION"));
  s.wire(lim.IN, "DIV_DELTA.DIVIDE");
  s.preset(lim.LO_LIM, 0);
  s.preset(lim.HI_LIM, 1);
  auto& mlt = action.add(p.add<Multiply<2>>("MLT_MX"));
  s.wire(mlt.IN[0], "LIM_ACTION.A_LIMITER");
  s.wire(mlt.IN[1], "SPEED_ATMX.A_NAME");

  switch_or_zero(p, "SW_ON", "FORWARD_EN.EMERGCY_EN.AND", "MLT_MX.MULTIPLY");
  auto& rate = p.add<RateLimit>("RAT_LIM");
  s.wire(rate.IN, "SW_ON.A_SW");
  s.wire(rate.UP_RATE, "MX_SPD_RTE.A_NAME");
  s.wire(rate.DN_RATE, "MX_SPD_RTE.A_NAME");
  p.run(rate);
  p.gate<Add<2>>("ADD_DMD", {"DIRECT.A_SW", "RAT_LIM.RATE_LIMIT"});

  // Dead band of the demand: 0 inside the band, shifted by the half width
  // outside it.
  auto& band = enabled_group(p, "FWRD_CF:DB_RPM", "IFACE_IN_LOAD.FWRD_CF.B_NAME");
  auto& db = band.add(p.add<ADeadband>("DB_RPM"));
  s.wire(db.IN_1, "ADD_DMD.ADD");
  s.wire(db.BAND, "FF_SPD_DB.A_NAME");

  auto& hold = p.add<ACompare>("HOLD_EMEG");
  s.wire(hold.IN_1, "RAT_LIM.RATE_LIMIT");
  s.preset(hold.IN_2, 0.1);
  p.run(hold);
  switch_or_zero(p, "SW_DPC_FW", "FORWARD_EN.ACTIVE.B_ACTION", "LIM_DCPL.A_LIMITER");

  Place en{app.sheet("FORWARD_EN"), RateGroup::R40, p.q};
  en.gate<BName>("AI_FLT", {"AI_MUX.SPD_FF_FLT.B_NAME"});
}
