// INL_MESS: the status texts of the inlet-pressure controller and of its
// remote setpoint, each with its number for the display. Every condition is
// delayed on both edges by the common message delay; the first delayed
// condition of the chain that holds chooses the text. Beside the texts of the
// extraction controller it tells an active controller in the limiter function
// from one in the controller function.
#include "application/ratio/process_mess.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

using process_mess::delayed;

TC_SHEET(INL_MESS, "ratio") {
  const process_mess::Pins p("INL");
  // _R160_TASK_127, after the extraction controller's texts.
  PassSeq q{RateGroup::R160, 127, 1000};
  process_mess::remote_in_control(s, q, p);
  process_mess::remote_route(s, q, p, true);
  delayed(s, q, "INL_INCTRL_DELAY", p.pid_in_control);
  s.add<Or<2>>("HP_LMT", q, {"IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", "IFACE_OUT_RATIO.MIN_HP_LMT.B_NAME"});
  process_mess::limits(s, q, p, "HP_LMT.OR", true);
  process_mess::function_route(s, q, p);
  delayed(s, q, "INL_ENABLED_DLY", "IFACE_OUT_INL.INL_ENABLED.B_NAME");
  delayed(s, q, "INL_INHIBIT_DELAY", "IFACE_OUT_INL.INHIBIT.B_NAME");

  process_mess::pressure_status_texts(s, q, p, "Inlet", "Inlet is Disabled");
}

}  // namespace
