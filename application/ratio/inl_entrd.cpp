// INL_ENTRD: the entered setpoint of the inlet-pressure controller, from the
// display or from Modbus link 1, the target of the setpoint ramp's third
// preset (160 ms; the arrival flag at 80 ms).
#include "application/ratio/entered_setpoint.h"

namespace {

void declare_INL_ENTRD(AppDecl& app) {
  // The arrival flag early in _R80_TASK_32, after the inhibit text, before the
  // RTD channels.
  entered_setpoint::declare_controller(app, process_setpoint::kInl, true, {RateGroup::R80, 32, 280});
}

}  // namespace

TC_REGISTER_SHEET(INL_ENTRD, "ratio", declare_INL_ENTRD);
