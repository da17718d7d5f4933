// Bench of the speed sheets: links them with stubs for every neighbour and runs
// them on the manual clock in whole 5 ms scheduler ticks, as the controller
// does. Each group runs at its own frame starts (10 ms at 0, 20, 30 ... ms;
// 40 ms at 0, 50, 90 ...; 80 ms at 0, 90, 170 ...; 160 ms at 0, 170, 330 ...),
// and a pin of another group reaches it only through the transfer at the start
// of the slower group's frame. Stubs (pins of sheets not built here) belong to
// no group and are read directly by every group.
#pragma once
#include <string>
#include <string_view>

#include "executive/registry.h"
#include "support/sheet_bench.h"

// The speed sensing, critical-speed and acceleration-limiter sheets.
inline std::vector<SheetFn> speed_pilot_sheets() {
  return sheets_named({"MPU", "MPU_OVRD", "S_MPU_OVRD", "ACCEL", "CRIT_SPD", "ACCEL_CTRL", "ACCEL_SETPT",
                       "IFACE_IN_ACCEL", "IFACE_OUT_ACCEL"});
}

class SpeedBench : public SheetBench {
 public:
  SpeedBench() : SheetBench(speed_pilot_sheets()) {}
};
