// EXH_MESS: the status texts of the exhaust-pressure controller and of its
// remote setpoint, each with its number for the display. Every condition is
// delayed on both edges by the common message delay; the first delayed
// condition of the chain that holds chooses the text. The valve limit that
// counts is that of the LP valve in the inlet/exhaust ratio mode and any
// valve limit otherwise. The texts keep the spelling the display has always
// shown ("Exhuast", and the trailing quote of two of them).
#include "application/ratio/process_mess.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

using process_mess::delayed;

void declare_EXH_MESS(AppDecl& app) {
  SheetDecl& s = app.sheet("EXH_MESS");
  const process_mess::Pins p("EXH");
  // _R160_TASK_127, after the inlet controller's texts.
  PassSeq q{RateGroup::R160, 127, 2000};
  s.add<Or<2>>("LP_LIM", q, {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", "IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME"});
  s.add<BSw>("DECOUPLE_ACT", q, {"CNTRL_DISP.INL_EXH.EQ", "LP_LIM.OR", "EXT_MESS.MAP_VLV_LIM.OR"});
  delayed(s, q, "EXH_ENABLED_DLY", "IFACE_OUT_EXH.EXH_ENABLED.B_NAME");
  delayed(s, q, "EXH_INCTRL_DELAY", p.pid_in_control);
  delayed(s, q, "EXH_INHIBIT_DELAY", "IFACE_OUT_EXH.INHIBIT.B_NAME");
  process_mess::routed(s, q, "EXH_IN_CTLLMT", p.in_control, p.rmt_active, "EXH_IN_CTLLMT_NC", "EXH_IN_CTLLMT_NO");
  process_mess::remote_in_control(s, q, p);
  process_mess::limits(s, q, p, "DECOUPLE_ACT.B_SW", true);
  process_mess::routed(s, q, "IN_CTL_LMT", "IFACE_IN_EXH.EXH_CTRL_EN.B_NAME", p.in_control, "IN_CTL_LMT_NC_DELAY",
                       "IN_CTL_LMT_NO_DELAY");

  process_mess::pressure_status_texts(s, q, p, "Exhuast", "Exhaust is Disabled\"");
}

}  // namespace

TC_REGISTER_SHEET(EXH_MESS, "ratio", declare_EXH_MESS);
