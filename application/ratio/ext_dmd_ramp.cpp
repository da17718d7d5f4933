// EXT_DMD_RAMP: the manual extraction/admission demand P, a ramp to the first
// of seven targets at the first of seven rates. While the PID controls, the
// ramp tracks the PID's output (limited to the demand range) at an unbounded
// rate in the PID's own 10 ms pass; while the ratio limiter runs a mode that
// does not use P, it tracks the limiter's P feedback. Otherwise the operator
// moves it: raise, lower, an entered value or the remote demand. A shutdown
// drives it to 0; the power-up pulse, the ready-to-start step and the loss of
// ratio control send it to its lower or initial value. In the fully decoupled
// operation with the PID in control it follows 100 minus the PID's raw
// output. Also the rate settings, preset at power-up unless held.
#include "application/common/rates.h"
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

constexpr const char* CTRL_EN = "CNFG_EXT_DMD.DMD_CTRL_EN.B_NAME";
constexpr const char* USED = "CNFG_EXT_DMD.USE_EXT_DMD.B_NAME";
constexpr const char* MIN_SP = "CNFG_EXT_DMD.MIN_DMD_SETPT.A_NAME";
constexpr const char* MAX_SP = "CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME";
constexpr const char* DMD_RATE = "CNFG_EXT_DMD.DMD_RATE.A_NAME";
constexpr const char* ADM_TURB = "IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME";
constexpr const char* ON_RATIO = "IFACE_OUT_RATIO.ON_RATIO.B_NAME";
constexpr const char* OFF_RATIO = "IFACE_OUT_RATIO.OFF_RATIO.B_NAME";
constexpr const char* REMOTE_ACTIVE = "IFACE_OUT_EXT_DMD.RMT_DMD_ACTIVE.B_NAME";
constexpr float kStepRate = 32500;  // percent per second: a jump
constexpr float kTrackRate = 1e38f;

std::string in(const char* pin) { return std::string("IFACE_IN_EXT_DMD.") + pin; }

