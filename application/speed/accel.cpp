// Sheet ACCEL: the held maximum acceleration (reset by the hold reset and at
// power-up, clamped to 0..50000) and the peak acceleration (reset by the
// operator reset).
#include "application/speed/speed_sheets.h"
#include "application/speed/task_order.h"
#include "blocks/arith.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"

using namespace task_order;

void declare_ACCEL(AppDecl& app) {
  SheetDecl& s = app.sheet("ACCEL");
  constexpr const char* ACCEL_PV = "ACCEL_CTRL.ACCEL_PV.A_NAME";

  // 10 ms, first task, after the acceleration filter.
  PassSeq q{RateGroup::R10, R10_CHANNELS, R10_ACCEL_HOLD};
  auto& held = s.block<ZMinus1>("LP_BRKR", RateGroup::R10);
  s.wire(held.IN, "HOLD_RST.A_SW");
  auto& mem = s.block<ZMinus1>("MEM", RateGroup::R10);
  s.wire(mem.IN, "RESET.A_SW");
  auto& hold = s.block<Hss<2>>("ACCEL_HOLD", q);
  s.wire(hold.IN[0], "LP_BRKR.ZMINUS1");
  s.wire(hold.IN[1], ACCEL_PV);
  s.preset(hold.HI_LIM, 50000);
  auto& peak = s.block<AMax<2>>("A_MAX", q);
  s.wire(peak.IN[0], ACCEL_PV);
  s.wire(peak.IN[1], "MEM.ZMINUS1");
  auto& hold_rst = s.block<ASw>("HOLD_RST", q);
  s.wire(hold_rst.CTRL, "RST_HOLD.OR");
  s.wire(hold_rst.NC, "ACCEL_HOLD.HSS_BUS");
  auto& max_rate = s.block<AName>("MAX_RATE", q);
  s.wire(max_rate.IN, "ACCEL_HOLD.HSS_BUS");
  auto& peak_out = s.block<AName>("PEAK", q);
  s.wire(peak_out.IN, "A_MAX.A_MAX");
  auto& reset = s.block<ASw>("RESET", q);
  s.wire(reset.CTRL, "X_RESET.BLINK_RST2.ONE_SHOT");
  s.wire(reset.NC, "A_MAX.A_MAX");

  // 160 ms: hold reset.
  q = {RateGroup::R160, R160_SPEED, R160_HOLD_RESET};
  auto& rst = s.block<Or<3>>("RST_HOLD", q);
  s.wire(rst.IN[0], "IFACE_IN_SPEED.RESET_HOLD.B_NAME");
  s.wire(rst.IN[1], "RESET.PWR_UP_RST.ONE_SHOT");
  s.constant(rst.IN[2], 0);
}
