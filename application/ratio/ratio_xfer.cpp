// RATIO_XFER: the transfer of the valves into and out of ratio control. A
// ramp moves from 0 (off the ratio limiter) to 1 (fully on it) while the
// transfer enable latch holds, at the rate of the configured transfer time,
// and back to 0 when any reset condition stands; a shutdown or a load-
// rejection forcing takes it to 0 in one pass. The latch is set once ratio
// control is enabled and the LP driver has been seen in its raise/lower
// control state for a delay; it is reset when the point has fallen off the map
// with speed control lost, or, on extraction-and-admission turbines, while the
// HP driver sat at its high limit off ratio control (and 10 s after). An off-
// line enable above a speed threshold can also raise the ramp. The ramp's
// state is published as OFF_RATIO, ON_RATIO and TRANSFERING.
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr int kLatch = 2;  // action qualifier: set/reset latch, reset wins
constexpr const char* ANY_SD = "SHUTDOWNS.ANY_SD.B_NAME";
constexpr const char* LD_REJ = "LOAD_REJECT.FORCE.LATCH_R";

TC_SHEET(RATIO_XFER, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_RATIO");

  // _R10_TASK_7: the transfer request, delayed once the LP driver is in its
  // raise/lower control state.
  PassSeq q{RateGroup::R10, 7, 2000};
  s.add<And<2>>("RATIO_REQ", q, {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND", "LP_RL_CNTRL_Z.ZMINUS1_B"});
  auto& lp_dly = s.add<ASw>("LP_CNTL_DLY", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME"});
  s.tunable(lp_dly.NO, 0, 0, 60);
  s.tunable(lp_dly.NC, 0.16, 0.16, 60);
  s.add<Delay>("LP_LIM_ON_DLY", q, {"RATIO_REQ.AND", "LP_CNTL_DLY.A_SW", 0});

  // _R10_TASK_8, before the process controllers: the aborts, the transfer
  // enable latch, the ramp and the on-ratio flag.
  q = {RateGroup::R10, 8, 250};
  s.add<And<2>>("HP_HI_LIM_NOT_RATIO", q,
                {"HP_DRIVER.HP_HI_LIM_Z.ZMINUS1_B", "RATIO_XFER_P_LIM_2_Z.ZMINUS1_B"});
  auto& hi_dly = s.add<Delay>("OFF_HP_HI_LIM_DLY", q, {"HP_HI_LIM_NOT_RATIO.AND", 0});
  s.tunable(hi_dly.NEG_DTIME, 10, 0, 180);
  s.add<BSw>("EA_LIM_PERM", q, {"IFACE_OUT_RATIO.ADMISS_EXTRACT.B_NAME", "OFF_HP_HI_LIM_DLY.DELAY", 0});
  auto& on_map = s.add<ACompare>("P_FDBK_ON_MAP", q, {"RATIO_LIM2_P_FDBK_Z.ZMINUS1"});
  s.tunable(on_map.IN_2, 0, -1, 0);
  auto& rst = s.add<Or<3>>("RST", q, {"P_FDBK_ON_MAP.A_COMPARE", "RATIO_ENBL.NOT_ENBLED.NOT"});
  s.constant(rst.IN[2], 0);
  s.add<LatchR>("OFF_MAP", q, {"RATIO_ENBL.LOST_SPD_DLY_Z.ZMINUS1_B", "RST.OR"});
  auto& en = s.add<BActionN<2, 9>>("RATIO_EN", q,
                                   {kLatch, 0, "LP_LIM_ON_DLY.DELAY", "NSD_ABORT.AND", "RATIO_OFF.NOT", ANY_SD, LD_REJ,
                                    "IFACE_OUT_START.CSD_ENABLED.B_NAME", "IFACE_IN_VLV.NO_STEAM_MAP.NOT", 0,
                                    "EA_LIM_PERM.B_SW", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", "OFF_MAP.LATCH_R"});
  s.constant(en.RST[5], 0);
  s.add<Or<2>>("RATIO_EN_OR", q, {"RATIO_EN.B_ACTION", "OFFLINE_ENA.B_ACTION"});
  s.add<Or<2>>("FAST_DIS", q, {ANY_SD, LD_REJ});
  // Target 1 while enabled, else 0; the configured rate, or at once on a trip.
  auto& ramp = s.add<Ramp<2, 1>>("RATIO_XFER", q,
                                 {"INST_XFER.A_SW", "FAST_DIS.OR", 9999999, "RATIO_EN_OR.OR", 1, 1, 0});
  (void)ramp;
  s.add<Not>("ON_RATIO", q, {"RATIO_XFER.P_LIM_2"});
  out.add<BName>("ON_RATIO", q, {"RATIO_XFER.ON_RATIO.NOT"});

  // _R10_TASK_14, with the limiter's terms: the ramp as the HP driver blends
  // by it, five passes late while the auxiliary PID is in control.
  q = {RateGroup::R10, 14, 190};
  s.add<And<2>>("AUX_IN_CNTL", q, {"CNFG_AUX.USE_AUX.B_NAME", "IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME"});
  s.add<ASw>("RATIO_XFER_SW", q, {"AUX_IN_CNTL.AND", "RATIO_XFER_Z5.ZMINUS1", "HP_DRIVER.RATIO_XFER_Z.ZMINUS1"});

  // _R10_TASK_26: transferring while the ramp is between 0 and 1.
  q = {RateGroup::R10, 26, 580};
  s.add<Not>("XFER_NOT_COMPLETE", q, {"RATIO_XFER.P_LIM_1"});
  s.add<And<2>>("TRANSFERING", q, {"XFER_NOT_COMPLETE.NOT", "ON_RATIO.NOT"});
  out.add<BName>("TRANSFERING", q, {"RATIO_XFER.TRANSFERING.AND"});

  // _R10_TASK_27, with the data-log copies: the transfer enable, and its
  // delayed copy.
  q = {RateGroup::R10, 27, 205};
  out.add<BName>("RATIO_EN", q, {"RATIO_XFER.RATIO_EN.B_ACTION"});
  auto& en_dly = s.add<Delay>("RATIO_EN_DELAY", q, {"RATIO_EN.B_ACTION"});
  s.tunable(en_dly.DLY_TIME, 0.02, 0, 1);
  s.tunable(en_dly.NEG_DTIME, 0.02, 0, 1);

  // End of the 10 ms pass: the previous-pass copies, and the ramp of one to
  // five passes ago.
  auto zb = [&s](const char* name, const char* source) { s.wire(s.block<ZMinus1B>(name, RateGroup::R10).IN, source); };
  auto zr = [&s](const char* name, const char* source) { s.wire(s.block<ZMinus1>(name, RateGroup::R10).IN, source); };
  zb("RATIO_XFER_P_LIM_2_Z", "RATIO_XFER.P_LIM_2");
  zr("RATIO_LIM2_P_FDBK_Z", "RATIO_LIM.RATIO_LIM2.P_FDBK");
  zb("LP_RL_CNTRL_Z", "IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME");
  zr("RATIO_XFER_Z", "RATIO_XFER.RAMP");
  zr("RATIO_XFER_Z2", "RATIO_XFER_Z.ZMINUS1");
  zr("RATIO_XFER_Z3", "RATIO_XFER_Z2.ZMINUS1");
  zr("RATIO_XFER_Z4", "RATIO_XFER_Z3.ZMINUS1");
  zr("RATIO_XFER_Z5", "RATIO_XFER_Z4.ZMINUS1");

  // _R80_TASK_5, after the ratio enable latch: ratio limiter not enabled, and
  // the abort pulse when a controlled shutdown ends during a transfer.
  q = {RateGroup::R80, 5, 2110};
  s.add<Not>("RATIO_OFF", q, {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND"});
  auto& nsd = s.add<OneShot>("NOT_NSD_DELAY", q, {"RATIO_ENBL.NOT_NSD.NOT"});
  s.tunable(nsd.DLY_TIME, 0.32, 0, 1);
  s.wire(nsd.RST, 0);
  s.add<And<3>>("NSD_ABORT", q,
                {"RATIO_ENBL.PLS_ON.B_ACTION", "IFACE_OUT_RATIO.TRANSFERING.B_NAME", "NOT_NSD_DELAY.ONE_SHOT"});

  // _R160_TASK_93: the transfer rate, and the off-line transfer enable.
  q = {RateGroup::R160, 93, 200};
  s.add<Divide>("RATIO_XFER_RATE", q, {1, "IFACE_IN_VLV.RATIO_XFER_TIME.A_NAME"});
  s.add<ASw>("INST_XFER", q, {"IFACE_IN_VLV.USE_INST_XFER.B_NAME", 1e38, "RATIO_XFER_RATE.DIVIDE"});
  auto& use = s.add<BName>("USE_OFFLINE", q);
  s.constant(use.IN, 0);
  s.add<Not>("ALLOW_OFFL", q, {"USE_OFFLINE.B_NAME"});
  s.add<ACompare>("K3_GT_1", q, {"IFACE_OUT_RATIO.K3_SEL.A_NAME", 1});
  // Speed threshold, held between idle 1 and the maximum governor speed.
  auto& thr = s.add<SampledTune>("SPD_RATLIM", q);
  s.tunable(thr.TUNE, 3500, -2, 100000);
  s.wire(thr.ENBL_ENTER, 1);
  s.wire(thr.LO_LIM, "IFACE_IN_SPEED.IDLE_1.A_NAME");
  s.wire(thr.HI_LIM, "IFACE_IN_SPEED.MAX_GOV.A_NAME");
  s.add<ACompare>("SPD_THRES", q, {"SPDC.SPEED_REF.RAMP", "SPD_RATLIM.SAMP_TUNE"});
  auto& off = s.add<BActionN<1, 4>>("OFFLINE_ENA", q,
                                     {kLatch, 0, "SPD_THRES.A_COMPARE", ANY_SD, "ALLOW_OFFL.NOT", "K3_GT_1.A_COMPARE", 1});
  s.constant(off.RST[3], 1);
}

}  // namespace
