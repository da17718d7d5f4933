// Sheet ALM_LOGIC: the alarm conditions that no other sheet provides: the
// input-fault terms (a failed analog input alarms only while it is in use and
// its alarm is enabled), the position-error alarms of the HP, HP2 and LP
// valves, the maintenance alarm at multiples of the service interval, the
// limiter-in-control and map-limit alarms, the tripped and breaker-opened
// terms and the actuator readout faults.
//
// Placement: the 10 ms terms in _R10_TASK_20 after the trip state's negation
// and the actuator-alarm suppression; the 40 ms input-fault terms at the start
// of _R40_TASK_2, before the alarm latches that read them; the 80 ms terms in
// _R80_TASK_1 after the acceleration limiter's overrides; the 160 ms pieces in
// _R160_TASK_11 after the service-only reset.
#include <string>

#include "application/common/settings.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/alarm_latch.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using seq_signals::RESET_PULSE;

// An input-fault term of the 40 ms group: fault and used flag of the named
// analog-input signals, enabled by its own tunable IN_2 (default 1) unless the
// row names a configuration flag as its enable.
struct FaultTerm {
  const char* term;
  const char* fault;
  const char* enable;  // nullptr: the term's own tunable IN_2
  const char* used;
};

constexpr FaultTerm kFaultTerms[] = {
    {"REMSPDSP_FLT", "AI_MUX.RMT_SPD_FLT.B_NAME", nullptr, "AI_MUX.RMT_SPD_USED.B_NAME"},
    {"SYNC_FLT", "AI_MUX.SYNC_FLT.B_NAME", nullptr, "CNFG_CHECK.USE_SYNC.B_NAME"},
    {"SYNCLS_FLT", "AI_MUX.SYNC_LS_FLT.B_NAME", nullptr, "CNFG_CHECK.USE_LD_SHR.B_NAME"},
    {"KW_FLT", "AI_MUX.KWLOAD_PV_FLT.B_NAME", nullptr, "CNFG_CHECK.KW1_SIG_USED.B_NAME"},
    {"CASC_FLT", "AI_MUX.CASC_IN_FLT.B_NAME", "IFACE_IN_CASC.USE_CASC.B_NAME", "AI_MUX.CASC_USED.B_NAME"},
    {"REMCASCSP_FLT", "AI_MUX.RMT_CASC_FLT.B_NAME", nullptr, "AI_MUX.RMT_CASC_USED.B_NAME"},
    {"AUX1_FLT", "AI_MUX.AUX1_IN_FLT.B_NAME", "IFACE_IN_AUX.USE_AUX.B_NAME", "AI_MUX.AUX1_USED.B_NAME"},
    {"REMAUX1SP_FLT", "AI_MUX.RMT_AUX1_FLT.B_NAME", nullptr, "AI_MUX.RMT_AUX1_USED.B_NAME"},
    {"SP11_FLT", "AI_MUX.SPARE11_FLT.B_NAME", nullptr, "AI_MUX.SPARE11_USED.B_NAME"},
    {"INLETPR_FLT", "AI_MUX.SIM_INL_FLT_SW.B_SW", nullptr, "AI_MUX.INLET_PRESS_USED.B_NAME"},
    {"IH_A_FLT", "AI_MUX.IH_A_FLT.B_NAME", nullptr, "AI_MUX.IH_ACT1_USED.B_NAME"},
    {"IH_B_FLT", "AI_MUX.IH_B_FLT.B_NAME", nullptr, "AI_MUX.IH_ACT2_USED.B_NAME"},
    {"FFIN_FLT", "AI_MUX.SPD_FF_FLT.B_NAME", nullptr, "AI_MUX.SPD_FF_USED.B_NAME"},
    {"REMDROOP_FLT", "AI_MUX.RMT_DROOP_FLT.B_NAME", nullptr, "AI_MUX.RMT_DROOP_USED.B_NAME"},
    {"REMMWSP_FLT", "AI_MUX.RMT_KW_FLT.B_NAME", nullptr, "AI_MUX.RMT_KW_USED.B_NAME"},
    {"EXHAUSTPR_FLT", "AI_MUX.SIM_EXH_FLT_SW.B_SW", nullptr, "AI_MUX.EXH_PRESS_USED.B_NAME"},
    {"HCSTART_FLT", "AI_MUX.SPARE19.B_NAME", nullptr, "AI_MUX.HC_START_USED.B_NAME"},
    {"HP_FDBK_FLT", "AI_MUX.HP_RDBK_FLT.B_NAME", nullptr, "AI_MUX.HP_FDBK_USED.B_NAME"},
    {"HP2_FDBK_FLT", "AI_MUX.HP2_RDBK_FLT.B_NAME", nullptr, "AI_MUX.HP2_FDBK_USED.B_NAME"},
    {"ISO_PID_PV_FLT", "AI_MUX.ISO_PID_PV_FLT.B_NAME", "IFACE_IN_ISOL.ISO_USED.B_NAME",
     "AI_MUX.ISO_PID_PV_USED.B_NAME"},
    {"ISO_PID_SP_FLT", "AI_MUX.ISO_PID_SP_FLT.B_NAME", nullptr, "AI_MUX.ISO_RMT_SP_USED.B_NAME"},
    {"SIG_MON_1_FLT", "AI_MUX.SIG_MON_1_FLT.B_NAME", nullptr, "AI_MUX.SIG_MON_1_USED.B_NAME"},
    {"SIG_MON_2_FLT", "AI_MUX.SIG_MON_2_FLT.B_NAME", nullptr, "AI_MUX.SIG_MON_2_USED.B_NAME"},
    {"SIG_MON_3_FLT", "AI_MUX.SIG_MON_3_FLT.B_NAME", nullptr, "AI_MUX.SIG_MON_3_USED.B_NAME"},
    {"EXT_ADMIN_IN_FLT", "AI_MUX.SIM_EXT_FLT_SW.B_SW", nullptr, "AI_MUX.EXT_ADM_IN_USED.B_NAME"},
    {"RMT_EXTR_ADM_SP_FLT", "AI_MUX.RMT_EXT_ADM_SP_FLT.B_NAME", nullptr, "AI_MUX.RMT_EXT_ADM_SP_USED.B_NAME"},
    {"KW_AIBKUP_FLT", "AI_MUX.KW_LOAD_FLT.B_NAME", "CONF_CHECK.TRAX2_AI_BKUP.B_NAME", "AI_MUX.KW_LOAD_USED.B_NAME"},
    {"RMT_MAN_P_DMD_FLT", "AI_MUX.RMT_MAN_P_DMD_FLT.B_NAME", nullptr, "AI_MUX.RMT_MAN_P_DMD_USED.B_NAME"},
    {"RMT_EXH_PRES_SP_FLT", "AI_MUX.RMT_EXH_PRES_SP_FLT.B_NAME", nullptr, "AI_MUX.RMT_EXH_PRES_SP_USED.B_NAME"},
    {"RMT_INL_PRES_SP_FLT", "AI_MUX.RMT_INL_PRES_SP_FLT.B_NAME", nullptr, "AI_MUX.RMT_INL_PRES_SP_USED.B_NAME"},
    {"LP_FDBK_FLT", "AI_MUX.LP_FDBK_FLT.B_NAME", nullptr, "AI_MUX.LP_FDBK_USED.B_NAME"},
    {"SP10_FLT", "AI_MUX.SPARE10_IN_FLT.B_NAME", nullptr, "AI_MUX.SPARE10_USED.B_NAME"},
};

