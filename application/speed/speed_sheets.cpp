/*
 * Lists nine declare functions of the speed area and registers the same nine, in the same order,
 * so a sheet added or dropped here has to change in both places.
 */
#include "application/speed/speed_sheets.h"

std::vector<SheetFn> speed_sheets() {
  return {declare_MPU,      declare_MPU_OVRD,    declare_S_MPU_OVRD,     declare_ACCEL,          declare_CRIT_SPD,
          declare_ACCEL_CTRL, declare_ACCEL_SETPT, declare_IFACE_IN_ACCEL, declare_IFACE_OUT_ACCEL};
}

#include "executive/registry.h"
// The area string is the key that sheets_in_area({"speed"}) asks for.
TC_REGISTER_SHEET(MPU, "speed", declare_MPU);
TC_REGISTER_SHEET(MPU_OVRD, "speed", declare_MPU_OVRD);
TC_REGISTER_SHEET(S_MPU_OVRD, "speed", declare_S_MPU_OVRD);
TC_REGISTER_SHEET(ACCEL, "speed", declare_ACCEL);
TC_REGISTER_SHEET(CRIT_SPD, "speed", declare_CRIT_SPD);
TC_REGISTER_SHEET(ACCEL_CTRL, "speed", declare_ACCEL_CTRL);
TC_REGISTER_SHEET(ACCEL_SETPT, "speed", declare_ACCEL_SETPT);
TC_REGISTER_SHEET(IFACE_IN_ACCEL, "speed", declare_IFACE_IN_ACCEL);
TC_REGISTER_SHEET(IFACE_OUT_ACCEL, "speed", declare_IFACE_OUT_ACCEL);
