// Sheet CNFG_SPEED: the configuration of the two speed probes (magnetic
// pickup or proximity probe, wheel teeth, gear ratio, maximum speed,
// failed-speed level, proximity voltage threshold, tags) and the supervision
// built on it:
//  - the open-wire test of a magnetic pickup at standstill, requested by the
//    operator or repeated when the start chart leaves its shutdown step and
//    at each start from standstill; the board's speed-probe process carries it
//    out (it reads SPDn_TYPE.I_SW, WAIT4RSTn.DELAY and SPDn_PROX_V.A_NAME by
//    name) and reports its state and fault in VANTAT92_IO.TSS_0n; a fault
//    alarms, or trips when no healthy probe is left;
//  - zero speed from the tooth state of the wheel below the channel's
//    measurable minimum speed, offered to the relays;
//  - the rotation direction from the phase between the two probes.
//
// Placement:
//   _R10_TASK_1    probe settings, before the speed channels (key 100)
//   _R10_TASK_26   tooth checks, probe use and tags
//   _R40_TASK_7    rotation direction
//   _R40_TASK_10   zero-speed permissive, before the stop check's copies
//   _R80_TASK_19   probe states and the operator's test commands, before the
//                  start chart's shutdown step
//   _R80_TASK_20   the test sequences, after the start chart's ready step
//   _R160_TASK_49  probe-2 use and its configuration list
//   _R160_TASK_69  automatic test flag and the speed floors
#include <string>

#include "application/common/action_q.h"
#include "application/config/config_lists.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/hmi.h"
#include "blocks/inverted_gate.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

std::string tss(int p, const char* pin) { return "VANTAT92_IO.TSS_0" + std::to_string(p) + "." + pin; }

// Settings of probe p handed to the speed channel and the board process.
void probe_settings(SheetDecl& s, PassSeq& q, int p) {
  const std::string d = "SPD" + std::to_string(p);
  s.tunable(s.add<BName>(d + "_PROX", q).IN, false);
  s.add<ISw>(d + "_TYPE", q, {d + "_PROX.B_NAME", 2, 1});
  s.tunable(s.add<IName>(d + "_TEETH", q).IN, 60, 1, 300);
  s.tunable(s.add<AName>(d + "_GEAR", q).IN, 1.0, 0.1, 100);
  s.tunable(s.add<AName>(d + "_MAXSPD", q).IN, 1000, 10, 32000);
  s.tunable(s.add<AName>(d + "_LOW_SP", q).IN, 250, 10, 25000);
  s.tunable(s.add<AName>(d + "_PROX_V", q).IN, 12, 4, 20);
}

// Zero speed of probe p from its tooth state: below the measurable minimum
// speed, no tooth counted for the delay time, or (after a pass without a
// tooth) a tooth counted in every pass for the delay time. Reported for a
// probe that is not a proximity probe (probe 2 only while it is used).
void tooth_check(SheetDecl& s, PassSeq& q, int p) {
  const std::string d = std::to_string(p);
  const std::string slow = tss(p, "MIN_SPEED"), tooth = tss(p, "TOOTH_DET");
  s.add<Not>(p == 1 ? "NOT_SLOW" : "NOT2_SLOW", q, {slow});
  s.add<Not>("VALLEY" + d, q, {tooth});
  s.add<And<2>>("NO_T" + d + "_CHK", q, {"VALLEY" + d + ".NOT", slow});
  s.tunable(s.add<Delay>("TOOTH" + d + "_OFF", q, {"NO_T" + d + "_CHK.AND"}).DLY_TIME, 60, 30, 300);
  s.add<LatchR>("T" + d + "_SLOW", q, {"NO_T" + d + "_CHK.AND", std::string(p == 1 ? "NOT_SLOW" : "NOT2_SLOW") + ".NOT"});
  s.add<And<3>>("T" + d + "_CHK", q, {tooth, slow, "T" + d + "_SLOW.LATCH_R"});
  s.tunable(s.add<Delay>("TOOTH" + d + "_ON", q, {"T" + d + "_CHK.AND"}).DLY_TIME, 60, 30, 300);
  s.add<Or<2>>("NO_MOVE" + d, q, {"TOOTH" + d + "_OFF.DELAY", "TOOTH" + d + "_ON.DELAY"});
  const std::string prox = "SPD" + d + "_PROX.B_NAME";
  if (p == 1)
    s.add<AndInv<0b10, 2>>("ZERO1", q, {"NO_MOVE1.OR", prox});
  else
    s.add<AndInv<0b100, 3>>("ZERO2", q, {"SPD2_USED.B_NAME", "NO_MOVE2.OR", prox});
  s.add<BName>("SPEED_ZERO" + d, q, {"ZERO" + d + ".AND"});
}

