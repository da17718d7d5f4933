// CASC_ENBL: enabling the cascade controller. Enable commands (the enable
// contact, counted on a generator set with breaker-enable control only while
// both breakers are closed; the service tool, the remote cascade enable and
// Modbus) set a reset-dominant enabled latch that any disable condition
// clears; its pulse disables the competing modes. A breaker opening while
// enabled raises an alarm. The inhibit list tells why the cascade cannot
// take control, re-evaluated every pass while its reset stands.
#include "application/aux_control/controller_pins.h"
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace casc_pins;

constexpr const char* GEN_OPEN = "BRKR_LOGIC.GEN_OPEN.NOT";
constexpr const char* TIE_OPEN = "BRKR_LOGIC.TIE_OPEN.NOT";
constexpr const char* REMOTE = "REMOTE.REMOTE.B_NAME";

TC_SHEET(CASC_ENBL, "aux_control") {
  // _R160_TASK_92, before the remote cascade setpoint's enable contacts: no
  // cascade enable contact is configured, so the remote-cascade enable contact
  // may enable and disable the cascade.
  PassSeq no_cf{RateGroup::R160, 92, 7850};
  s.add<Not>("NO_BI_CF", no_cf, {"BI_MUX.CASC_ENBL_USED.B_NAME"});

  // _R160_TASK_15, first: the enable sources.
  PassSeq q{RateGroup::R160, 15, 3000};
  s.add<BName>("CONTACT", q, {"BI_MUX.CASC_ENBL_CONT.B_NAME"});
  s.add<BName>("ENSW", q, {"IFACE_IN_CASC.BRKR_EN_CTRL.B_NAME"});
  s.add<Or<2>>("OR_BREAKER", q, {GEN_OPEN, TIE_OPEN});
  s.add<And<2>>("GEN_APP", q, {"ENSW.B_NAME", "CNFG_CHECK.GEN_SET.B_NAME"});
  s.add<Not>("CI_NOT", q, {"CONTACT.B_NAME"});
  auto& pulses = s.add<EnabledGroup>("USE_CASC:BI_ON", q, {USE});
  s.add<BAction>("IH_BRK", pulses.members, {action_q::kPlain, 0, "CONTACT.B_NAME", "OR_BREAKER.OR", 0, 0});
  s.add<BSw>("SW_CONT", pulses.members, {"GEN_APP.AND", "IH_BRK.B_ACTION", "CONTACT.B_NAME"});
  s.add<BAction>("BI_ON", pulses.members, {action_q::kPulse, 0, "SW_CONT.B_SW", REMOTE, 0, 0});
  s.add<BAction>("BI_OFF", pulses.members, {action_q::kPulse, 0, "CI_NOT.NOT", REMOTE, 0, 0});
  s.add<BAction>("DIS_GEN", pulses.members, {action_q::kPulse, 0, GEN_OPEN, 0, 0, 0});
  s.add<BAction>("DIS_TIE", pulses.members, {action_q::kPulse, 0, TIE_OPEN, 0, 0, 0});
  auto& en = s.add<Or<5>>("OR_ENABLE", q,
                          {"BI_ON.B_ACTION", "IFACE_IN_CASC.CASC_ENBL.B_NAME", "RMT_CAS_EN.CAS_EN.AND",
                           "MOD_BW.BW_CMD.SEL_23"});
  s.tunable(en.IN[4], false);
  auto& on = s.add<EnabledGroup>("USE_CASC:PLS_ON", q, {USE});
  s.add<BAction>("PLS_ON", on.members, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  s.add<And<4>>("AND_ENBLED", q, {"ENSW.B_NAME", "CONTACT.B_NAME", "OR_BREAKER.OR", "CNFG_CHECK.GEN_SET.B_NAME"});
  s.add<Or<2>>("ENBL_OR", q, {"ENABLED.LATCH_R", "AND_ENBLED.AND"});
  s.add<BAction>("ENABLEDMES", q, {action_q::kPlain, 0, "ENBL_OR.OR", 0, 0, 0});
  s.wire(s.block<ZMinus1B>("ZLOOP", RateGroup::R160).IN, "ENABLED.LATCH_R");

  // _R80_TASK_2: the disable conditions in their order, the enabled latch
  // and its pulse, the breaker alarms, the inhibit list.
  q = {RateGroup::R80, 2, 3000};
  auto& dis = s.add<Or<17>>("OR_DISABLE", q,
                            {"BI_OFF.B_ACTION",
                             "RMT_ENBL.PLS_ENABL.B_ACTION",
                             "IFACE_OUT_AUX.PLS_ENABL.B_NAME",
                             0,
                             "RMT_CAS_EN.CAS_DIS.AND",
                             "SHUTDOWNS.ANY_SD.B_NAME",
                             "IFACE_IN_CASC.CASC_PV_FLT.B_NAME",
                             "MOD_BW.BW_CMD.SEL_24",
                             0,
                             "IFACE_IN_CASC.CASC_DIS.B_NAME",
                             "CONF_VAL_1.NO_CASC.NOT",
                             "SPDC.Z01_STEP.SFC_STEP",
                             "CRIT_SPD.IN_CRIT.OR",
                             "SPDC.EMERG_MIN.OR",
                             "DIS_GEN.B_ACTION",
                             "DIS_TIE.B_ACTION",
                             "IFACE_OUT_RATIO.S_CRLT_DIS.B_NAME"});
  s.tunable(dis.IN[3], false);
  s.tunable(dis.IN[8], false);
  auto& latch = s.add<EnabledGroup>("USE_CASC:ENABLED", q, {USE});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.wire(s.block<ZMinus1B>("ZENABLED", RateGroup::R80).IN, "ENABLED.LATCH_R");
  s.add<BAction>("PLS_ENABL", latch.members, {action_q::kPulse, 0, "ZENABLED.ZMINUS1_B", 0, 0, 0});
  s.add<Not>("DISABLED", q, {"ENABLED.LATCH_R"});
  app.sheet("IFACE_OUT_CASC").add<BName>("ENABLED", q, {"CASC_ENBL.ENABLED.LATCH_R"});
  s.add<And<2>>("GEN_OPN_AL", q, {"IFACE_OUT_LOAD.GEN_OP_PLS.B_NAME", "ZLOOP.ZMINUS1_B"});
  s.add<And<2>>("TIE_OPN_AL", q, {"IFACE_OUT_LOAD.TIE_OP_PLS.B_NAME", "ZLOOP.ZMINUS1_B"});

  family_enbl::inhibit_list<6>(s, q, "INHIBITED",
                               {"CONF_VAL_1.NO_CASC.NOT", "SHUTDOWNS.ANY_SD.B_NAME", "IFACE_IN_CASC.CASC_PV_FLT.B_NAME",
                                "SPD_DYN.NOT_ONLINE.NOT", "LOAD.A01_STEP.SFC_STEP", "SPDC.Z01_STEP.SFC_STEP"});
  family_enbl::why_inhibited<6>(s, q,
                                {"No CASC Configured", "Unit is TRIPPED", "CASC PV is Failed",
                                 "Not in ONLINE Speed Control", "Initial Load Step Active", "Normal SD in Progress"});
}

}  // namespace
