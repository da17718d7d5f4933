// Sheet MOD_SCALE: the numbers Modbus link 1 carries for the control values
// (percentages x 100, setpoints and process values x the Modbus multiplier
// of the input that measures them or in hundredths of a percent of the
// controller's range, delays in hundredths of a minute), the setpoints a
// master writes into holding registers 2, 3, 4, 6 and 7 turned back into
// engineering units, and the re-sample pulses raised when the Modbus
// multiplier of a controller's process value changes.
#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// One controller of the family: the names of its blocks and its sources.
struct Controller {
  const char* scale;      // Modbus multiplier of the process value
  const char* last;       // its unit delay
  const char* chgd;       // compare with the previous pass
  const char* chgd_not;   // changed in this pass
  const char* chg_os;     // scale-change pulse
  const char* dly;        // delay of the second re-sample pulse
  const char* rst;        // first re-sample pulse
  const char* rst2;       // second re-sample pulse
  const char* rst_or;     // either re-sample pulse
  const char* sp_div2;    // SP / 2
  const char* sp_scl;     // SP / 2 - low end / 2
  const char* range;      // 100 / half span
  const char* prct;       // SP in hundredths of a percent of the range
  const char* rng_scl;    // PV / 2
  const char* pv_scl;     // PV / 2 - low end / 2
  const char* vl_prc;     // PV in hundredths of a percent of the range
  const char* setpt_scd;  // SP x scale
  const char* scaled;     // PV x scale
  const char* rmt;        // remote SP x scale
  const char* m1;         // entered Modbus SP x scale
  const char* pid_100;    // PID output x 100
  const char* mod1;       // entered value in engineering units
  const char* scale_src;  // selected multiplier (aux and cascade: their selector's output)
  const char* sp;
  const char* pv;
  const char* pid;
  const char* remote;
  const char* entered;
  const char* min_div2;
  const char* half_span;
  const char* holding;  // MOD.MOD1.AW_V_k of the entered setpoint
};

constexpr Controller kAux{"AUX_SCALE",
                          "LAST_AUX",
                          "AUX_CHGD",
                          "AUXCHGD",
                          "AUX_CHG_OS",
                          "AUX_DLY",
                          "AUX_RST",
                          "AUX_RST2",
                          "AUX_RST_OR",
                          "AUXSP_DIV2",
                          "AUX_SP_SCL",
                          "AUX_RANGE",
                          "AUX_PRCT",
                          "AUX_RNG_SCL",
                          "AUX_PV_SCL",
                          "AUX_VL_PRC",
                          "ASETPT_SCD",
                          "AUX_SCALED",
                          "RMT_AUX_S",
                          "M1_AUX_SCL",
                          "AUX_100",
                          "AUX_MOD1",
                          "AUX_SCALE_MUX.A_MUX_N_1",
                          "IFACE_OUT_AUX.AUX_SP.A_NAME",
                          "AI_MUX.AUX_PV.A_NAME",
                          "IFACE_OUT_AUX.AUX_PID.A_NAME",
                          "IFACE_OUT_AUX.REMOTE_AUX_SP.A_NAME",
                          "AUX_ENTRD.M1_SMP_TUN.SAMP_TUNE",
                          "AUX_CTRL.MINSP_DIV2.DIVIDE",
                          "AUX_CTRL.AUX_MAX.SUBTRACT",
                          "MOD.MOD1.AW_V_3"};