// The position-error alarm of one valve: the error check against the
// threshold, its OR, and the delayed latch, held off while the feedback input
// has failed.
struct PosErr {
  const char* prefix;  // HP, HP2, LP
  const char* check;   // the compare block's name
  const char* demand;
  const char* feedback;
  const char* feedback_fault;
};

constexpr PosErr kPosErrs[] = {
    {"HP", "HP_CHK", "IFACE_OUT_VLV.HP_DMD.A_NAME", "AI_MUX.HP_FDBK.A_NAME", "AI_MUX.HP_RDBK_FLT.B_NAME"},
    {"HP2", "HP2_ERR", "IFACE_OUT_VLV.HP2_DMD.A_NAME", "AI_MUX.HP2_FDBK.A_NAME", "AI_MUX.HP2_RDBK_FLT.B_NAME"},
    {"LP", "LP_ERR", "IFACE_OUT_VLV.LP_DMD.A_NAME", "AI_MUX.LP_FDBK.A_NAME", "AI_MUX.LP_FDBK_FLT.B_NAME"},
};

TC_SHEET(ALM_LOGIC, "sequencing") {
  // _R10_TASK_20, after the actuator-alarm suppression: the readout faults of
  // the two actuator outputs, the high-limit flag of the valve select, and the
  // speed probe 2 term.
  PassSeq q{RateGroup::R10, 20, 600};
  s.add<And<2>>("ACT_01_RO_FLT", q, {"CNFG_ACT.ACT_01_FLT_ANY.OR", "CNFG_ACT.ACT_01.RO_RDBK_FLT_EN.B_NAME"});
  s.add<And<2>>("ACT_02_RO_FLT", q, {"CNFG_ACT.ACT_02_FLT_ANY.OR", "CNFG_ACT.ACT_02.RO_RDBK_FLT_EN.B_NAME"});
  s.add<Not>("ACT_LSS_HI_LIM_NOT", q, {"HP_DRIVER.S_LSS.HI_LIM_I"});
  s.add<And<2>>("SS2_FLT", q, {"MPU_OVRD.SS2_FLD.B_SW", "CNFG_CHECK.USE_MPU2.B_NAME"});

  // _R40_TASK_2, first: the input-fault terms.
  q = {RateGroup::R40, 2, 100};
  for (const FaultTerm& t : kFaultTerms) {
    if (t.enable) {
      s.add<And<3>>(t.term, q, {t.fault, t.enable, t.used});
    } else {
      auto& term = s.add<And<3>>(t.term, q, {t.fault, 1, t.used});
      s.tunable(term.IN[1], true);
    }
  }

  // _R80_TASK_1, after the acceleration limiter's overrides: the map-limit
  // term (ratio control on for 5 s and at the map's limit), the tripped term
  // and the breaker-opened pulses one pass late.
  q = {RateGroup::R80, 1, 300};
  s.add<Delay>("ON_RATLIM_DLY", q, {"IFACE_OUT_RATIO.ON_RATIO.B_NAME", 5.0, 0.0});
  auto& maplim = s.add<And<3>>("MAPLIM_ALM", q, {0, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", "ON_RATLIM_DLY.DELAY"});
  s.tunable(maplim.IN[0], false);
  s.add<And<2>>("TRIP_ALM", q, {"ALARMS.S1.B_NAME", "SHUTDOWNS.ANY_SD.B_NAME"});
  s.wire(s.block<ZMinus1B>("ZALARM19", RateGroup::R80).IN, "BRKR_LOGIC.TIE_OP_PLS.AND");
  s.wire(s.block<ZMinus1B>("ZALARM20", RateGroup::R80).IN, "BRKR_LOGIC.GEN_OP_PLS.AND");

  // _R160_TASK_11, after the service-only reset: position errors, the
  // maintenance alarm and the limiter-in-control alarm.
  q = {RateGroup::R160, 11, 1100};
  settings::real(s, q, "HPDIFF_AMT", 5.0, 0.5, 100.0);
  settings::real(s, q, "DIFF_DLY", 5.0, 1.0, 20.0);
  for (const PosErr& v : kPosErrs) {
    const std::string p = v.prefix;
    settings::boolean(s, q, "ENA_" + p + "_DIFF", false);
    s.add<RaiseLower>(v.check, q, {"ENA_" + p + "_DIFF.B_NAME", v.demand, v.feedback, "HPDIFF_AMT.A_NAME", 100.0});
    s.add<Or<2>>(p + "_DIFF", q, {std::string(v.check) + ".RAISE_VAL", std::string(v.check) + ".LOWER_VAL"});
    s.add<AlarmLatch<ALARM_INHIBIT | ALARM_DELAY>>(
        p + "_POS_ERR", q, {p + "_DIFF.OR", v.feedback_fault, RESET_PULSE, "DIFF_DLY.A_NAME"});
  }

  // Maintenance: the run hours reaching 1 to 5 times the service interval
  // each give a trigger; the latch is cleared only by the service-only reset.
  auto& interval = s.add<IName>("SERV_INTERVAL", q);
  s.tunable(interval.IN, 15000, 10, 100000);
  for (int k = 2; k <= 5; ++k) s.add<IMultiply<2>>("LVL" + std::to_string(k), q, {"SERV_INTERVAL.I_NAME", k});
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    const std::string level = k == 1 ? std::string("SERV_INTERVAL.I_NAME") : "LVL" + n + ".I_MULTIPLY";
    s.add<ICompare>("ALM_LVL" + n, q, {"COND_MON.RIHOURS.OUT_1", level});
    s.add<OneShot>("ALM_LVL" + n + "_OS", q, {"ALM_LVL" + n + ".EQ", 1.0, 0});
  }
  s.add<Or<5>>("ALM_TRIGS", q,
               {"ALM_LVL1_OS.ONE_SHOT", "ALM_LVL2_OS.ONE_SHOT", "ALM_LVL3_OS.ONE_SHOT", "ALM_LVL4_OS.ONE_SHOT",
                "ALM_LVL5_OS.ONE_SHOT"});
  settings::boolean(s, q, "ENA_MAINT_ALM", false);
  s.add<Not>("DISABL", q, {"ENA_MAINT_ALM.B_NAME"});
  s.add<AlarmLatch<ALARM_OVRD>>("LVL1_ALM", q,
                                {"ALM_TRIGS.OR", "DISABL.NOT", "QT_ALM_LOGIC.SERVONLY_RSET.OUT_1"});
  s.add<BName>("MAINT_ALARM1", q, {"LVL1_ALM.B_ALARM"});

  // Limiter in control: the valve limiter's message while running, outside a
  // controlled stop, with the valve select not at its high limit.
  auto& lim = s.add<And<5>>("VLV_LIM_ALM", q,
                            {"CONT_MESS.HP_VLV_LIM_MESS.AND", "SHUTDOWNS.NOT_SD.NOT", "SD_LOGIC.CTRL_SD_NT.NOT",
                             "ACT_LSS_HI_LIM_NOT.NOT", 0});
  s.tunable(lim.IN[4], false);
  s.add<BName>("ON_LIMITER", q, {"VLV_LIM_ALM.AND"});
}

}  // namespace
