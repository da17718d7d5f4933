// Speed feed-forward: a bias of the speed reference from the feed-forward
// demand input. 160 ms: the constants of the configured ranges (the straight
// line from percent to rpm, the emergency path's span). 80 ms: the input lag,
// the normal path (the lagged input less a slow lag of itself), the direct
// path (the lagged level), and the bounds from the offsets and the room to the
// governor limits. 40 ms: the emergency path that reacts to a fast rise of the
// input, its rate limit, the demand sum, its dead band and the output switch.
// FORWARD_EN's blocks interleave with these through sparse keys.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* ENBLE_EMRG = "FORWARD_EN.ENBLE_EMRG.AND";
constexpr const char* FWRD_CF = "IFACE_IN_LOAD.FWRD_CF.B_NAME";

// _R160_TASK_89, after the configured flag (key 50): the configuration copies
// and the constants of the paths. FORWARD_EN takes keys 53 and 95.
void declare_FORWARD_160(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 89, 51};
  s.add<BName>("DIRECT_SEL", q, {"CNFG_OPERATE.DIRECT_FEED_FWD.B_NAME"});
  s.add<Not>("NO_DIRECT", q, {"CNFG_OPERATE.DIRECT_FEED_FWD.B_NAME"});
  q = {RateGroup::R160, 89, 55};
  s.add<AName>("MIN_RATE", q, {"CNFG_OPERATE.EFF_RATE_TO_ACT.A_NAME"});
  auto& add5 = s.add<EnabledGroup>("ENBLE_EMRG:ADD_5", q, {ENBLE_EMRG});
  s.add<Add<2>>("ADD_5", add5.members, {"MIN_RATE.A_NAME", 5.0});
  s.add<AName>("MX_SPD", q, {"CNFG_OPERATE.FF_OFFSET_AT_MAX.A_NAME"});

  s.add<AName>("MN_SPD", q, {"CNFG_OPERATE.FF_OFFSET_AT_MIN.A_NAME"});
  s.add<AName>("MAX_RATE_N", q, {"CNFG_OPERATE.FEED_FWD_MAX_RATE.A_NAME"});
  s.add<AName>("MIN_RATE_N", q, {"CNFG_OPERATE.FEED_FWD_MIN_RATE.A_NAME"});
  auto& span = s.add<EnabledGroup>("FWRD_CF:SPAN", q, {FWRD_CF});
  s.add<Subtract>("SUB_SPD", span.members, {"MX_SPD.A_NAME", "MN_SPD.A_NAME"});
  s.add<Subtract>("SUB_RTE", span.members, {"MAX_RATE_N.A_NAME", "MIN_RATE_N.A_NAME"});
  s.add<Divide>("A_CV", span.members, {"SUB_SPD.SUBTRACT", "SUB_RTE.SUBTRACT"});

  s.add<AName>("LAG_EMER", q, {"CNFG_OPERATE.EFF_DLY.A_NAME"});
  auto& boost = s.add<Multiply<2>>("BOOST_LAG", q, {"CNFG_OPERATE.EFF_DLY.A_NAME"});
  s.tunable(boost.IN[1], 3, 1, 10);
  auto& line = s.add<EnabledGroup>("FWRD_CF:LINE", q, {FWRD_CF});
  s.add<Multiply<2>>("MLT_NM", line.members, {"A_CV.DIVIDE", "MIN_RATE_N.A_NAME"});
  s.add<Subtract>("B_CV", line.members, {"MN_SPD.A_NAME", "MLT_NM.MULTIPLY"});

  s.add<ACompare>("DB_MSG", q, {"ABS_DMD.ABSOLUTE", 0.0});
  s.add<Not>("DB_MSG_ACTIVE", q, {"DB_MSG.A_EQUAL"});

  s.add<AName>("MAX_RATE", q, {"CNFG_OPERATE.EFF_MAX_RATE.A_NAME"});
  s.add<AMax<2>>("MX_MX", q, {"MAX_RATE.A_NAME", "ADD_5.ADD"});
  auto& delta = s.add<EnabledGroup>("ENBLE_EMRG:DELTA", q, {ENBLE_EMRG});
  s.add<Subtract>("DELTA", delta.members, {"MX_MX.A_MAX", "MIN_RATE.A_NAME"});

  s.add<AName>("FF_SPD_DB", q, {"CNFG_OPERATE.FF_SPD_DB.A_NAME"});
  s.add<AName>("LAG_NORMAL", q, {"CNFG_OPERATE.FEED_FWD_DLY.A_NAME"});
  s.add<AName>("MX_SPD_RTE", q, {"CNFG_OPERATE.EFF_MAX_SPD_RATE.A_NAME"});
  s.add<AName>("SPEED_ATMX", q, {"CNFG_OPERATE.EFF_MX_SPD_OFFSET.A_NAME"});
}

