// Speed raise/lower sheet: raise and lower commands from the contacts,
// Modbus, the display and the cascade controller; the contact latches with
// their debounce and cancel conditions; the fast-rate flags and the
// speed-control-active flag.
#include <string>

#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* REM_SEL = "REMOTE.REM_SEL_SW.B_SW";
constexpr const char* CASC_EN = "IFACE_OUT_CASC.ENABLED.B_NAME";
constexpr const char* AUX_EN = "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME";
constexpr const char* NOT_STRTD = "START.NOT_STRTD.NOT";
constexpr const char* DSBL_DI = "RMT_LOCAL.DSBL_DI.NOT";
constexpr const char* SEL_CONT = "RMT_LOCAL.SEL_CONT.B_SW";
constexpr const char* DIRECT_ENT = "ENTR_SETPT.DIRECT_ENT.B_ACTION";
constexpr const char* LOAD_ENTRD = "ENTR_LOAD_SP.LOAD_ENTRD_PULSE.B_ACTION";
constexpr const char* H_SER_LWR = "IFACE_IN_SPEED.H_SER_LWR.B_NAME";
constexpr const char* H_SER_RSE = "IFACE_IN_SPEED.H_SER_RSE.B_NAME";

// A contact taken once it has shown its new state in two consecutive passes,
// its inverse, and a two-pass pulse on its closing.
void contact(SheetDecl& s, PassSeq& q, const char* dly, const char* inv, const char* pulse, const char* input) {
  s.add<Delay>(dly, q, {input, 0.08, 0.08});
  s.add<Not>(inv, q, {std::string(dly) + ".DELAY"});
  s.add<OneShot>(pulse, q, {std::string(dly) + ".DELAY", 0.1, 0});
}

