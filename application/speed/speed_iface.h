// The speed, load and valve interface sheets as a family of table-driven
// interface sheets: their copies run late in each pass, after the speed and
// valve sheets.
#pragma once
#include "application/common/iface.h"
#include "application/speed/speed_iface_table.h"

namespace speed_iface {

inline constexpr iface::Family kFamily{kCopies, kStored, {38, 14, 20, 50, 99}};

}  // namespace speed_iface
