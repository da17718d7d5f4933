// RMT_ENBL: enabling the remote speed setpoint and the remote load (kW)
// setpoint. Each channel has the enable pattern of the controller members:
// contact pulses (only while its channel is configured, none while the
// contacts are deselected), an enable request from the contact, Modbus and
// the service tool, a reset-dominant enabled latch that any disable condition
// clears. The latch of the configured channel is the remote speed/load
// enable; its one-pass pulse disables the competing modes. Beside it the
// inhibit list that the control-mode chart reads and the breaker-open alarms.
#include "application/aux_control/remote_speed_pins.h"
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace remote_speed_pins;

constexpr const char* CONTACTS_OFF = "REMOTE.REMOTE.B_NAME";
constexpr const char* SD_SHOOT = "SHUTDOWNS.SD_SHOOT.ONE_SHOT";
constexpr const char* NSD_STEP = "SPDC.Z01_STEP.SFC_STEP";

// One channel's enable request, its pulse and its enabled latch. `k` is the
// suffix of the channel's block names ("" speed, "_KW" load).
struct Channel {
  std::string k;
  std::string cf;  // the channel's configured flag, a block of this sheet
  const char* contact;
  const char* svc_en;
  const char* mod_en;
};

TC_SHEET(RMT_ENBL, "aux_control") {
  // _R160_TASK_96: breaker-open disables and the inhibit list.
  PassSeq q{RateGroup::R160, 96, 8000};
  s.add<And<2>>("GEN_DIS", q, {"IFACE_IN_SPEED.GEN_OPN.NOT", "IFACE_IN_SPEED.GEN_OPEN_RMT_DSBL.B_NAME"});
  s.add<And<2>>("UTL_DIS", q, {"IFACE_IN_SPEED.TIE_OPN.NOT", "IFACE_IN_SPEED.UTL_OPEN_RMT_DSBL.B_NAME"});
  family_enbl::inhibit_list<6>(s, q, "RMT_SP_INH",
                               {"SPD_DYN.NOT_ONLINE.NOT", "AI_MUX.RMT_SPD_FLT.B_NAME", "AI_MUX.RMT_KW_FLT.B_NAME",
                                NSD_STEP, "IFACE_IN_SPEED.NO_REMOTE.B_SW", "LOAD.A01_STEP.SFC_STEP"});
  s.add<And<2>>("RMT_SPD_INH", q, {"RMT_SP_INH.LATCH1", USE_SPD});
  s.add<And<2>>("RMT_KW_INH", q, {"RMT_SP_INH.LATCH1", USE_KW});

  // _R80_TASK_8, after the remote values: both channels.
  q = {RateGroup::R80, 8, 8200};
  s.add<BName>("RSPD_CF", q, {USE_SPD});
  s.add<BName>("RMT_KW_CF", q, {USE_KW});
  // Tracking and redundancy requests do not exist in this system: constant
  // false, the tracking request a one-second delayed false gated by C5B.
  s.add<Delay>("R_SH_DLY", q, {0, 1.0, 0});
  s.add<And<2>>("R_SH_TRAC", q, {"R_SH_DLY.DELAY", "C_OPERATE.C5B.B_NAME"});
  s.add<Delay>("R_SH_DLY_KW", q, {0, 1.0, 0});
  s.add<And<2>>("R_SH_TRAC_KW", q, {"R_SH_DLY_KW.DELAY", "C_OPERATE.C5B.B_NAME"});
  s.add<BName>("TRACK_OFF", q, {0});
  s.add<BName>("TRACK_OFF_KW", q, {0});
  s.add<BName>("REDUN_OFF", q, {0});
  s.add<BName>("REDUN_OFF_KW", q, {0});

  const Channel channels[] = {
      {"", "RSPD_CF", "BI_MUX.RMT_SPD_ENBL_CONT.B_NAME", "IFACE_IN_SPEED.RMT_SPD_SP_EN.B_NAME",
       "MOD_BW.BW_CMD.SEL_15"},
      {"_KW", "RMT_KW_CF", "BI_MUX.RMT_KW_SP.B_NAME", "IFACE_IN_SPEED.RMT_KW_ENBL.B_NAME",
       "MOD_BW.BW_CMD.SEL_88"},
  };
  for (const Channel& c : channels) {
    const std::string& k = c.k;
    s.add<Not>("CI_NOT" + k, q, {c.contact});
    auto& pulses = s.add<EnabledGroup>(c.cf + ":BI_ON" + k, q, {c.cf + ".B_NAME"});
    s.add<BAction>("BI_ON" + k, pulses.members, {action_q::kPulse, 0, c.contact, CONTACTS_OFF, 0, 0});
    s.add<BAction>("BI_OFF" + k, pulses.members, {action_q::kPulse, 0, "CI_NOT" + k + ".NOT", CONTACTS_OFF, 0, 0});
    auto& en = s.add<Or<5>>("OR_ENABLE" + k, q, {"R_SH_TRAC" + k + ".AND", c.svc_en, c.mod_en});
    s.tunable(en.IN[3], false);
    s.wire(en.IN[4], "BI_ON" + k + ".B_ACTION");
    auto& on = s.add<EnabledGroup>(c.cf + ":PLS_ON" + k, q, {c.cf + ".B_NAME"});
    s.add<BAction>("PLS_ON" + k, on.members, {action_q::kPulse, 0, "OR_ENABLE" + k + ".OR", 0, 0, 0});
  }

  s.add<Or<4>>("INHIBITED", q,
               {SD_SHOOT, "AI_MUX.RMT_SPD_FLT.B_NAME", "IFACE_IN_SPEED.NO_REMOTE.B_SW", NSD_STEP});
  s.add<Or<4>>("INHIBITED_KW", q,
               {SD_SHOOT, "AI_MUX.RMT_KW_FLT.B_NAME", "IFACE_IN_SPEED.RMT_KW_NOT_USED.NOT", NSD_STEP});
  s.add<Not>("GEN_SET_NOT", q, {"IFACE_IN_SPEED.GEN_SET.B_NAME"});
  // The spare input of each list is IN_6.
  auto& dis = s.add<Or<12>>("OR_DISABLE", q,
                            {"IFACE_OUT_AUX.PLS_ENABL.B_NAME", "CASC_ENBL.PLS_ENABL.B_ACTION", "BI_OFF.B_ACTION",
                             "MOD_BW.BW_CMD.SEL_16", "INHIBITED.OR", 0, "IFACE_IN_SPEED.RMT_SPD_SP_DIS.B_NAME",
                             "CRIT_SPD.IN_CRIT.OR", "TRACK_OFF.B_NAME", "IFACE_OUT_RATIO.S_CRLT_DIS.B_NAME",
                             "GEN_DIS.AND", "UTL_DIS.AND"});
  s.tunable(dis.IN[5], false);
  auto& dis_kw = s.add<Or<13>>("OR_DISABLE_KW", q,
                               {"IFACE_OUT_AUX.PLS_ENABL.B_NAME", "CASC_ENBL.PLS_ENABL.B_ACTION",
                                "BI_OFF_KW.B_ACTION", "MOD_BW.BW_CMD.SEL_89", "INHIBITED_KW.OR", 0,
                                "IFACE_IN_SPEED.RMT_KW_DIS.B_NAME", "CRIT_SPD.IN_CRIT.OR", "TRACK_OFF_KW.B_NAME",
                                "GEN_SET_NOT.NOT", "IFACE_OUT_RATIO.S_CRLT_DIS.B_NAME", "GEN_DIS.AND",
                                "UTL_DIS.AND"});
  s.tunable(dis_kw.IN[5], false);

  auto& latch = s.add<EnabledGroup>("RSPD_CF:ENABLED", q, {"RSPD_CF.B_NAME"});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  auto& latch_kw = s.add<EnabledGroup>("RMT_KW_CF:ENABLED_KW", q, {"RMT_KW_CF.B_NAME"});
  s.add<LatchR>("ENABLED_KW", latch_kw.members, {"PLS_ON_KW.B_ACTION", "OR_DISABLE_KW.OR"});
  s.add<And<2>>("REM_SEL", q, {"ENABLED_KW.LATCH_R", "SPD_DYN.HI_GAINS.OR"});

  // The enable of whichever channel is configured, and its pulse one pass
  // after it rises.
  s.add<BSw>("RMT_SPD_KW_SW", q, {USE_KW, "ENABLED_KW.LATCH_R", "ENABLED.LATCH_R"});
  s.add<Not>("DISABLED", q, {"RMT_SPD_KW_SW.B_SW"});
  s.wire(s.block<ZMinus1B>("ZENABLED", RateGroup::R80).IN, "RMT_SPD_KW_SW.B_SW");
  s.add<BAction>("PLS_ENABL", q, {action_q::kPulse, 0, "ZENABLED.ZMINUS1_B", 0, 0, 0});
  s.add<And<2>>("GEN_OPN_AL", q, {"IFACE_OUT_LOAD.GEN_OP_PLS.B_NAME", "RMT_SPD_KW_SW.B_SW"});
  s.add<And<2>>("TIE_OPN_AL", q, {"RMT_SPD_KW_SW.B_SW", "IFACE_OUT_LOAD.TIE_OP_PLS.B_NAME"});
  s.add<And<2>>("ENBL_AUTO", q, {"AUTO_SEQ.CONTINUE.LATCH_R", "START.RUN_CMD.LATCH_R"});
}

}  // namespace
