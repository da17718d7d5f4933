// AUX_MESS: the auxiliary controller's status texts and their numbers, each
// condition delayed on both edges by the common message delay (the inhibit
// by its own), the first that holds choosing the text.
#include "application/aux_control/controller_pins.h"
#include "application/common/family_mess.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

constexpr const char* ACTIVE = "AUX_ACTIVE.USE_AUX.AND";
// Shared by the plain in-control test and the remote one below.
constexpr const char* IN_CONTROL = "IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME";

TC_SHEET(AUX_MESS, "aux_control") {
  // _R160_TASK_60.
  PassSeq q{RateGroup::R160, 60, 100};
  family_mess::delayed(s, q, "AUX_ENABLED_DELAY", "IFACE_OUT_AUX.AUX_ENABLED.B_NAME");
  // In control: selected by the valve-demand select, on a turbine with two
  // valve paths also the HP select.
  s.add<And<2>>("INCTRL_2VLV", q, {"IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", IN_CONTROL});
  // With a single valve the valve-demand select alone decides; otherwise the HP select must agree,
  // so IN_CONTROL true with HP_LSS_SEL_1 false gives false here.
  s.add<BSw>("TYPE_SW", q, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", IN_CONTROL, "INCTRL_2VLV.AND"});
  s.add<And<2>>("AUX_INCTRL", q, {"TYPE_SW.B_SW", ACTIVE});
  family_mess::delayed(s, q, "AUX_INCTRL_DELAY", "AUX_INCTRL.AND");
  auto& inh = s.add<Delay>("AUX_INHIBIT_DELAY", q, {"IFACE_OUT_AUX.INHIBIT.B_NAME"});
  // At the default 0.5 an inhibit that clears sooner never reaches the text, and one that drops
  // out briefly stays shown.
  s.tunable(inh.DLY_TIME, 0.5, 0, 5);
  s.tunable(inh.NEG_DTIME, 0.5, 0, 5);
  s.add<And<2>>("RMT_AUXCTL", q, {IN_CONTROL, REMOTE_SELECTED});
  family_mess::delayed(s, q, "RMT_AUXCTL_DELAY", "RMT_AUXCTL.AND");
  // ACTIVE steers the remote selection: to NO while the controller is active, to NC while it is
  // not, which separates the "Active" from the "Enabled" remote text.
  auto& rmt = s.add<RouteSw<VarType::Bool>>("IN_CTLLMT", q, {ACTIVE, REMOTE_SELECTED});
  // Holds the output not chosen at false, so the two remote texts don't claim the same state.
  rmt.nc_when_ctrl = false;
  family_mess::delayed(s, q, "IN_CTLLMT_NO_DELAY", "IN_CTLLMT.NO");
  family_mess::delayed(s, q, "IN_CTLLMT_NC_DELAY", "IN_CTLLMT.NC");
  // Here CTRL_EN steers ACTIVE: NO in controller mode ("Not In Control"), NC in limiter mode ("Not
  // Limiting").
  auto& mode = s.add<RouteSw<VarType::Bool>>("IN_CTL_LMT", q, {CTRL_EN, ACTIVE});
  mode.nc_when_ctrl = false;
  family_mess::delayed(s, q, "IN_CTL_LMT_NO_DELAY", "IN_CTL_LMT.NO");
  family_mess::delayed(s, q, "IN_CTL_LMT_NC_DELAY", "IN_CTL_LMT.NC");
  family_mess::delayed(s, q, "RMT_AUX_ACTIVE_DELAY", REMOTE_SELECTED);
  family_mess::delayed(s, q, "RMT_AUX_ENABLED_DLY", "IFACE_OUT_AUX.RMT_AUX_ENABLED.B_NAME");
  family_mess::delayed(s, q, "R_AUX_INHIBITED_DLY", "RMT_AUX_EN.INHIBITED.OR");

  // Order is priority, and each input pairs with the text at the same position. Several usually
  // hold together: enabled, active and in control without remote makes the fourth input true along
  // with later ones, and "Auxiliary is in Control" wins. Moving an input means moving its text.
  auto& f = s.add<BToStr<8>>("F_AUX", q,
                             {"RMT_AUXCTL_DELAY.DELAY", "IN_CTLLMT_NO_DELAY.DELAY", "IN_CTLLMT_NC_DELAY.DELAY",
                              "AUX_INCTRL_DELAY.DELAY", "IN_CTL_LMT_NC_DELAY.DELAY", "IN_CTL_LMT_NO_DELAY.DELAY",
                              "AUX_ENABLED_DELAY.DELAY", "AUX_INHIBIT_DELAY.DELAY"});
  f.text = {"Aux Control w/ Remote Setpoint",  "Aux Active w/ Remote Setpoint",
            "Aux Enabled w/ Remote Setpoint",  "Auxiliary is in Control",
            "Auxiliary Active / Not Limiting", "Auxiliary Active/ Not In Control",
            "Auxiliary is Enabled",            "Auxiliary is Inhibited"};
  f.dflt = "Auxiliary is Disabled";
  family_mess::remote_state(s, q, "F_RMT_AUX", "RMT_AUXCTL_DELAY.DELAY", "RMT_AUX_ACTIVE_DELAY.DELAY",
                            "RMT_AUX_ENABLED_DLY.DELAY", "R_AUX_INHIBITED_DLY.DELAY");
}

}  // namespace
