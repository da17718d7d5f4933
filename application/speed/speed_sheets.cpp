#include "application/speed/speed_sheets.h"

std::vector<SheetFn> speed_sheets() {
  return {declare_MPU,      declare_MPU_OVRD,    declare_S_MPU_OVRD,     declare_ACCEL,          declare_CRIT_SPD,
          declare_ACCEL_CTRL, declare_ACCEL_SETPT, declare_IFACE_IN_ACCEL, declare_IFACE_OUT_ACCEL};
}
