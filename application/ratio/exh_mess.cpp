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

TC_SHEET(EXH_MESS, "ratio") {
  const process_mess::Pins p("EXH");
  // _R160_TASK_127, after the inlet controller's texts.
  PassSeq q{RateGroup::R160, 127, 2000};
  s.add<Or<2>>("LP_LIM", q, {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", "IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME"});
  s.add<BSw>("DECOUPLE_ACT", q, {"CNTRL_DISP.INL_EXH.EQ", "LP_LIM.OR", "EXT_MESS.MAP_VLV_LIM.OR"});
  process_mess::states(s, q, p);
  process_mess::remote_in_control(s, q, p);
  process_mess::limits(s, q, p, "DECOUPLE_ACT.B_SW", true);
  process_mess::function_route(s, q, p);

  process_mess::pressure_status_texts(s, q, p, "Exhuast", "Exhaust is Disabled\"");
}