constexpr Controller kCasc{"CASC_SCALE",
                           "LAST_CASC",
                           "CASC_CHGD",
                           "CASCCHGD",
                           "CAS_CHG_OS",
                           "CAS_DLY",
                           "CAS_RST",
                           "CAS_RST2",
                           "CAS_RST_OR",
                           "SP_DIV2",
                           "CAS_SP_SCL",
                           "CASC_RANGE",
                           "CASC_PRCT",
                           "CASC_RNG_SCL",
                           "CAS_PV_SCL",
                           "CAS_VL_PRC",
                           "CSETPT_SCD",
                           "CASC_SCD",
                           "RMT_CASC_S",
                           "M1_CAS_SCL",
                           "CASC_100",
                           "CASC_MOD1",
                           "CASC_SCALE_MUX.A_MUX_N_1",
                           "IFACE_OUT_CASC.CASC_SP.A_NAME",
                           "IFACE_IN_CASC.CASC_IN_NAME.A_NAME",
                           "IFACE_OUT_CASC.CASC_PID.A_NAME",
                           "IFACE_OUT_CASC.REMOTE_CAS_SP.A_NAME",
                           "CASC_ENTRD.M1_SMP_TUN.SAMP_TUNE",
                           "CASC_CTRL.MINSP_DIV2.DIVIDE",
                           "CASC_CTRL.MAX_CASC.SUBTRACT",
                           "MOD.MOD1.AW_V_2"};
constexpr Controller kExt{"EXT_SCALE",
                          "LAST_EXT",
                          "EXT_CHGD",
                          "EXTCHGD",
                          "EXT_CHG_OS",
                          "EXT_DLY",
                          "EXT_RST",
                          "EXT_RST2",
                          "EXT_RST_OR",
                          "EXTSP_DIV2",
                          "EXT_SP_SCL",
                          "EXT_RANGE",
                          "EXT_PRCT",
                          "EXT_RNG_SCL",
                          "EXT_PV_SCL",
                          "EXT_VL_PRC",
                          "EXT_SETPT_SCD",
                          "EXT_SCALED",
                          "RMT_EXT_S",
                          "M1_EXT_SCL",
                          "EXT_100",
                          "EXT_MOD1",
                          "AI_MUX.EXT_ADM_IN_MODX.A_NAME",
                          "IFACE_OUT_EXT.EXT_SP.A_NAME",
                          "AI_MUX.EXT_ADM_IN.A_NAME",
                          "IFACE_OUT_EXT.EXT_PID.A_NAME",
                          "IFACE_OUT_EXT.REMOTE_EXT_SP.A_NAME",
                          "EXT_ENTRD.M1_SMP_TUN.SAMP_TUNE",
                          "EXT_CTRL.MINSP_DIV2.DIVIDE",
                          "EXT_CTRL.EXT_MAX.SUBTRACT",
                          "MOD.MOD1.AW_V_4"};
constexpr Controller kInl{"INL_SCALE",
                          "LAST_INL",
                          "INL_CHGD",
                          "INLCHGD",
                          "INL_CHG_OS",
                          "INL_DLY",
                          "INL_RST",
                          "INL_RST2",
                          "INL_RST_OR",
                          "INLSP_DIV2",
                          "INL_SP_SCL",
                          "INL_RANGE",
                          "INL_PRCT",
                          "INL_RNG_SCL",
                          "INL_PV_SCL",
                          "INL_VL_PRC",
                          "INL_SETPT_SCD",
                          "INL_SCALED",
                          "RMT_INL_S",
                          "M1_INL_SCL",
                          "INL_100",
                          "INL_MOD1",
                          "AI_MUX.INLET_PRES_MODX.A_NAME",
                          "IFACE_OUT_INL.INL_SP.A_NAME",
                          "AI_MUX.INLET_PRES.A_NAME",
                          "IFACE_OUT_INL.INL_PID.A_NAME",
                          "IFACE_OUT_INL.REMOTE_INL_SP.A_NAME",
                          "INL_ENTRD.M1_SMP_TUN.SAMP_TUNE",
                          "INL_CTRL.MINSP_DIV2.DIVIDE",
                          "INL_CTRL.INL_MAX.SUBTRACT",
                          "MOD.MOD1.AW_V_6"};
