// EXH_MESS: the status texts of the exhaust-pressure controller and of its
// remote setpoint, each with its number for the display. Every condition is
// delayed on both edges by the common message delay; the first delayed
// condition of the chain that holds chooses the text. The valve limit that
// counts is that of the LP valve in the inlet/exhaust ratio mode and any
// valve limit otherwise. The texts keep the spelling the display has always
// shown ("Exhuast", and the trailing quote of two of them).
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* CHANGE_DELAY = "GENERAL_MESS.CHANG_DLY.A_NAME";
constexpr const char* IN_CONTROL = "IFACE_OUT_EXH.EXH_IN_CONTROL.B_NAME";
constexpr const char* PID_IN_CONTROL = "IN_CNTL_PID.EXH_PID_CTRL.B_NAME";
constexpr const char* RMT_ACTIVE = "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME";
constexpr const char* MAP_USED = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";

void declare_EXH_MESS(AppDecl& app) {
  SheetDecl& s = app.sheet("EXH_MESS");
  // _R160_TASK_127, after the inlet controller's texts.
  PassSeq q{RateGroup::R160, 127, 2000};
  const auto delayed = [&](const char* name, Src condition) {
    s.add<Delay>(name, q, {condition, CHANGE_DELAY, CHANGE_DELAY});
  };
  s.add<Or<2>>("LP_LIM", q, {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", "IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME"});
  s.add<BSw>("DECOUPLE_ACT", q, {"CNTRL_DISP.INL_EXH.EQ", "LP_LIM.OR", "EXT_MESS.MAP_VLV_LIM.OR"});
  delayed("EXH_ENABLED_DLY", "IFACE_OUT_EXH.EXH_ENABLED.B_NAME");
  delayed("EXH_INCTRL_DELAY", PID_IN_CONTROL);
  delayed("EXH_INHIBIT_DELAY", "IFACE_OUT_EXH.INHIBIT.B_NAME");
  auto& rmt = s.add<RouteSw<VarType::Bool>>("EXH_IN_CTLLMT", q, {IN_CONTROL, RMT_ACTIVE});
  rmt.nc_when_ctrl = false;
  delayed("EXH_IN_CTLLMT_NC", "EXH_IN_CTLLMT.NC");
  delayed("EXH_IN_CTLLMT_NO", "EXH_IN_CTLLMT.NO");
  s.add<And<2>>("RMT_EXHCTL", q, {PID_IN_CONTROL, RMT_ACTIVE});
  delayed("RMT_EXHCTL_DELAY", "RMT_EXHCTL.AND");
  s.add<And<3>>("VLV_LIMITED", q, {"DECOUPLE_ACT.B_SW", IN_CONTROL, MAP_USED});
  delayed("IN_CTL_VLV_LMT", "VLV_LIMITED.AND");
  s.add<And<3>>("MAP_LIMIT", q, {IN_CONTROL, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", MAP_USED});
  delayed("IN_CTL_MAP_LMTD", "MAP_LIMIT.AND");
  auto& mode = s.add<RouteSw<VarType::Bool>>("IN_CTL_LMT", q, {"IFACE_IN_EXH.EXH_CTRL_EN.B_NAME", IN_CONTROL});
  mode.nc_when_ctrl = false;
  delayed("IN_CTL_LMT_NC_DELAY", "IN_CTL_LMT.NC");
  delayed("IN_CTL_LMT_NO_DELAY", "IN_CTL_LMT.NO");

  auto& f = s.add<BToStr<10>>("F_EXH", q,
                              {"RMT_EXHCTL_DELAY.DELAY", "EXH_IN_CTLLMT_NO.DELAY", "EXH_IN_CTLLMT_NC.DELAY",
                               "EXH_INCTRL_DELAY.DELAY", "IN_CTL_VLV_LMT.DELAY", "IN_CTL_MAP_LMTD.DELAY",
                               "IN_CTL_LMT_NC_DELAY.DELAY", "IN_CTL_LMT_NO_DELAY.DELAY", "EXH_ENABLED_DLY.DELAY",
                               "EXH_INHIBIT_DELAY.DELAY"});
  f.text = {"Exhuast Control w/ Remote Setpoint",
            "Exhuast Active w/ Remote Setpoint",
            "Exhuast Enabled w/ Remote Setpoint",
            "Exhuast is in Control",
            "Exhuast Active / Valve Limited",
            "Exhuast Active / MAP Limited",
            "Exhuast Active / Not Limiting\"",
            "Exhuast Active/ Not In Control",
            "Exhuast is Enabled",
            "Exhuast is Inhibited"};
  f.dflt = "Exhaust is Disabled\"";

  delayed("RMT_EXH_ACTIVE_DLY", RMT_ACTIVE);
  delayed("RMT_EXH_ENABLED_DLY", "IFACE_OUT_EXH.RMT_EXH_ENABLED.B_NAME");
  delayed("R_EXH_INHIBITED_DLY", "RMT_EXH_EN.INHIBITED.OR");
  auto& fr = s.add<BToStr<4>>("F_RMT_EXH", q,
                              {"RMT_EXHCTL_DELAY.DELAY", "RMT_EXH_ACTIVE_DLY.DELAY", "RMT_EXH_ENABLED_DLY.DELAY",
                               "R_EXH_INHIBITED_DLY.DELAY"});
  fr.text = {"In Control", "Active", "Enabled", "Inhibited"};
  fr.dflt = "Disabled";
}

}  // namespace

TC_REGISTER_SHEET(EXH_MESS, "ratio", declare_EXH_MESS);
