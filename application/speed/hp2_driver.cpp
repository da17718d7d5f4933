// HP2 valve driver sheet: the second valve of a split-range HP pair. Every
// 10 ms, right after the HP path, it opens from the offset point of the
// compensated HP demand with the split-valve gain, then action, stroking,
// linearisation and the -25..100 % output clamp; while HP2 is not configured
// the offset and gain steps and the output keep their last values. The gain,
// its inverse and the action settings are made at 160 ms.
#include "application/speed/adjust_points.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/driver_blocks.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(HP2_DRIVER, "speed") {
  SheetDecl& out = app.sheet("IFACE_OUT_VLV");
  SheetDecl& in_vlv = app.sheet("IFACE_IN_VLV");
  SheetDecl& act = app.sheet("CNFG_ACT").instance("ACT_01");
  constexpr const char* HP2_USED = "IFACE_IN_VLV.HP2_USED.B_NAME";

  // _R10_TASK_15, after the HP path.
  PassSeq q{RateGroup::R10, 15, 500};
  auto& v1b = s.add<EnabledGroup>("HP2_USED:V1B", q, {HP2_USED});
  s.add<Subtract>("V1B", v1b.members, {"HP_DRIVER.HP_P_COMP.MULTIPLY", "V1B_OFFSET.SUBTRACT"});
  s.add<AMax<2>>("V1B_MIN", q, {"V1B.SUBTRACT", 0});
  auto& dmd = s.add<EnabledGroup>("HP2_USED:V1B_DMD", q, {HP2_USED});
  s.add<Multiply<2>>("V1B_DMD", dmd.members, {"V1B_MIN.A_MAX", "GAIN.DIVIDE"});
  s.add<AMin<2>>("V1B_MAX", q, {"V1B_DMD.MULTIPLY", 100});
  s.add<PropEn>("FORWRD_REV", q, {"V1B_MAX.A_MIN", "REV_SP.A_SW", "REV_GAIN.A_SW", HP2_USED});
  declare_linearized_output(s, q, "STRK_DRVR2.ENBL_STRK2.AND", "ACT_MUX.FRC_SEL.OUT_3", "ACT2ADJUST", "HP2_ACT");
  auto& used = s.add<EnabledGroup>("OR_USED:HP2", q, {"OR_USED.OR"});
  s.add<ALimiter>("HP2", used.members, {"HP2_ACT.A_NAME", -25, 100});
  out.add<AName>("HP2_DMD", q, {"HP2_DRIVER.HP2.A_LIMITER"});
  act.add<AName>("HP2_DMD", q, {"HP2_DRIVER.HP2.A_LIMITER"});
  out.add<Or<2>>("HP_HP2_LIN_ALM", q, {"HP_DRIVER.LINEARIZE.LIMIT_ALM", "HP2_DRIVER.LINEARIZE.LIMIT_ALM"});

  // _R160_TASK_89, last: split-valve gain, its inverse and the offset point,
  // then the action settings.
  q = {RateGroup::R160, 89, 900};
  s.add<Not>("NO_HP2", q, {"CNFG_DRIVER.HP2_USED.B_NAME"});
  s.add<ASw>("SET_OFFSET", q, {"NO_HP2.NOT", 0, "CNFG_DRIVER.HP2_OFFSET.A_NAME"});
  s.add<Add<2>>("OFFSET", q, {100, "SET_OFFSET.A_SW"});
  s.add<Divide>("GAIN", q, {"OFFSET.ADD", 100});
  in_vlv.add<BName>("HP2_USED", q, {"CNFG_DRIVER.HP2_USED.B_NAME"});
  auto& inv = s.add<EnabledGroup>("HP2_USED:OFF_CALC", q, {HP2_USED});
  s.add<Divide>("OFF_CALC", inv.members, {100, "GAIN.DIVIDE"});
  s.add<Subtract>("V1B_OFFSET", inv.members, {100, "OFF_CALC.DIVIDE"});
  s.add<Or<1>>("OR_USED", q, {HP2_USED});
  s.add<BName>("REV_ACTING", q, {"IFACE_IN_VLV.INVERT_HP_DMD.B_NAME"});
  s.add<ASw>("REV_GAIN", q, {"REV_ACTING.B_NAME", 1, -1});
  s.add<ASw>("REV_SP", q, {"REV_ACTING.B_NAME", 100, 0});
}