constexpr Controller kExh{"EXH_SCALE",
                          "LAST_EXH",
                          "EXH_CHGD",
                          "EXHCHGD",
                          "EXH_CHG_OS",
                          "EXH_DLY",
                          "EXH_RST",
                          "EXH_RST2",
                          "EXH_RST_OR",
                          "EXHSP_DIV2",
                          "EXH_SP_SCL",
                          "EXH_RANGE",
                          "EXH_PRCT",
                          "EXH_RNG_SCL",
                          "EXH_PV_SCL",
                          "EXH_VL_PRC",
                          "EXH_SETPT_SCD",
                          "EXH_SCALED",
                          "RMT_EXH_S",
                          "M1_EXH_SCL",
                          "EXH_100",
                          "EXH_MOD1",
                          "AI_MUX.EXHAUST_PRES_MODX.A_NAME",
                          "IFACE_OUT_EXH.EXH_SP.A_NAME",
                          "AI_MUX.EXHAUST_PRES.A_NAME",
                          "IFACE_OUT_EXH.EXH_PID.A_NAME",
                          "IFACE_OUT_EXH.REMOTE_EXH_SP.A_NAME",
                          "EXH_ENTRD.M1_SMP_TUN.SAMP_TUNE",
                          "EXH_CTRL.MINSP_DIV2.DIVIDE",
                          "EXH_CTRL.EXH_MAX.SUBTRACT",
                          "MOD.MOD1.AW_V_7"};

constexpr const Controller* kFamily[] = {&kAux, &kCasc, &kExt, &kInl, &kExh};

std::string out(const char* block, const char* pin) { return std::string(block) + "." + pin; }

// A value x 100 (or another factor) for an input register.
void times(SheetDecl& s, PassSeq& q, const char* name, const char* source, double factor) {
  s.add<Multiply<2>>(name, q, {source, factor});
}

// Scale selector of the auxiliary and cascade controllers: their process
// value comes from one of four inputs; any other selection holds the last.
void scale_selector(SheetDecl& s, PassSeq& q, const char* name, const char* input, const char* first_modx) {
  s.add<AMuxN1<4>>(name, q,
                   {input, first_modx, "AI_MUX.KW_UNIT_LOAD_MODX.A_NAME", "AI_MUX.INLET_PRES_MODX.A_NAME",
                    "AI_MUX.EXHAUST_PRES_MODX.A_NAME"});
}

// The scale, its change in this pass, the change pulse and the two re-sample
// pulses (at the change and when the change pulse has lasted DLY_TIME).
void scale_change(SheetDecl& s, PassSeq& q, const Controller& c) {
  s.add<AName>(c.scale, q, {c.scale_src});
  s.wire(s.block<ZMinus1>(c.last, RateGroup::R160).IN, out(c.scale, "A_NAME"));
  s.add<ACompare>(c.chgd, q, {out(c.scale, "A_NAME"), out(c.last, "ZMINUS1")});
  s.add<Not>(c.chgd_not, q, {out(c.chgd, "A_EQUAL")});
  auto& chg = s.add<OneShot>(c.chg_os, q, {out(c.chgd_not, "NOT")});
  s.tunable(chg.DLY_TIME, 5, 0, 100);
  s.add<OneShot>(c.rst, q, {out(c.chgd_not, "NOT"), 1});
  auto& dly = s.add<Delay>(c.dly, q, {out(c.chg_os, "ONE_SHOT")});
  s.tunable(dly.DLY_TIME, 2.5, 0, 10);
  s.wire(dly.NEG_DTIME, 0);
  s.add<OneShot>(c.rst2, q, {out(c.dly, "DELAY"), 1});
  s.add<Or<2>>(c.rst_or, q, {out(c.rst, "ONE_SHOT"), out(c.rst2, "ONE_SHOT")});
}

