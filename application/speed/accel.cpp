// Sheet ACCEL: the held maximum acceleration (reset by the hold reset and at
// power-up, clamped to 0..50000) and the peak acceleration (reset by the
// operator reset).
#include "blocks/arith.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(ACCEL, "speed") {
  constexpr const char* ACCEL_PV = "ACCEL_CTRL.ACCEL_PV.A_NAME";

  // _R10_TASK_1: right after the filtered acceleration it holds.
  PassSeq q = PassSeq::after(RateGroup::R10, "ACCEL_CTRL.ACCEL_PV");
  auto& held = s.block<ZMinus1>("LP_BRKR", RateGroup::R10);
  s.wire(held.IN, "HOLD_RST.A_SW");
  auto& mem = s.block<ZMinus1>("MEM", RateGroup::R10);
  s.wire(mem.IN, "RESET.A_SW");
  s.add<Hss<2>>("ACCEL_HOLD", q, {"LP_BRKR.ZMINUS1", ACCEL_PV, 50000});
  s.add<AMax<2>>("A_MAX", q, {ACCEL_PV, "MEM.ZMINUS1"});
  s.add<ASw>("HOLD_RST", q, {"RST_HOLD.OR", 0, "ACCEL_HOLD.HSS_BUS"});
  s.add<AName>("MAX_RATE", q, {"ACCEL_HOLD.HSS_BUS"});
  s.add<AName>("PEAK", q, {"A_MAX.A_MAX"});
  s.add<ASw>("RESET", q, {"X_RESET.BLINK_RST2.ONE_SHOT", 0, "A_MAX.A_MAX"});

  // _R160_TASK_2, first: hold reset.
  q = {RateGroup::R160, 2, 100};
  auto& rst = s.add<Or<3>>("RST_HOLD", q, {"IFACE_IN_SPEED.RESET_HOLD.B_NAME", "RESET.PWR_UP_RST.ONE_SHOT"});
  s.constant(rst.IN[2], 0);
}
