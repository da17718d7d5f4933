// LPLM: the LP valve limiter's chart, one step per mode of the limiter: off,
// manual stroke, the automatic start stroke, the automatic enable stroke,
// normal shutdown and a failed extraction/admission process value. The
// ready-to-start step or a start opens the limiter automatically; the enable
// stroke follows the entry into ratio control (or the fully decoupled
// operation of an admission turbine); a command, a go-to, reaching the end of
// a stroke or ratio control hands it to manual; the extraction controller or
// demand switched off opens it again off the map; a failed process value
// opens or closes it; a shutdown turns it off. Beside the chart the timing of
// ratio control, the switch-off pulse and the terms its conditions read.
#include <string>
#include <vector>

#include "application/common/action_q.h"
#include "application/common/chart.h"
#include "application/ratio/valve_limiter_chart.h"
#include "blocks/action_n.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace valve_limiter_chart;

constexpr const char* NO_ADM_MAP = "IFACE_OUT_VLV.NO_ADM_MAP.B_NAME";
constexpr const char* ANY_ADM_MAP_USED = "IFACE_OUT_VLV.ANY_ADM_MAP_USED.AND";
constexpr const char* RATIO_LIM_ACTIVE = "IFACE_IN_VLV.RATIO_LIM_ACTIVE.B_NAME";
constexpr const char* PV_FLT = "IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME";
constexpr const char* PV_FLD_MAN_P = "IFACE_IN_EXT.PV_FLD_MAN_P.B_NAME";