// Register values of one controller: SP and PV in hundredths of a percent of
// the range, and SP, PV, remote and entered setpoints x the scale.
void register_values(SheetDecl& s, PassSeq& q, const Controller& c) {
  const std::string scale = out(c.scale, "A_NAME");
  times(s, q, c.sp_div2, c.sp, 0.5);
  s.add<Subtract>(c.sp_scl, q, {out(c.sp_div2, "MULTIPLY"), c.min_div2});
  s.add<Divide>(c.range, q, {100, c.half_span});
  // (100 x range) x the offset, the product the percentage is defined by.
  s.add<Multiply<3>>(c.prct, q, {100, out(c.range, "DIVIDE"), out(c.sp_scl, "SUBTRACT")});
  times(s, q, c.rng_scl, c.pv, 0.5);
  s.add<Subtract>(c.pv_scl, q, {out(c.rng_scl, "MULTIPLY"), c.min_div2});
  s.add<Multiply<3>>(c.vl_prc, q, {100, out(c.range, "DIVIDE"), out(c.pv_scl, "SUBTRACT")});
  s.add<Multiply<2>>(c.setpt_scd, q, {c.sp, scale});
  s.add<Multiply<2>>(c.scaled, q, {c.pv, scale});
  s.add<Multiply<2>>(c.rmt, q, {c.remote, scale});
  s.add<Multiply<2>>(c.m1, q, {c.entered, scale});
  times(s, q, c.pid_100, c.pid, 100);
}

// A delay in seconds as hundredths of a minute.
constexpr double kSecToCentiMin = 1.66667;

