// INL_MESS: the status texts of the inlet-pressure controller and of its
// remote setpoint, each with its number for the display. Every condition is
// delayed on both edges by the common message delay; the first delayed
// condition of the chain that holds chooses the text. Beside the texts of the
// extraction controller it tells an active controller in the limiter function
// from one in the controller function.
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* CHANGE_DELAY = "GENERAL_MESS.CHANG_DLY.A_NAME";
constexpr const char* IN_CONTROL = "IFACE_OUT_INL.INL_IN_CONTROL.B_NAME";
constexpr const char* PID_IN_CONTROL = "IN_CNTL_PID.INL_PID_CTRL.B_NAME";
constexpr const char* RMT_ACTIVE = "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME";
constexpr const char* MAP_USED = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";

void declare_INL_MESS(AppDecl& app) {
  SheetDecl& s = app.sheet("INL_MESS");
  // _R160_TASK_127, after the extraction controller's texts.
  PassSeq q{RateGroup::R160, 127, 1000};
  const auto delayed = [&](const char* name, Src condition) {
    s.add<Delay>(name, q, {condition, CHANGE_DELAY, CHANGE_DELAY});
  };
  s.add<And<2>>("RMT_INLCTL", q, {PID_IN_CONTROL, RMT_ACTIVE});
  delayed("RMT_INLCTL_DELAY", "RMT_INLCTL.AND");
  auto& rmt = s.add<RouteSw<VarType::Bool>>("INL_IN_CTLLMT", q, {IN_CONTROL, RMT_ACTIVE});
  rmt.nc_when_ctrl = false;
  delayed("INL_IN_CTLLMT_NO", "INL_IN_CTLLMT.NO");
  delayed("INL_IN_CTLLMT_NC", "INL_IN_CTLLMT.NC");
  delayed("INL_INCTRL_DELAY", PID_IN_CONTROL);
  s.add<Or<2>>("HP_LMT", q, {"IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", "IFACE_OUT_RATIO.MIN_HP_LMT.B_NAME"});
  s.add<And<3>>("VLV_LIMITED", q, {"HP_LMT.OR", IN_CONTROL, MAP_USED});
  delayed("IN_CTL_VLV_LMT", "VLV_LIMITED.AND");
  s.add<And<3>>("MAP_LIMIT", q, {IN_CONTROL, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", MAP_USED});
  delayed("IN_CTL_MAP_LMTD", "MAP_LIMIT.AND");
  // NC: active in the limiter function (no steam map); NO: in the controller function.
  auto& mode = s.add<RouteSw<VarType::Bool>>("IN_CTL_LMT", q, {"IFACE_IN_INL.INL_CTRL_EN.B_NAME", IN_CONTROL});
  mode.nc_when_ctrl = false;
  delayed("IN_CTL_LMT_NC_DELAY", "IN_CTL_LMT.NC");
  delayed("IN_CTL_LMT_NO_DELAY", "IN_CTL_LMT.NO");
  delayed("INL_ENABLED_DLY", "IFACE_OUT_INL.INL_ENABLED.B_NAME");
  delayed("INL_INHIBIT_DELAY", "IFACE_OUT_INL.INHIBIT.B_NAME");

  auto& f = s.add<BToStr<10>>("F_INL", q,
                              {"RMT_INLCTL_DELAY.DELAY", "INL_IN_CTLLMT_NO.DELAY", "INL_IN_CTLLMT_NC.DELAY",
                               "INL_INCTRL_DELAY.DELAY", "IN_CTL_VLV_LMT.DELAY", "IN_CTL_MAP_LMTD.DELAY",
                               "IN_CTL_LMT_NC_DELAY.DELAY", "IN_CTL_LMT_NO_DELAY.DELAY", "INL_ENABLED_DLY.DELAY",
                               "INL_INHIBIT_DELAY.DELAY"});
  f.text = {"Inlet Control w/ Remote Setpoint",
            "Inlet Active w/ Remote Setpoint",
            "Inlet Enabled w/ Remote Setpoint",
            "Inlet is in Control",
            "Inlet Active / Valve Limited",
            "Inlet Active / MAP Limited",
            "Inlet Active / Not Limiting\"",
            "Inlet Active/ Not In Control",
            "Inlet is Enabled",
            "Inlet is Inhibited"};
  f.dflt = "Inlet is Disabled";

  delayed("RMT_INL_ACTIVE_DLY", RMT_ACTIVE);
  delayed("RMT_INL_ENABLED_DLY", "IFACE_OUT_INL.RMT_INL_ENABLED.B_NAME");
  delayed("R_INL_INHIBITED_DLY", "RMT_INL_EN.INHIBITED.OR");
  auto& fr = s.add<BToStr<4>>("F_RMT_INL", q,
                              {"RMT_INLCTL_DELAY.DELAY", "RMT_INL_ACTIVE_DLY.DELAY", "RMT_INL_ENABLED_DLY.DELAY",
                               "R_INL_INHIBITED_DLY.DELAY"});
  fr.text = {"In Control", "Active", "Enabled", "Inhibited"};
  fr.dflt = "Disabled";
}

}  // namespace

TC_REGISTER_SHEET(INL_MESS, "ratio", declare_INL_MESS);
