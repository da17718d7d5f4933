// The speed sheets, for the tuning tests that still link them by this name.
// Each speed sheet registers itself from its own file (executive/registry.h);
// this header goes once nothing includes it.
#pragma once
#include <vector>

#include "executive/registry.h"

inline std::vector<SheetFn> speed_sheets() { return sheets_in_area({"speed"}); }