// 80 ms. _R80_TASK_29 (input task): the magnitude of the bias and the input
// lag. _R80_TASK_44 (enable and bias task, keys from 1000, shared with
// FORWARD_EN): the normal and direct paths, the bounds and the emergency
// path's time constant.
void declare_FORWARD_80(SheetDecl& s) {
  PassSeq in{RateGroup::R80, 29, 1000};
  s.add<Absolute>("ABS_DMD", in, {"SW_DPC_FW.A_SW"});
  auto& boost = s.add<EnabledGroup>("FWRD_CF:LAG_BOOST", in, {FWRD_CF});
  auto& lag = s.add<Lag2>("LAG_BOOST", boost.members, {0.5, "AI_FW.A_NAME"});
  s.tunable(lag.LAG_TAU, 0.5, 0, 5);
  s.named(lag.DERIV);

  PassSeq q{RateGroup::R80, 44, 1090};
  s.add<Nor<2>>("SPD_STEP", q, {"SPDC.A08_STEP.SFC_STEP", "SPDC.A07_STEP.SFC_STEP"});

  // Normal path: the washed-out change mapped on the straight line.
  q = {RateGroup::R80, 44, 1200};
  s.add<ASw>("SW_LAG2", q, {"FORWARD_EN.ACTIVE.B_ACTION", "LAG_NORMAL.A_NAME", 0.0});
  auto& normal = s.add<EnabledGroup>("FWRD_CF:NORMAL", q, {FWRD_CF});
  s.add<Lag2>("LAG1_VLVDL", normal.members, {"SW_LAG2.A_SW", "LAG_BOOST.LAG_2"});
  s.add<Subtract>("SUB1_VLV", normal.members, {"LAG_BOOST.LAG_2", "LAG1_VLVDL.LAG_2"});
  s.add<UpperFirstLimiter>("MIN_MAX", normal.members, {"SUB1_VLV.SUBTRACT", "MIN_RATE_N.A_NAME", "MAX_RATE_N.A_NAME"});
  s.add<Multiply<2>>("MLT_A", normal.members, {"MIN_MAX.A_LIMITER", "A_CV.DIVIDE"});
  s.add<Add<2>>("ADD_B", normal.members, {"MLT_A.MULTIPLY", "B_CV.SUBTRACT"});

  // Direct path: the lagged level, 0 ... 100 %, on the offsets' range.
  s.add<Divide>("DIV_100", q, {"LAG_BOOST.LAG_2", 100.0});
  s.add<Multiply<2>>("MLT_DMD", q, {"DIV_100.DIVIDE", "SUB_SPD.SUBTRACT"});
  s.add<Add<2>>("ADD_MIN", q, {"MLT_DMD.MULTIPLY", "MN_SPD.A_NAME"});
  auto& direct = s.add<EnabledGroup>("FWRD_CF:LIM_AI", q, {FWRD_CF});
  s.add<UpperFirstLimiter>("LIM_AI", direct.members, {"ADD_MIN.ADD", "MN_SPD.A_NAME", "MX_SPD.A_NAME"});
  s.add<ASw>("DIRECT", q, {"DIRECT_SEL.B_NAME", "LIM_AI.A_LIMITER", "ADD_B.ADD"});

  s.add<Add<2>>("ADD_OFSET", q, {2.0, "FF_SPD_DB.A_NAME"});
  s.add<ACompare>("DB_SEL", q, {"ABS_DMD.ABSOLUTE", "ADD_OFSET.ADD"});

  // Bounds: the offsets, and the room between the reference and the minimum
  // and maximum governor speeds (never below 0 rpm of room).
  auto& lower = s.add<EnabledGroup>("FWRD_CF:SUB_MNLM", q, {FWRD_CF});
  s.add<Subtract>("SUB_MNLM", lower.members, {"CNFG_SETPT.MIN_GOV.A_NAME", "IFACE_OUT_SPEED.SPD_REF.A_NAME"});
  s.add<AMin<2>>("MN", q, {"SUB_MNLM.SUBTRACT", 0.0});
  s.add<AMax<2>>("MN_SEL", q, {"MN_SPD.A_NAME", "MN.A_MIN"});
  s.add<AMax<2>>("MX_MXLM", q, {"SPEED_ATMX.A_NAME", "MX_SPD.A_NAME"});
  auto& upper = s.add<EnabledGroup>("FWRD_CF:SUB_MAX", q, {FWRD_CF});
  s.add<Subtract>("SUB_MAX", upper.members, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", "IFACE_OUT_SPEED.SPD_REF.A_NAME"});
  s.add<AMax<2>>("MX", q, {"SUB_MAX.SUBTRACT", 0.0});
  s.add<AMin<2>>("MN_MAX", q, {"MX_MXLM.A_MAX", "MX.A_MAX"});
  auto& bounds = s.add<EnabledGroup>("FWRD_CF:LIM_DCPL", q, {FWRD_CF});
  s.add<UpperFirstLimiter>("LIM_DCPL", bounds.members, {"DB_RPM.A_DEADBAND", "MN_SEL.A_MAX", "MN_MAX.A_MIN"});

  s.add<Not>("NOT_ACT", q, {"FORWARD_EN.ACTIVE.B_ACTION"});
  q = {RateGroup::R80, 44, 1410};
  s.add<ASw>("SW_LAGEM", q, {"FORWARD_EN.EMERGCY_EN.AND", "LAG_EMER.A_NAME", 0.2});
}

TC_SHEET(FORWARD, "speed") {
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

  declare_FORWARD_160(s);
  declare_FORWARD_80(s);
}

}  // namespace
