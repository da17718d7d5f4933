// Sheet RESET: the operator reset pulse RESET.B_NAME (1 s) from any of its
// sources, cut while a trip has just latched; the power-up reset; the
// automatic reset once every external trip input is healthy again; and the
// trip-header signals.
#include "application/common/settings.h"
#include "blocks/charts.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// Pulse on the rising edge of `source` (qualifier 5), suppressed while a reset
// input is 1.
BAction& edge_source(SheetDecl& s, const char* name, PassSeq& q, const char* source) {
  return s.add<BAction>(name, q, {5, 0.0, source, 0, 0, 0});
}

TC_SHEET(RESET, "sequencing") {
  // _R80_TASK_1, in the order of its pieces: the reset contact ...
  PassSeq q{RateGroup::R80, 1, 400};
  auto& debug = s.add<OneShot>("DEBUG_RST", q, {0, 1.0, 0});
  s.tunable(debug.TRIGGER, false);
  s.add<OneShot>("RESET_DI", q, {"BI_MUX.RESET_CONT.B_NAME", 1.0, 0});
  s.add<And<2>>("RMT_LCL_RS", q, {"RESET_DI.ONE_SHOT", "RMT_LOCAL.SEL_CONT.B_SW"});
  // ... the keypad's reset key, after the keypad is read ...
  q = {RateGroup::R80, 1, 600};
  auto& keypad = edge_source(s, "RST_KEYPAD", q, "VANTAT92_IO.KEYPAD_T92.RESET");
  s.tunable(keypad.RST_1, false);
  // ... the Modbus reset command, after the coil list ...
  q = {RateGroup::R80, 1, 800};
  auto& m1 = edge_source(s, "RST_M1", q, "MOD_BW.BW_CMD.SEL_5");
  s.wire(m1.RST_1, "MOD_LNK_STAT.ALL_LNK_FAIL.B_NAME");
  s.tunable(m1.RST_2, false);
  // ... and the synchronizer link's automatic reset, after its pulse.
  q = {RateGroup::R80, 1, 910};
  auto& opc = edge_source(s, "RST_OPC", q, "IFACE_TRAX2.AUTORST_COMMERR.ONE_SHOT");
  s.tunable(opc.RST_1, false);
  s.tunable(opc.RST_2, false);

  // End of _R80_TASK_1: the demonstration reset, the power-up reset, the
  // common reset pulse, the automatic reset and the trip header.
  q = {RateGroup::R80, 1, 2000};
  auto& demo = edge_source(s, "RST_DEMO", q, "UNIT_DEMO1.DEMO_RESET.ONE_SHOT");
  s.tunable(demo.RST_2, false);
  auto& pwr_dly = s.add<Delay>("PWR_UP_DLY", q, {1});
  s.tunable(pwr_dly.DLY_TIME, 0.0, 0.0, 10.0);
  auto& pwr_rst = s.add<OneShot>("PWR_UP_RST", q, {"PWR_UP_DLY.DELAY"});
  s.tunable(pwr_rst.DLY_TIME, 2.0, 0.0, 5.0);
  s.add<Or<9>>("RST_OR", q,
               {"DEBUG_RST.ONE_SHOT", "RMT_LCL_RS.AND", "RST_Z.ZMINUS1_B", "RST_KEYPAD.B_ACTION", "RST_M1.B_ACTION",
                "RST_OPC.B_ACTION", "RST_DEMO.B_ACTION", "PWR_UP_RST.ONE_SHOT", "AT_RST.B_NAME"});
  // A trip that has just latched cuts the pulse and spends it: a reset held
  // through that second gives no pulse until it has returned to 0.
  s.add<OneShot>("RST", q, {"RST_OR.OR", 1.0, "SHUTDOWNS.SD_SHOOT.ONE_SHOT"});
  s.add<Not>("PWR_UP_N", q, {"PWR_UP_RST.ONE_SHOT"});
  s.add<BName>("RESET", q, {"RST.ONE_SHOT"});
  s.add<And<12>>("AUTO_RESET", q,
                 {"BI_MUX.EXT_TRIP_2.B_NAME", "BI_MUX.EXT_TRIP_3.B_NAME", "CNFG_BI.BI_01_VANTA.BI_VANTA",
                  "SHUTDOWNS.RELY_NOT.NOT", "SHUTDOWNS.RST_CLRTRP.B_NAME", "BI_MUX.EXT_TRIP_4.B_NAME",
                  "BI_MUX.EXT_TRIP_5.B_NAME", "BI_MUX.EXT_TRIP_6.B_NAME", "BI_MUX.EXT_TRIP_7.B_NAME",
                  "BI_MUX.EXT_TRIP_8.B_NAME", "BI_MUX.EXT_TRIP_9.B_NAME", "BI_MUX.EXT_TRIP_10.B_NAME"});
  s.add<Not>("RST_NOT", q, {"RST.ONE_SHOT"});
  s.add<OneShot>("RST_TRP_CI", q, {"AUTO_RESET.AND", 1.0, 0});
  auto& rst_z = s.block<ZDelay<VarType::Bool>>("RST_Z", RateGroup::R80);
  s.wire(rst_z.IN, "RST_TRP_CI.ONE_SHOT");
  s.add<Delay>("TRP_HDR_DY", q, {"RST.ONE_SHOT", 0.5, 0.0});
  s.add<Or<3>>("RUN_TRIP", q,
               {"TRP_HDR_DY.DELAY", "IFACE_IN_START.START_KEY.B_NAME", "SHUTDOWNS.SD_PLS.ONE_SHOT"});
  s.add<And<3>>("TRIP_HDR", q, {"RUN_TRIP.OR", "SHUTDOWNS.ANY.LATCH_AE", "PWR_UP_N.NOT"});
  s.add<BName>("TS_RESET", q, {"RESET.B_NAME"});

  // _R160_TASK_11: the reset setting of the 160 ms group.
  q = {RateGroup::R160, 11, 100};
  settings::boolean(s, q, "AT_RST", false);
}

}  // namespace
