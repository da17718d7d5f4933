// 40 ms part of the speed feed-forward: the emergency path that reacts to a
// fast rise of the feed-forward input, its rate limit, the demand sum and its
// dead band.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* ENBLE_EMRG = "FORWARD_EN.ENBLE_EMRG.AND";

void declare_FORWARD(AppDecl& app) {
  SheetDecl& s = app.sheet("FORWARD");
  PassSeq q{RateGroup::R40, 19, 100};

  s.add<AName>("AI_FW", q, {"AI_MUX.SPD_FEED_FWD_PCT.A_NAME"});

  // Rate of rise of the input: the difference of two lags, only while the
  // emergency path is enabled.
  auto& lags = s.add<EnabledGroup>("ENBLE_EMRG:LAGS", q, {ENBLE_EMRG});
  auto& lag_fw = s.add<Lag2>("LAG2_FW", lags.members, {0.5, "AI_FW.A_NAME"});
  s.tunable(lag_fw.LAG_TAU, 0.5, 0.1, 10);
  s.named(lag_fw.DERIV);
  s.add<Lag2>("LAG2_VLVDL", lags.members, {"SW_LAGEM.A_SW", "LAG2_FW.LAG_2"});
  s.add<Subtract>("SUB2_VLV", lags.members, {"LAG2_FW.LAG_2", "LAG2_VLVDL.LAG_2"});

  s.add<Subtract>("SUB_MN", q, {"SUB2_VLV.SUBTRACT", "MIN_RATE.A_NAME"});

  // Share of the maximum speed step by the rise above the minimum rate.
  auto& action = s.add<EnabledGroup>("ENBLE_EMRG:ACTION", q, {ENBLE_EMRG});
  s.add<Divide>("DIV_DELTA", action.members, {"SUB_MN.SUBTRACT", "DELTA.SUBTRACT"});
  s.add<ALimiter>("LIM_ACTION", action.members, {"DIV_DELTA.DIVIDE", 0, 1});
  s.add<Multiply<2>>("MLT_MX", action.members, {"LIM_ACTION.A_LIMITER", "SPEED_ATMX.A_NAME"});

  s.add<ASw>("SW_ON", q, {"FORWARD_EN.EMERGCY_EN.AND", "MLT_MX.MULTIPLY"});
  s.add<RateLimit>("RAT_LIM", q, {"SW_ON.A_SW", "MX_SPD_RTE.A_NAME", "MX_SPD_RTE.A_NAME"});
  s.add<Add<2>>("ADD_DMD", q, {"DIRECT.A_SW", "RAT_LIM.RATE_LIMIT"});

  // Dead band of the demand: 0 inside the band, shifted by the half width
  // outside it.
  auto& band = s.add<EnabledGroup>("FWRD_CF:DB_RPM", q, {"IFACE_IN_LOAD.FWRD_CF.B_NAME"});
  s.add<ADeadband>("DB_RPM", band.members, {"ADD_DMD.ADD", "FF_SPD_DB.A_NAME"});

  s.add<ACompare>("HOLD_EMEG", q, {"RAT_LIM.RATE_LIMIT", 0.1});
  s.add<ASw>("SW_DPC_FW", q, {"FORWARD_EN.ACTIVE.B_ACTION", "LIM_DCPL.A_LIMITER"});
}

}  // namespace

TC_REGISTER_SHEET(FORWARD, "speed", declare_FORWARD);