// Whether probe p turns (at or above the speed that disables its test).
void probe_turning(SheetDecl& s, PassSeq& q, int p) {
  const std::string d = std::to_string(p);
  auto& dis = s.add<ACompare>("OPNCHK" + d + "_DIS", q, {tss(p, "MONITOR")});
  s.tunable(dis.IN_2, 1.0, 1, 50);
  s.add<Not>("AUTOOWF" + d + "_R", q, {"OPNCHK" + d + "_DIS.A_COMPARE"});
}

// The test sequence of probe p (_R80_TASK_20).
void open_wire_test(SheetDecl& s, PassSeq& q, int p) {
  const std::string d = std::to_string(p);
  const std::string turning = "OPNCHK" + d + "_DIS.A_COMPARE";
  // Automatic request when the chart leaves its shutdown step or starts from standstill.
  if (p == 1) {
    s.add<And<4>>("OWT1_PERM", q, {"SPD1_MPU.B_NAME", "AUTOOWF1_R.NOT", "RESET_OR_START.OR", "OWT_AT_START.B_NAME"});
  } else {
    s.add<And<5>>("OWT2_PERM", q,
                  {"SPD2_MPU.B_NAME", "AUTOOWF2_R.NOT", "RESET_OR_START.OR", "OWT_AT_START.B_NAME", "SPD2_USED.B_NAME"});
  }
  s.add<OneShot>("REPEAT" + d, q, {"OWT" + d + "_PERM.AND", 1.0, 0});
  // End of the board's test: state 3 (done) or 4.
  s.add<Or<2>>("TST" + d + "_RST", q, {"MPU" + d + "_STATUS.OUT_3", "MPU" + d + "_STATUS.OUT_4"});
  s.add<OneShot>("TST" + d + "_OS", q, {"TST" + d + "_RST.OR", 1.0, 0});
  // The request: set by the operator's command, the automatic pulse or the
  // held request; cleared by the end of the test, a proximity probe or a
  // turning probe.
  auto& chk = s.add<BActionN<3, 3>>("OPEN_CHK" + d, q);
  s.tunable(chk.ACT_Q, action_q::kStored, 1, 8);
  s.wire(chk.D_TIME, 1.0);
  s.wire(chk.IN[0], "OPENWIRE" + d + ".OUT_1");
  s.wire(chk.IN[1], "REPEAT" + d + ".ONE_SHOT");
  s.tunable(chk.IN[2], false);
  s.wire(chk.RST[0], "TST" + d + "_OS.ONE_SHOT");
  s.wire(chk.RST[1], "SPD" + d + "_PROX.B_NAME");
  s.wire(chk.RST[2], turning);
  // Fault reset: a 0.5 s pulse on each new request, held while the probe turns.
  s.add<OneShot>("RST" + d + "_OS", q, {"OPEN_CHK" + d + ".B_ACTION", 0.5, 0});
  auto& flt_rst = s.add<Or<3>>("OW" + d + "_FLT_RST", q, {"RST" + d + "_OS.ONE_SHOT"});
  s.tunable(flt_rst.IN[1], false);
  s.wire(flt_rst.IN[2], turning);
  if (p == 1) {
    // With probe 2 configured a fault of probe 1 alarms and only both trip;
    // otherwise a fault of probe 1 trips.
    s.add<BSw>("OWT1_ALM", q, {"CONFIG_B.LIST_1", "SPD1_OWTFLT.B_NAME", 0});
    s.add<BSw>("OWT_TRIP", q, {"CONFIG_B.LIST_1", "BOTH_FAILED.AND", "SPD1_OWTFLT.B_NAME"});
    s.add<OneShot>("OWT_TRIP_OS", q, {"OWT_TRIP.B_SW", 1.0, 0});
  }
  s.add<Or<2>>("RST" + d + "_OR", q, {"RESET.RESET.B_NAME", "RST" + d + "_OS.ONE_SHOT"});
  // The board is asked 1 s after the request latched, once the fault reset is over.
  s.add<Delay>("WAIT4RST" + d, q, {"OPEN_CHK" + d + ".B_ACTION", 1.0, 0});
}

