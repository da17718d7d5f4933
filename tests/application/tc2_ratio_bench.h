// Bench of the ratio limiter sheets (RATIO_LIM, RATIO_CALC, IFACE_IN_RATIO,
// IFACE_OUT_RATIO) with every neighbour a stub, on the manual clock.
#pragma once
#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> ratio_sheets() {
  return sheets_named({"RATIO_LIM", "RATIO_CALC", "IFACE_IN_RATIO", "IFACE_OUT_RATIO"});
}