TC_SHEET(EXT_DMD_RAMP, "ratio") {
  const std::string pwr_up = in("PWR_UP_RST.B_NAME");

  // _R80_TASK_22, first: the off-ratio reset sources.
  PassSeq q{RateGroup::R80, 22, 100};
  s.add<BSw>("OFF_RATIO_B_SW", q, {"IFACE_OUT_VLV.NO_ADM_MAP.B_NAME", 0, OFF_RATIO});
  s.add<BSw>("ADM_INI_OFF_RATIO", q, {ADM_TURB, "OFF_RATIO_B_SW.B_SW", 0});

  // _R80_TASK_22, after raise and lower: the reset after ratio control was
  // lost, the ready-to-start and power-up resets and the lower/initial target.
  q = {RateGroup::R80, 22, 400};
  s.add<Or<6>>("CLR_RST", q,
               {"EXT_DMD_ENTRD.GOTO_M1_SP.LATCH_R", "EXT_DMD_ENTRD.H_SER_LAT.LATCH_R", "EXT_DMD_R_L.EXT_BOTH.OR",
                "DEMAND.P_LIM_5", ON_RATIO, "SHUTDOWNS.ANY_SD.B_NAME"});
  s.add<BSw>("USE_EXT_MN", q, {CTRL_EN, 0, pwr_up});
  s.add<OneShot>("P_RST_OS", q, {OFF_RATIO, 0.16, 0});
  s.add<Latch>("P_RESETTING", q, {"P_RST_OS.ONE_SHOT", "CLR_RST.OR"});
  s.add<Not>("P_RESETTING_NOT", q, {"P_RESETTING.LATCH"});
  s.add<Or<2>>("INST_RST", q, {"SPDC.A00_STEP.SFC_STEP", pwr_up});
  s.add<Or<3>>("INITIALZ", q, {"ADM_INI_OFF_RATIO.B_SW", "INST_RST.OR", "P_RESETTING.LATCH"});
  s.add<BSw>("P_RESETTING_B_SW", q, {ADM_TURB, "INITIALZ.OR", "P_RESETTING.LATCH"});
  s.add<ASw>("MIN_DMD_SETPT_A_SW", q, {"P_RESETTING_B_SW.B_SW", "INIT_SP.A_SW", MIN_SP});
  s.add<ASw>("EXT_MIN_SW", q, {"USE_EXT_MN.B_SW", "CNFG_EXT_DMD.SP_INI.A_NAME", "MIN_DMD_SETPT_A_SW.A_SW"});
  auto& inst = s.add<Delay>("INST_RST_DLY", q, {"INST_RST.OR"});
  s.tunable(inst.DLY_TIME, 0.5, 0, 5);
  s.wire(inst.NEG_DTIME, 0);
  s.add<OneShot>("INST_RST_OS", q, {"INST_RST_DLY.DELAY", 0.16, 0});
  s.add<Or<2>>("LWR_OR_INIT", q, {"INITIALZ.OR", "EXT_DMD_R_L.AND_LOWER.AND"});
  auto& pwr = s.add<Or<2>>("PWR_UP_RST_OR", q, {pwr_up});
  s.constant(pwr.IN[1], 0);

  // _R160_TASK_90, after the enable's display flags: the entered target flag
  // and the rates.
  q = {RateGroup::R160, 90, 300};
  auto& enter = s.add<Or<3>>("ENTER_SP", q, {"EXT_DMD_ENTRD.GOTO_M1_SP.LATCH_R"});
  s.constant(enter.IN[1], 0);
  s.wire(enter.IN[2], "EXT_DMD_ENTRD.H_SER_LAT.LATCH_R");
  s.add<BSw>("H_EXT_SET", q, {in("HOLD_CHANGES.B_NAME"), 0, pwr_up});
  rates::operator_rate(s, q, "ENTR_RATE", "QT_ENTRD_RATE", 2.5, 1000, "H_EXT_SET.B_SW", DMD_RATE);
  s.add<Or<2>>("FAST", q, {"EXT_DMD_R_L.DI_EXT_LDL.DELAY", "EXT_DMD_R_L.PNL_MD_RDL.DELAY"});
  auto& fast = s.add<Multiply<2>>("FAST_RATE", q);
  s.tunable(fast.IN[0], 3, 0.099, 5);
  s.wire(fast.IN[1], DMD_RATE);
  rates::operator_rate(s, q, "FST_RATE", "QT_FAST_RATE", 10, 5000, "H_EXT_SET.B_SW", "FAST_RATE.MULTIPLY");
  s.add<BSw>("H_R_EXT_S", q, {in("HOLD_CHANGES_RMT.B_NAME"), 0, pwr_up});
  rates::operator_rate(s, q, "N_MTCH_RMT", "QT_RMT_N_MTCHD_RATE", 2.5, 1000, "H_R_EXT_S.B_SW", DMD_RATE);
  auto& init = s.add<ASw>("INIT_SP", q, {ADM_TURB, "K_VALS.EA_0_ADJ.SAMP_TUNE"});
  s.tunable(init.NC, 0, 0, 100);
  s.add<AName>("RMT_RATE", q, {"CNFG_EXT_DMD.RMT_P_MAX_RATE.A_NAME"});
  s.add<AName>("TRACK_RATE", q, {kTrackRate});

  // _R10_TASK_9, ahead of the extraction/admission PID: when the ramp tracks.
  q = {RateGroup::R10, 9, 600};
  auto& off = s.add<Delay>("DMD_NOT_ACTIVE_Z", q, {"EXT_DMD_ACTIVE.DMD_NOT_ACTIVE.NOT"});
  s.tunable(off.DLY_TIME, 0.01, 0, 1);
  s.wire(off.NEG_DTIME, 0);
  s.add<Or<2>>("EXT_PID_CNTL_OR", q, {"EXT_ACTIVE.EXT_EN_N_FLD.AND", "RATIO_LIM.ALT_MODE_ACT_Z.ZMINUS1_B"});
  s.add<And<2>>("TRACK", q, {"DMD_NOT_ACTIVE_Z.DELAY", "EXT_PID_CNTL_OR.OR"});
  s.wire(s.block<ZMinus1B>("ON_RATIO_Z", RateGroup::R10).IN, ON_RATIO);
  s.add<BSw>("ON_RATIO_B_SW", q, {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 1, "ON_RATIO_Z.ZMINUS1_B"});
  s.add<And<4>>("RMP_TRACK", q,
                {"TRACK.AND", in("EXT_ADM_NO_FLT.NOT"), "EXT_DMD_ACTIVE.NOT_F_DECUP.NOT", "ON_RATIO_B_SW.B_SW"});
  s.add<And<2>>("ALT_MODE_NOT_EXT", q, {"RATIO_LIM.ALT_MODE_ACT_Z.ZMINUS1_B", "RATIO_MODE.EXT_CTRL_MODE_NOT.NOT"});
  s.add<Or<2>>("RMP_TRACK_OR", q, {"RMP_TRACK.AND", "ALT_MODE_NOT_EXT.AND"});

  // _R10_TASK_9, right after the PID's output and its copies: the tracking
  // value of this pass and the ramp.
  q = {RateGroup::R10, 9, 5000};
  s.add<ASw>("TRK_VALUE", q, {"ALT_MODE_NOT_EXT.AND", "IFACE_OUT_RATIO.P_FDBK_Z.ZMINUS1", "EXT_CTRL.EXT_MINLIM.A_MAX"});
  // The tracking value within the configured demand range, the upper limit
  // tested first: with a minimum set above the maximum, a value above the
  // maximum gives the maximum and any other the minimum.
  s.add<UpperFirstLimiter>("DRP_LMTR", q, {"TRK_VALUE.A_SW", MIN_SP, MAX_SP});
  s.add<And<2>>("FULL_NO_PDMD", q, {"EXT_DMD_ACTIVE.DSBL_ENTER.AND", "EXT_DMD_ACTIVE.FULL_DECUP_ON.AND"});
  s.add<Or<3>>("TRK_MODE_OR_INIT", q, {"FULL_NO_PDMD.AND", "RMP_TRACK_OR.OR", "INST_RST_OS.ONE_SHOT"});
  auto& r = s.add<Ramp<7, 6>>("DEMAND", q);
  s.wire(r.DFLT_RATE, DMD_RATE);
  rates::ramp_rates(s, r,
                    {{"PWR_UP_RST_OR.OR", kStepRate},
                     {"TRK_MODE_OR_INIT.OR", "TRACK_RATE.A_NAME"},
                     {"ENTER_SP.OR", "ENTR_RATE.SAMP_TUNE"},
                     {"RMT_EXT_DMD_EN.N_MTCH_RTE.LATCH", "N_MTCH_RMT.SAMP_TUNE"},
                     {REMOTE_ACTIVE, "RMT_RATE.A_NAME"},
                     {"FAST.OR", "FST_RATE.SAMP_TUNE"}});
  rates::ramp_targets(s, r,
                      {{in("ANY_SD.B_NAME"), 0},
                       {"RMP_TRACK_OR.OR", "DRP_LMTR.A_LIMITER"},
                       {REMOTE_ACTIVE, "REMOTE_EXT_DMD.RMT_EXT_D.A_DEADBAND"},
                       {"ENTER_SP.OR", "EXT_DMD_ENTRD.ENTRD_MUX.A_MUX_HSS"},
                       {"LWR_OR_INIT.OR", "EXT_MIN_SW.A_SW"},
                       {"EXT_DMD_R_L.AND_RAISE.AND", MAX_SP},
                       {"EXT_DMD_ACTIVE.FULL_DECUP_ON.AND", in("PID_INV.A_NAME")}});
  // Not used: the demand reads 0 and keeps its memory.
  s.wire(r.ENBL, USED);
  app.sheet("IFACE_OUT_EXT_DMD").add<AName>("DMD_SP", q, {"EXT_DMD_RAMP.DEMAND.RAMP"});
  s.wire(s.block<ZMinus1>("SETPT_Z", RateGroup::R10).IN, "DEMAND.RAMP");
}

}  // namespace
