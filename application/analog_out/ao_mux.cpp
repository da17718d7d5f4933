// AO_MUX: the values the analog-output functions offer, each a copy of the
// block that computes it: the isolated controller's valve demand, process
// value and remote setpoint (20 ms) and setpoint (80 ms), and the cascade
// setpoint (80 ms).
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_AO_MUX(AppDecl& app) {
  SheetDecl& s = app.sheet("AO_MUX");

  // _R20_TASK_10, after the isolated valve-demand ramp.
  PassSeq q{RateGroup::R20, 10, 3300};
  s.add<AName>("ISO_VLV_DMD", q, {"ISOL_CNTRL.PID_VP.RAMP"});
  s.add<AName>("ISO_PID_PV", q, {"AI_MUX.ISO_PV.A_NAME"});
  s.add<AName>("ISO_PID_RMT_SP", q, {"AI_MUX.ISO_RMT_SP.A_NAME"});

  // _R80_TASK_3, after the cascade setpoint ramp.
  q = {RateGroup::R80, 3, 3200};
  s.add<AName>("CASC_SETPT", q, {"CASC_SETPT.SETPT.RAMP"});

  // _R80_TASK_17, after the isolated setpoint ramp.
  q = {RateGroup::R80, 17, 3800};
  s.add<AName>("ISO_PID_SP", q, {"ISOL_SP.PID_SP.RAMP"});
}

}  // namespace

TC_REGISTER_SHEET(AO_MUX, "analog_out", declare_AO_MUX);
