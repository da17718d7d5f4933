// EXT_MESS: the status texts of the extraction/admission controller and of its
// remote setpoint, each with its number for the display. Every condition is
// delayed on both edges by the common message delay, so a text changes only
// once its condition has held (or ended) for that time; the first delayed
// condition of the chain that holds chooses the text. The valve-limit flag is
// formed in the 10 ms group from the ratio limiter's four limit flags.
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* CHANGE_DELAY = "GENERAL_MESS.CHANG_DLY.A_NAME";
constexpr const char* IN_CONTROL = "IFACE_OUT_EXT.EXT_IN_CONTROL.B_NAME";
constexpr const char* PID_IN_CONTROL = "IN_CNTL_PID.EXT_PID_CTRL.B_NAME";
constexpr const char* RMT_ACTIVE = "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME";

void declare_EXT_MESS(AppDecl& app) {
  SheetDecl& s = app.sheet("EXT_MESS");

  // _R10_TASK_28, right after the limiter's limit flags are published (keys
  // 190 ...).
  PassSeq fast{RateGroup::R10, 28, 195};
  s.add<Or<4>>("MAP_VLV_LIM", fast,
               {"RATIO_LIM.RATIO_LIM2.MAX_LP_LMT", "RATIO_LIM.RATIO_LIM2.MIN_LP_LMT",
                "IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", "RATIO_LIM.RATIO_LIM2.MIN_HP_LMT"});

  // _R160_TASK_127.
  PassSeq q{RateGroup::R160, 127, 100};
  const auto delayed = [&](const char* name, Src condition) {
    s.add<Delay>(name, q, {condition, CHANGE_DELAY, CHANGE_DELAY});
  };
  delayed("EXT_ENABLED_DLY", "IFACE_OUT_EXT.EXT_ENABLED.B_NAME");
  delayed("EXT_INCTRL_DELAY", PID_IN_CONTROL);
  delayed("EXT_INHIBIT_DELAY", "IFACE_OUT_EXT.INHIBIT.B_NAME");
  auto& rmt = s.add<RouteSw<VarType::Bool>>("EXT_IN_CTLLMT", q, {IN_CONTROL, RMT_ACTIVE});
  rmt.nc_when_ctrl = false;
  delayed("EXT_IN_CTLLMT_NC", "EXT_IN_CTLLMT.NC");
  delayed("EXT_IN_CTLLMT_NO", "EXT_IN_CTLLMT.NO");
  s.add<And<3>>("GOIN_RATLIM", q,
                {"IFACE_OUT_RATIO.RATIO_EN.B_NAME", IN_CONTROL, "IFACE_OUT_RATIO.TRANSFERING.B_NAME"});
  delayed("EXT_IN_CTL_LMTD", "GOIN_RATLIM.AND");
  s.add<And<2>>("RMT_EXTCTL", q, {PID_IN_CONTROL, RMT_ACTIVE});
  delayed("RMT_EXTCTL_DELAY", "RMT_EXTCTL.AND");
  s.add<And<2>>("VLV_LIMITED", q, {"MAP_VLV_LIM.OR", IN_CONTROL});
  delayed("IN_CTL_VLV_LMT", "VLV_LIMITED.AND");
  s.add<And<2>>("MAP_LIMIT", q, {IN_CONTROL, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME"});
  delayed("IN_CTL_MAP_LMTD", "MAP_LIMIT.AND");
  delayed("P_DMD_CTRL", "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME");

  auto& f = s.add<BToStr<10>>("F_EXT", q,
                              {"RMT_EXTCTL_DELAY.DELAY", "EXT_IN_CTLLMT_NO.DELAY", "EXT_IN_CTLLMT_NC.DELAY",
                               "EXT_INCTRL_DELAY.DELAY", "IN_CTL_VLV_LMT.DELAY", "IN_CTL_MAP_LMTD.DELAY",
                               "EXT_IN_CTL_LMTD.DELAY", "EXT_ENABLED_DLY.DELAY", "EXT_INHIBIT_DELAY.DELAY",
                               "P_DMD_CTRL.DELAY"});
  f.text = {"Ext/Adm Control w/ Remote Setpoint",
            "Ext/Adm Active w/ Remote Setpoint",
            "Ext/Adm Enabled w/ Remote Setpoint",
            "Ext/Adm is in Control",
            "Ext/Adm Active / Valve Limited",
            "Ext/Adm Active / MAP Limited",
            "Ext/Adm Active/Transitioning",
            "Ext/Adm is Enabled",
            "Ext/Adm is Inhibited",
            "Manual P Demand Active"};
  f.dflt = "Ext/Adm is Disabled";

  delayed("RMT_EXT_ACTIVE_DLY", RMT_ACTIVE);
  delayed("RMT_EXT_ENABLED_DLY", "IFACE_OUT_EXT.RMT_EXT_ENABLED.B_NAME");
  delayed("R_EXT_INHIBITED_DLY", "RMT_EXT_EN.INHIBITED.OR");
  auto& fr = s.add<BToStr<4>>("F_RMT_EXT", q,
                              {"RMT_EXTCTL_DELAY.DELAY", "RMT_EXT_ACTIVE_DLY.DELAY", "RMT_EXT_ENABLED_DLY.DELAY",
                               "R_EXT_INHIBITED_DLY.DELAY"});
  fr.text = {"In Control", "Active", "Enabled", "Inhibited"};
  fr.dflt = "Disabled";
}

}  // namespace

TC_REGISTER_SHEET(EXT_MESS, "ratio", declare_EXT_MESS);
