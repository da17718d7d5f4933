// Sheet IFACE_OUT_ACCEL: the acceleration demand as the valve-demand select
// takes it, and the setpoint message.
#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_ACCEL, "speed") {
  // _R10_TASK_10, later in the pass, before the valve-demand select.
  PassSeq q{RateGroup::R10, 10, 200};
  s.add<AName>("ACCEL_PID_LSS", q, {"ACCEL_CTRL.ACCEL_DIS_SW.A_SW"});

  // _R160_TASK_101, after the display's language logic (key 200): setpoint
  // message from the two message delays.
  q = {RateGroup::R160, 101, 200};
  auto& mess = s.add<BToStr<2>>("ACCEL_SP_MESS", q, {"ACCEL_SETPT.ONLINE_DELAY.DELAY", "ACCEL_SETPT.ISOCH_DELAY.DELAY"});
  mess.text = {"Offline Setpoint", "Isochronous Setpoint"};
  mess.dflt = "Offline Setpoint";
}
