// SPD_MESS: the status texts of speed control, of the remote speed and remote
// kW setpoints and of feed-forward, and the yes/no prompts of the remote
// enables, each with its number for the display.
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* HP_SEL = "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME";
constexpr const char* ACT_SEL = "IFACE_OUT_VLV.ACT_LSS_SEL_1.B_NAME";
constexpr const char* DISABLED = "IFACE_OUT_SPEED.SPD_CTRL_DISABLED.B_NAME";
constexpr const char* RMT_SPD_ACTIVE = "IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME";
constexpr const char* RMT_SPD_ENABLED = "IFACE_OUT_SPEED.RMT_SPD_ENABLED.B_NAME";
constexpr const char* RMT_KW_ACTIVE = "IFACE_OUT_SPEED.RMT_KW_ACTIVE.B_NAME";
constexpr const char* RMT_KW_ENABLED = "IFACE_OUT_SPEED.RMT_KW_ENABLED.B_NAME";
constexpr const char* FF_ENABLED = "FORWARD_EN.ENABLED.LATCH_R";

TC_SHEET(SPD_MESS, "speed") {
  // _R160_TASK_135.
  PassSeq q{RateGroup::R160, 135, 60000};

  // Speed in control: on a single-valve turbine the speed PID wins the
  // valve-demand select; otherwise it wins the HP select too.
  s.add<And<2>>("INCTRL_2VLV", q, {HP_SEL, ACT_SEL});
  s.add<BSw>("TYPE_SW", q, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", ACT_SEL, "INCTRL_2VLV.AND"});

  s.add<And<2>>("ACT_FW", q, {FF_ENABLED, "FORWARD.DB_MSG_ACTIVE.NOT"});
  s.add<And<2>>("IH_AND", q, {FF_ENABLED, "FORWARD_EN.IH_FW.OR"});

  s.add<And<2>>("RMT_IN_CTL", q, {RMT_SPD_ACTIVE, HP_SEL});
  s.add<And<2>>("RMT_KW_IN_CTL", q, {RMT_KW_ACTIVE, HP_SEL});

  s.add<Not>("SPD_NOT_DISABLED", q, {DISABLED});
  s.add<Not>("SPD_NOT_IN_CTRL", q, {HP_SEL});
  s.add<And<2>>("SPD_ACTIVE", q, {"SPD_NOT_DISABLED.NOT", "SPD_NOT_IN_CTRL.NOT"});
  const auto delay = [&](const char* name, const char* input) {
    auto& d = s.add<Delay>(name, q, {input});
    s.tunable(d.DLY_TIME, 0.5, 0, 5);
    s.tunable(d.NEG_DTIME, 0.5, 0, 5);
  };
  delay("SPD_ACTIVE_DLY", "SPD_ACTIVE.AND");
  delay("SPD_DISABLED_DLY", DISABLED);
  delay("SPD_IN_CTRL_DLY", "TYPE_SW.B_SW");

  auto& speed = s.add<BToStr<3>>("SPEED_MSG", q,
                                 {"SPD_IN_CTRL_DLY.DELAY", "SPD_DISABLED_DLY.DELAY", "SPD_ACTIVE_DLY.DELAY"});
  speed.text = {"In Control", "Disabled", "Active"};
  speed.dflt = "Active";

  auto& rmt =
      s.add<BToStr<4>>("F_RMT", q, {"RMT_IN_CTL.AND", RMT_SPD_ACTIVE, RMT_SPD_ENABLED, "RMT_ENBL.INHIBITED.OR"});
  rmt.text = {"In Control", "Active", "Enabled", "Inhibited"};
  rmt.dflt = "Disabled";
  auto& kw = s.add<BToStr<4>>("F_RMT_KW", q,
                              {"RMT_KW_IN_CTL.AND", RMT_KW_ACTIVE, RMT_KW_ENABLED, "RMT_ENBL.INHIBITED_KW.OR"});
  kw.text = {"In Control", "Active", "Enabled", "Inhibited"};
  kw.dflt = "Disabled";

  // Feed-forward: inhibited (1), enabled and active (2), enabled but not
  // active (3), or disabled (0). The third text applies while enabled, so the
  // enable itself selects it after the first two.
  auto& fw = s.add<BToStr<3>>("F_FW_IH", q, {"IH_AND.AND", "ACT_FW.AND", FF_ENABLED});
  fw.text = {"Inhibited", "Enabled & Active", "Enabled - Not Active"};
  fw.dflt = "Disabled";

  // The yes/no prompts of the remote enables: disable while enabled (1);
  // inactive while a disable condition is present (2); else enable (0).
  auto& prompt = s.add<BToStr<2>>("F_RMT_MSG", q, {RMT_SPD_ENABLED, "RMT_ENBL.OR_DISABLE.OR"});
  prompt.text = {"\"No to Disable     \"", "\"Yes/No Inactive   \""};
  prompt.dflt = "\"Yes to Enable     \"";
  auto& prompt_kw = s.add<BToStr<2>>("F_RMT_KW_MSG", q, {RMT_KW_ENABLED, "RMT_ENBL.OR_DISABLE_KW.OR"});
  prompt_kw.text = {"\"No to Disable     \"", "\"Yes/No Inactive   \""};
  prompt_kw.dflt = "\"Yes to Enable     \"";
}

}  // namespace