TC_SHEET(LPLM, "ratio") {
  // _R10_TASK_33, first: the ratio-control-on flag held after ratio control
  // ends (shorter during a load rejection), and mode 0 enabled for a while.
  PassSeq q{RateGroup::R10, 33, 100};
  auto& rj = s.add<ASw>("LOAD_REJECT_DELAY", q, {"LOAD_REJECT.FORCE.LATCH_R"});
  s.tunable(rj.NO, 0, 0, 1);
  s.tunable(rj.NC, 0.5, 0, 1);
  auto& mode0 = s.add<Delay>("MODE_0_ENABLED", q, {vlv("MODE_0_ENABLED")});
  s.tunable(mode0.DLY_TIME, 0.5, 0, 1);
  s.wire(mode0.NEG_DTIME, 0);
  s.add<Delay>("ON_RATIO_DLY", q, {"IFACE_OUT_RATIO.ON_RATIO.B_NAME", 0, "LOAD_REJECT_DELAY.A_SW"});

  // _R20_TASK_17, after the shutdown list's reset: the process value is good.
  q = {RateGroup::R20, 17, 1000};
  s.add<Not>("EXT_ADM_PV_FLT_NOT", q, {PV_FLT});

  // _R80_TASK_28, after the LP limiter's ramp: the pulses and terms that the
  // chart's conditions read.
  q = {RateGroup::R80, 28, 300};
  s.add<OneShot>("DIS_ADM_FULLD", q, {"ENBL_RATIO_NOT.NOT", 0.32, 0});
  s.add<Or<2>>("EXT_OFF", q, {"EXT_ENBL.OR_DISABLE.OR", "EXT_DMD_ENBL.OR_DISABLE.OR"});
  s.add<OneShot>("EXT_OFF_OS", q, {"EXT_OFF.OR", 0.48, 0});
  s.add<OneShot>("P_RST_OS", q, {"EXT_DMD_RAMP.P_RESETTING_NOT.NOT", 0.48, 0});
  // True for 0.48 s from either pulse; only a clear re-arms it.
  auto& off = s.add<BActionN<2, 3>>("EXT_OFF_B_ACTION", q,
                                    {action_q::kStoredLimited, 0.48, "EXT_OFF_OS.ONE_SHOT", "P_RST_OS.ONE_SHOT"});
  s.wire(off.RST[0], "ON_RATIO_DLY.DELAY");
  s.wire(off.RST[1], "IFACE_OUT_EXT.EXT_ENABLED.B_NAME");
  s.wire(off.RST[2], "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME");
  s.add<BSw>("LP_RAMP_P_LIM_SW", q, {ANY_ADM_MAP_USED, "LP_LIMTER.LP_RAMP.P_LIM_3", "LP_LIMTER.LP_RAMP.P_LIM_1"});
  s.add<OneShot>("ON_RATIO", q, {"RATIO_ENBL.ENBL_RATIO.AND", 0.32, 0});
  s.add<And<3>>("RATIO_LIM_ACTIVE_CMD", q, {RATIO_LIM_ACTIVE, "ON_RATIO.ONE_SHOT", "MODE_0_ENABLED.DELAY"});
  s.add<BSw>("RATIO_LIM_ACT_CMD", q, {NO_ADM_MAP, "DIS_ADM_FULLD.ONE_SHOT", "RATIO_LIM_ACTIVE_CMD.AND"});
  s.add<Not>("RATIO_LIM_OFF", q, {RATIO_LIM_ACTIVE});
  s.add<And<2>>("RATIO_LIM_OFF_AND", q, {"RATIO_LIM_OFF.NOT", "IFACE_OUT_VLV.ADM_MAP_USED.NOT"});

  // _R80_TASK_43, after the load-sharing pulses: ratio control not enabled.
  q = {RateGroup::R80, 43, 200};
  s.add<Not>("ENBL_RATIO_NOT", q, {"RATIO_ENBL.ENBL_RATIO.AND"});

  // _R160_TASK_106, first: the admission turbine in the fully decoupled
  // operation starts without the automatic start stroke.
  q = {RateGroup::R160, 106, 100};
  s.add<And<2>>("LP_LIM_0_AT_RST", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME"});

  // _R160_TASK_106, after the limiter's flags: the conditions, then the steps.
  q = {RateGroup::R160, 106, 500};
  s.add<Or<2>>("R_L", q, {"LP_LIMTER.CLS_LMTR.OR", "LP_LIMTER.OPN_LMTR.OR"});
  s.add<Or<2>>("R_L_OR", q, {"R_L.OR", "LP_LIMTER.H_SER_OK.ONE_SHOT"});
  chart::condition(s, "A00_C2", q, {"SPDC.A00_STEP.SFC_STEP"}, {"LP_LIM_0_AT_RST.AND", 0}, {action_q::kPulse});
  chart::condition(s, "A00_C3", q, {"R_L_OR.OR"});
  chart::condition(s, "A00_C4", q, {"SPDC.A00_STEP.SFC_STEP"},
                   {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", "IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT"},
                   {action_q::kLimited, 0.48});
  s.add<Delay>("DLY", q, {"A00_STEP.SFC_STEP", 0, 2.0});
  chart::condition(s, "A01_C3", q, {STRT_SEQ_RST}, {"DLY.DELAY", NO_ADM_MAP, 0}, {action_q::kPulse});
  chart::condition(
      s, "A01_C4", q, {"START.V1_STRT.ONE_SHOT"},
      {vlv("STRT_SEQ_CMPL"), vlv("STRT_SEQ_OVSPD"), vlv("STRT_SEQ_OVSPD_RST"), vlv("STRT_SEQ_RUN_BK"),
       "START.SEMI_AUTO.AND", "START.MAN_START.B_NAME", "A02_STEP.SFC_STEP", "SPD_REF.CP_DEV.A_COMPARE", NO_ADM_MAP});
  chart::condition(s, "A01_C5", q, {"RATIO_LIM_ACT_CMD.B_SW"},
                   {"R_L.OR", "CNFG_EXTRACT.NO_AUTO_ENBL.AND", ANY_ADM_MAP_USED, 0});
  chart::condition(
      s, "A01_C6", q, {"EXT_OFF_B_ACTION.B_ACTION"},
      {RATIO_LIM_ACTIVE, "R_L.OR", "EXT_ENBL.LP_AUTO_ABORT.ONE_SHOT", "IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME"});
  for (const char* c : {"A01_C7", "A02_C6", "A02B_C6"})
    chart::condition(s, c, q, {PV_FLT}, {PV_FLD_MAN_P}, {action_q::kPulse});
  for (const char* c : {"A02_C3", "A02B_C3", "A04_C3"})
    chart::condition(s, c, q, {"R_L.OR", "LP_LIMTER.H_SER_OK.ONE_SHOT"}, {"A01_STEP.SFC_STEP"});
  s.wire(s.block<ZMinus1B>("ZATMAX", RateGroup::R160).IN, "IFACE_OUT_VLV.LP_LMT_AT_MAX.B_NAME");
  chart::condition(s, "A02_C4", q, {"ZATMAX.ZMINUS1_B"}, {0});
  chart::condition(s, "A02_C5", q, {RATIO_LIM_ACTIVE}, {0});
  chart::condition(s, "A02B_C4", q, {"LP_RAMP_P_LIM_SW.B_SW", 0}, {"A00_C4.B_ACTION", 0});
  chart::condition(s, "A02B_C5", q, {"RATIO_LIM_OFF_AND.AND"}, {0});
  valve_limiter_chart::shutdown_conditions(s, q);
  chart::condition(s, "A04_C4", q, {"EXT_ADM_PV_FLT_NOT.NOT"}, {PV_FLD_MAN_P}, {action_q::kPulse});

  const auto b = chart::action;
  chart::step(s, "A00_STEP", q, {b("A00_C2"), b("A00_C3"), b("A00_C4")}, {"A02_STEP", "A01_STEP", "A02B_STEP"}, true);
  chart::step(s, "A01_STEP", q, {ANY_SD, NSD, b("A01_C3"), b("A01_C4"), b("A01_C5"), b("A01_C6"), b("A01_C7")},
              {"A00_STEP", "A03_STEP", "A02_STEP", "A02_STEP", "A02B_STEP", "A02_STEP", "A04_STEP"});
  chart::step(s, "A02_STEP", q, {ANY_SD, NSD, b("A02_C3"), b("A02_C4"), b("A02_C5"), b("A02_C6")},
              {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP", "A01_STEP", "A04_STEP"});
  chart::step(s, "A02B_STEP", q, {ANY_SD, NSD, b("A02B_C3"), b("A02B_C4"), b("A02B_C5"), b("A02B_C6")},
              {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP", "A01_STEP", "A04_STEP"});
  chart::step(s, "A03_STEP", q, {ANY_SD, b("A03_C3"), b("A03_C4")}, {"A00_STEP", "A01_STEP", "A01_STEP"});
  chart::step(s, "A04_STEP", q, {ANY_SD, NSD, b("A04_C3"), b("A04_C4")},
              {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP"});
}

}  // namespace
