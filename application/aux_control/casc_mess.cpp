// CASC_MESS: the status texts of the cascade and of its remote setpoint with
// their numbers, each condition delayed on both edges by the common message
// delay, the first that holds choosing the text.
#include "application/aux_control/controller_pins.h"
#include "application/common/family_mess.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using namespace casc_pins;

constexpr const char* IN_CASCADE = "SPDC.B02_STEP.SFC_STEP";

TC_SHEET(CASC_MESS, "aux_control") {
  // _R160_TASK_20.
  PassSeq q{RateGroup::R160, 20, 3000};
  s.add<And<2>>("CASC_RMT", q, {REMOTE_SELECTED, "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME"});
  family_mess::delayed(s, q, "CASC_RMT_DELAY", "CASC_RMT.AND");
  family_mess::delayed(s, q, "REM_CAS_SEL_DELAY", REMOTE_SELECTED);
  // In control: selected by the valve-demand select, on a turbine with two
  // valve paths also by the HP select.
  s.add<And<2>>("INCTRL_2VLV", q, {"IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", "IFACE_OUT_VLV.ACT_LSS_SEL_1.B_NAME"});
  s.add<BSw>("TYPE_SW", q,
             {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", "IFACE_OUT_VLV.ACT_LSS_SEL_1.B_NAME", "INCTRL_2VLV.AND"});
  s.add<And<2>>("CASC_CTL", q, {IN_CASCADE, "TYPE_SW.B_SW"});
  family_mess::delayed(s, q, "CASC_CTL_DELAY", "CASC_CTL.AND");
  family_mess::delayed(s, q, "B02_STEP_DELAY", IN_CASCADE);
  family_mess::delayed(s, q, "ENABLEDMES_DELAY", "CASC_ENBL.ENABLEDMES.B_ACTION");
  family_mess::delayed(s, q, "INHIBITED_DELAY", "CASC_ENBL.INHIBITED.LATCH1");
  family_mess::delayed(s, q, "REM_CAS_SEL_DLY", REMOTE_SELECTED);
  family_mess::delayed(s, q, "RMT_CAS_EN_DLY", "IFACE_OUT_CASC.RMT_CAS_EN.B_NAME");
  family_mess::delayed(s, q, "R_CAS_INHIBITED_DLY", "IFACE_OUT_CASC.INHIBITED.B_NAME");

  auto& f = s.add<BToStr<6>>("F_CASC", q,
                             {"CASC_RMT_DELAY.DELAY", "REM_CAS_SEL_DELAY.DELAY", "CASC_CTL_DELAY.DELAY",
                              "B02_STEP_DELAY.DELAY", "ENABLEDMES_DELAY.DELAY", "INHIBITED_DELAY.DELAY"});
  f.text = {"Cascade Control with Remote Setpoint", "Cascade Active With Remote Setpoint",
            "Cascade is In Control",                "Cascade Active/ No Speed Control",
            "Cascade is Enabled",                   "Cascade is Inhibited"};
  f.dflt = "Cascade is Disabled";
  family_mess::remote_state(s, q, "F_RMT_CASC", "CASC_RMT_DELAY.DELAY", "REM_CAS_SEL_DLY.DELAY", "RMT_CAS_EN_DLY.DELAY",
                            "R_CAS_INHIBITED_DLY.DELAY");
}

}  // namespace
