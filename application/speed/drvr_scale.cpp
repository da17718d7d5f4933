// Sheet DRVR_SCALE, the two switches at the end of the HP demand path: the
// self-powered actuator's trip ramp while its trip switch is on, and the
// dual-coil select; then the final HP demand for the interface and actuator
// channel 1.
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_DRVR_SCALE(AppDecl& app) {
  SheetDecl& s = app.sheet("DRVR_SCALE");
  // _R10_TASK_15, right after the HP driver's linearised demand.
  PassSeq q = PassSeq::after(RateGroup::R10, "HP_DRIVER.HP_ACT");
  s.add<ASw>("SELF_PWR", q, {"TRIP_SWITCH.B_SW", "SELF_PWR_R.RAMP", "HP_DRIVER.HP_ACT.A_NAME"});
  auto& coil = s.add<ASw>("DUAL_COIL", q);
  s.tunable(coil.CTRL, false);
  s.wire(coil.NO, "HP_DRIVER.HP_ACT.A_NAME");
  s.wire(coil.NC, "SELF_PWR.A_SW");
  app.sheet("IFACE_OUT_VLV").add<AName>("HP_DMD", q, {"DRVR_SCALE.DUAL_COIL.A_SW"});
  app.sheet("CNFG_ACT").instance("ACT_01").add<AName>("HP_DMD", q, {"DRVR_SCALE.DUAL_COIL.A_SW"});
}

}  // namespace

TC_REGISTER_SHEET(DRVR_SCALE, "speed", declare_DRVR_SCALE);