TC_SHEET(MOD_SCALE, "links") {
  // _R160_TASK_94: scale selection, scale-change pulses and the entered
  // setpoints in engineering units (the holding registers were decoded by
  // the map earlier in the pass).
  PassSeq q{RateGroup::R160, 94, 100};
  scale_selector(s, q, "AUX_SCALE_MUX", "CNFG_AUX.INPUT.I_NAME", "AI_MUX.AUX_IN_MODX.A_NAME");
  scale_selector(s, q, "CASC_SCALE_MUX", "CNFG_CASC.INPUT.I_NAME", "AI_MUX.CASC_IN_MODX.A_NAME");
  for (const Controller* c : kFamily) scale_change(s, q, *c);
  for (const Controller* c : kFamily) s.add<Divide>(c->mod1, q, {c->holding, out(c->scale, "A_NAME")});

  // _R160_TASK_125, first: the values the input registers carry.
  q = {RateGroup::R160, 125, 100};
  for (const Controller* c : kFamily) register_values(s, q, *c);
  constexpr const char* MAX_GOV = "IFACE_IN_SPEED.MAX_GOV.A_NAME";
  s.add<Divide>("SPEED", q, {"MPU.TURB_SPD.A_NAME", MAX_GOV});
  times(s, q, "SPD_PRCT", "SPEED.DIVIDE", 10000);
  s.add<Divide>("SETPT", q, {"SPD_CTRL.SPD_SETPT.A_NAME", MAX_GOV});
  times(s, q, "SETPT_PRCT", "SETPT.DIVIDE", 10000);
  times(s, q, "DROOP_100", "DROOP.DROOP_PV_SW.A_SW", 100);
  times(s, q, "SPD_100", "IFACE_OUT_SPEED.SPD_PID_LSS.A_NAME", 100);
  times(s, q, "LO_DLY_X", "IFACE_OUT_START.LO_DLY_SEC.A_NAME", kSecToCentiMin);
  times(s, q, "HI_DLY_X", "IFACE_OUT_START.HI_DLY_SEC.A_NAME", kSecToCentiMin);
  times(s, q, "HH_DLY_X", "IFACE_OUT_START.HH_DLY_SEC.A_NAME", kSecToCentiMin);
  // The remaining idle times only while the idle timers run; else held.
  auto& timers = s.add<EnabledGroup>("IDL_TMRS", q, {"TIMER.ENABLED.NAND"});
  s.add<Multiply<2>>("RT_LO_IDLX", timers.members, {"IFACE_OUT_SPEED.A02_TMR.A_NAME", kSecToCentiMin});
  s.add<Multiply<2>>("RT_HI_IDLX", timers.members, {"IFACE_OUT_SPEED.A04_TMR.A_NAME", kSecToCentiMin});
  s.add<Multiply<2>>("RT_HH_IDLX", timers.members, {"IFACE_OUT_SPEED.A06_TMR.A_NAME", kSecToCentiMin});
  s.add<AName>("FSP_SCALE_NAME", q, {"AI_MUX.INLET_PRES_MODX.A_NAME"});
  // The inlet pressure only while an inlet pressure input is in use; else held.
  auto& inlet = s.add<EnabledGroup>("FSP_USED", q, {"AI_MUX.INLET_PRESS_USED.B_NAME"});
  s.add<Multiply<2>>("FSP_SCALED", inlet.members, {"AI_MUX.INLET_PRES_MODX.A_NAME", "AI_MUX.INLET_PRES.A_NAME"});
  s.add<AName>("LD_SHR_S_NAME", q, {"AI_MUX.SYNC_LD_SHARE_MODX.A_NAME"});
  s.add<Multiply<2>>("LD_SHR_SD", q, {"AI_MUX.SYNC_LD_SHARE_MODX.A_NAME", "LOAD_SHARE.SCALING.MULTIPLY"});
  s.add<AName>("KW_SCALE_NAME", q, {"AI_MUX.KW_UNIT_LOAD_MODX.A_NAME"});
  s.add<Multiply<2>>("KW_SCALED", q, {"AI_MUX.KW_UNIT_LOAD_MODX.A_NAME", "AI_MUX.KW_PV.A_NAME"});
  times(s, q, "LSS_100", "IFACE_OUT_VLV.LSS_OUT.A_NAME", 100);
  times(s, q, "ACT1_HSS", "HP_DRIVER.HP_MAX.A_MIN", 100);
  times(s, q, "ACT2_HSS", "HP2_DRIVER.V1B_MAX.A_MIN", 100);
  times(s, q, "EXT_DMD_100", "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", 100);
  times(s, q, "S_FDBK_100", "IFACE_OUT_RATIO.S_FDBK_XFER.A_NAME", 100);
  times(s, q, "P_FDBK_100", "IFACE_OUT_RATIO.P_FDBK.A_NAME", 100);
  times(s, q, "RAT_LIM_HP_100", "IFACE_OUT_RATIO.HP_DMD.A_NAME", 100);
  times(s, q, "RAT_LIM_LP_100", "IFACE_OUT_RATIO.LP_DMD.A_NAME", 100);
  times(s, q, "S_TERM_100", "IFACE_OUT_RATIO.S_TERM.A_NAME", 100);
  times(s, q, "P_TERM_100", "IFACE_OUT_RATIO.P_TERM.A_NAME", 100);
  times(s, q, "EXH_TERM_100", "IFACE_OUT_RATIO.EXH_TERM.A_NAME", 100);
  times(s, q, "INL_TERM_100", "IFACE_OUT_RATIO.INL_TERM.A_NAME", 100);
  s.add<AName>("IH_SCALE_NAME", q, {"AI_MUX.IH_A_PRES_MODX.A_NAME"});
  s.add<AName>("IHB_SCALE_NAME", q, {"AI_MUX.IH_B_PRES_MODX.A_NAME"});
  s.add<Multiply<2>>("IHA_SCALED", q, {"AI_MUX.IH_A_PRES_MODX.A_NAME", "AI_MUX.IH_ACT1_FDBK.A_NAME"});
  s.add<Multiply<2>>("IHB_SCALED", q, {"AI_MUX.IH_B_PRES_MODX.A_NAME", "AI_MUX.IH_ACT2_FDBK.A_NAME"});
  times(s, q, "R_FDBK_100", "IFACE_IN_EXH.FEEDBACK.A_NAME", 100);
  times(s, q, "LP", "LP_DRIVER.LP.A_LIMITER", 100);

  // _R80_TASK_53: the valve values of the 80 ms group.
  q = {RateGroup::R80, 53, 100};
  times(s, q, "VLV_100", "HP_LIMTER.HP_RAMP.RAMP", 100);
  times(s, q, "V2LV_100", "IFACE_OUT_VLV.LP_LMT.A_NAME", 100);
}

}  // namespace
