// EXT_ENTRD: the entered setpoint of the extraction/admission controller, from the
// display or from Modbus link 1, the target of the setpoint ramp's third
// preset (160 ms; the arrival flag at 80 ms).
#include "application/ratio/entered_setpoint.h"

namespace {

void declare_EXT_ENTRD(AppDecl& app) {
  // The arrival flag in _R80_TASK_9.
  entered_setpoint::declare_controller(app, process_setpoint::kExt, false, {RateGroup::R80, 9, 100});
}

}  // namespace

TC_REGISTER_SHEET(EXT_ENTRD, "ratio", declare_EXT_ENTRD);