TC_SHEET(CNFG_SPEED, "config_probes") {
  // _R10_TASK_1, before the speed channels.
  PassSeq q{RateGroup::R10, 1, 20};
  probe_settings(s, q, 1);
  probe_settings(s, q, 2);

  // _R10_TASK_26, after the network-C logic and before the ratio limiter's
  // messages: tooth checks, then probe use, tags and the rated-speed multiple.
  q = {RateGroup::R10, 26, 400};
  tooth_check(s, q, 1);
  tooth_check(s, q, 2);
  s.tunable(s.add<Multiply<2>>("RATED_MULT1", q, {"CNFG_SETPT.RATED.A_NAME"}).IN[1], 1.28, 1.02, 1.35);
  s.tunable(s.add<BName>("SPD1_MPU", q).IN, true);
  s.tunable(s.add<BName>("SPD2_MPU", q).IN, true);
  s.text_tunable(s.add<SName>("SPD1_TAG", q).IN, "SPD01 Input Signal");
  s.text_tunable(s.add<SName>("SPD2_TAG", q).IN, "SPD02 Input Signal");

  // _R40_TASK_7, after the shutdown logic's pieces: rotation direction. Both probes must read at least the
  // threshold; a phase at or below TRU_EQ_CCW.IN_1 means backwards unless the
  // user inverts the sense. Backwards for BACKW's time is shown, not alarmed.
  q = {RateGroup::R40, 7, 1000};
  s.tunable(s.add<BName>("ENA_ROT_CHK", q).IN, false);
  s.add<AMin<2>>("NEED_BOTH", q, {"MPU.TSS_01.A_SW", "MPU.SPEED_SW.A_SW"});
  s.tunable(s.add<AName>("SPD_THRES", q).IN, 10, 2, 500);
  s.add<ACompare>("ENA_CHK", q, {"NEED_BOTH.A_MIN", "SPD_THRES.A_NAME"});
  s.tunable(s.add<BName>("USER_INVRT", q).IN, true);
  auto& ccw = s.add<ACompare>("TRU_EQ_CCW", q);
  s.tunable(ccw.IN_1, 150, 0, 360);
  s.wire(ccw.IN_2, tss(1, "PHASE_DIFF"));
  s.add<Not>("NOT", q, {"TRU_EQ_CCW.A_COMPARE"});
  s.add<BSw>("INVRT", q, {"USER_INVRT.B_NAME", "TRU_EQ_CCW.A_COMPARE", "NOT.NOT"});
  s.add<And<4>>("ROT_BACK", q, {"ENA_ROT_CHK.B_NAME", "ENA_CHK.A_COMPARE", "SPD2_USED.B_NAME", "INVRT.B_SW"});
  s.tunable(s.add<Delay>("BACKW", q, {"ROT_BACK.AND"}).DLY_TIME, 10, 1, 60);
  s.add<BName>("WRONG_DIRECT", q, {"BACKW.DELAY"});

  // _R40_TASK_10: zero speed for the relays, enabled by ENA_ZERO_CHK; with
  // probe 2 not used its part is the saved MPU2_ZERO.NC.
  q = {RateGroup::R40, 10, 1500};
  s.tunable(s.add<BName>("ENA_ZERO_CHK", q).IN, false);
  auto& zero2 = s.add<BSw>("MPU2_ZERO", q, {"SPD2_USED.B_NAME", "SPEED_ZERO2.B_NAME"});
  s.tunable(zero2.NC, true);
  s.add<And<3>>("ZERO_SPEED", q, {"ENA_ZERO_CHK.B_NAME", "SPEED_ZERO1.B_NAME", "MPU2_ZERO.B_SW"});

  // _R80_TASK_19, before the start chart's shutdown step (key 100).
  q = {RateGroup::R80, 19, 40};
  probe_turning(s, q, 1);
  probe_turning(s, q, 2);
  s.add<BName>("SPD1_OWTFLT", q, {tss(1, "MPU_OPENW_FAULT")});
  s.add<BName>("SPD2_OWTFLT", q, {tss(2, "MPU_OPENW_FAULT")});
  s.add<And<2>>("BOTH_FAILED", q, {"SPD1_OWTFLT.B_NAME", "SPD2_OWTFLT.B_NAME"});
  s.add<BDecode<4>>("MPU1_STATUS", q, {tss(1, "MPU_OPENW_STATUS")});
  s.add<BDecode<4>>("MPU2_STATUS", q, {tss(2, "MPU_OPENW_STATUS")});
  s.named(s.add<HmiVal<1, 1>>("OPENWIRE1", q).IN[0]);
  s.named(s.add<HmiVal<1, 1>>("OPENWIRE2", q).IN[0]);

  // _R80_TASK_20, after the ready step's transitions of SPDC (keys 100 ...).
  q = {RateGroup::R80, 20, 200};
  s.add<Or<2>>("RESET_OR_START", q, {"SPDC.Z00_STEP.TRAN_1", "SPDC.A00_STEP.TRAN_2"});
  open_wire_test(s, q, 1);
  open_wire_test(s, q, 2);

  // _R160_TASK_49: probe 2 in use, live and through the configuration list.
  q = {RateGroup::R160, 49, 100};
  cfg::tuned<BName>(s, "SPD2_USED", q, {"QT_SPD2_USED", 0, 0, 0, 3});
  static const cfg::Entry rows[] = {{cfg::kComputed}};
  auto& list = cfg::list<VarType::Bool>(s, "CONFIG_B", q, rows);
  s.wire(list.IN[0], "SPD2_USED.B_NAME");

  // _R160_TASK_69: automatic test at start, and each probe's maximum speed / 50.
  q = {RateGroup::R160, 69, 1000};
  cfg::tuned<BName>(s, "OWT_AT_START", q, {"QT_OWT_AT_START", 1, 0, 0, 2});
  s.add<Divide>("SPD1_MINSPD", q, {"SPD1_MAXSPD.A_NAME", 50});
  s.add<Divide>("SPD2_MINSPD", q, {"SPD2_MAXSPD.A_NAME", 50});
}

}  // namespace