TC_SHEET(SPD_R_L, "speed") {
  SheetDecl& in = app.sheet("IFACE_IN_SPEED");

  // _R80_TASK_27, after the speed setpoint's window test and lags, before the
  // start chart's conditions that read RSE_LWR.
  PassSeq q{RateGroup::R80, 27, 40};
  contact(s, q, "DI_LWR_DLY", "N_DI_LWR", "LWR_OS", "BI_MUX.SPD_LWR_CONT.B_NAME");
  in.add<BName>("H_SER_LWR", q, {"IFACE_IN_SPEED.RSE_LWR.OUT_2"});
  in.add<BName>("H_SER_RSE", q, {"IFACE_IN_SPEED.RSE_LWR.OUT_1"});
  auto& nondi_lwr = s.add<Or<4>>("NONDI_LWR", q, {H_SER_LWR, "MOD_BW.BW_CMD.SEL_9"});
  s.constant(nondi_lwr.IN[2], 0);
  s.wire(nondi_lwr.IN[3], "CASC_R_L.LWR_SP.NC");
  auto& l_dis = s.add<Or<11>>("L_LTCH_DIS", q, {"N_DI_LWR.NOT", REM_SEL, CASC_EN, AUX_EN, NOT_STRTD, DSBL_DI,
                                                DIRECT_ENT, "NONDI_LWR.OR", H_SER_RSE});
  s.constant(l_dis.IN[9], 0);
  s.wire(l_dis.IN[10], LOAD_ENTRD);
  // Set only by the contact's own closing pulse: a contact held through a
  // cancel does not resume; it must be released and pressed again.
  s.add<Latch>("LWR_LTCH", q, {"LWR_OS.ONE_SHOT", "L_LTCH_DIS.OR"});
  s.add<And<2>>("SPD_LR", q, {"LWR_LTCH.LATCH", SEL_CONT});
  s.add<Or<2>>("LOWER_REF", q, {"SPD_LR.AND", "NONDI_LWR.OR"});
  s.add<And<2>>("LWR", q, {"LOWER_REF.OR", "SPD_CNTL_ACTIVE.OR"});

  contact(s, q, "DI_RSE_DLY", "N_DI_RSE", "RSE_OS", "BI_MUX.SPD_RAISE_CONT.B_NAME");
  auto& nondi_raz = s.add<Or<5>>("NONDI_RAZ", q, {"MOD_BW.BW_CMD.SEL_10"});
  s.constant(nondi_raz.IN[1], 0);
  s.wire(nondi_raz.IN[2], "UNIT_DEMO1.B_CMDS.LIST_4");
  s.wire(nondi_raz.IN[3], "CASC_R_L.RSE_SP.NC");
  s.wire(nondi_raz.IN[4], H_SER_RSE);
  // A lower held for 0.2 s cancels the raise latch.
  s.add<Delay>("LWR_DLY", q, {"LWR.AND", 0.2, 0});
  s.add<OneShot>("LWR_PLS", q, {"LWR_DLY.DELAY", 0.2, 0});
  auto& r_dis = s.add<Or<12>>("R_LTCH_DIS", q, {"N_DI_RSE.NOT", REM_SEL, CASC_EN, AUX_EN, NOT_STRTD, DSBL_DI,
                                                DIRECT_ENT, "NONDI_RAZ.OR", "LWR_PLS.ONE_SHOT", H_SER_LWR});
  s.constant(r_dis.IN[10], 0);
  s.wire(r_dis.IN[11], LOAD_ENTRD);
  s.add<Latch>("RSE_LTCH", q, {"RSE_OS.ONE_SHOT", "R_LTCH_DIS.OR"});
  s.add<And<2>>("SPD_RAISE", q, {"RSE_LTCH.LATCH", SEL_CONT});
  s.add<Or<2>>("RAISE", q, {"SPD_RAISE.AND", "NONDI_RAZ.OR"});
  s.add<And<2>>("SPD_RSE", q, {"RAISE.OR", "SPD_CNTL_ACTIVE.OR"});
  s.add<Or<2>>("RSE_LWR", q, {"LWR.AND", "SPD_RSE.AND"});
  s.add<And<1>>("SPD_LWR", q, {"LWR.AND"});

  // Fast rates once a raise or lower has been held for the fast-rate delay.
  s.add<Delay>("PNL_MD_RDL", q, {"RAISE.OR", "FST_DLY_TM.A_NAME", 0});
  s.add<Delay>("PNL_MD_LDL", q, {"LWR.AND", "FST_DLY_TM.A_NAME", 0});
  s.add<Or<3>>("FAST", q, {"PNL_MD_RDL.DELAY", "SPDC.Z01_STEP.SFC_STEP", "PNL_MD_LDL.DELAY"});
  s.add<And<3>>("FST_RT_ENB", q, {"BRKR_LOGIC.GEN_OPEN.NOT", "SPD_SETPT.SYNC_NOT.NOT", "FAST.OR"});
  s.add<Or<2>>("OR_LDINI", q, {"FAST.OR", "LOAD.A01_STEP.SFC_STEP"});
  s.add<Not>("NOT_AUX", q, {AUX_EN});
  s.add<Not>("NOT_CASCADE", q, {CASC_EN});
  s.add<Not>("NOT_REMOTE", q, {REM_SEL});
  s.add<And<4>>("S_CTRL_MODE", q,
                {"IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", "NOT_AUX.NOT", "NOT_CASCADE.NOT", "NOT_REMOTE.NOT"});

  // _R10_TASK_10, after the minimum-load hold: speed control active.
  q = {RateGroup::R10, 10, 282};
  s.add<BSw>("SPD_RAT_LIM_MODE", q, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 0, "S_CTRL_MODE.AND"});
  s.add<Or<2>>("SPD_CNTL_ACTIVE", q, {"SPDC.B00_STEP.SFC_STEP", "SPD_RAT_LIM_MODE.B_SW"});

  // _R160_TASK_91, after the speed reference check: the fast-rate delay.
  q = {RateGroup::R160, 91, 310};
  s.add<AName>("FST_DLY_TM", q, {"IFACE_IN_SPEED.SP_FAST_RATE_DLY.A_NAME"});
}

}  // namespace
