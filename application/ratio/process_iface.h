// The process controllers' and the extraction demand's interface sheets as a
// family of table-driven interface sheets: the 10 and 20 ms copies beside the
// controllers' other copies, the 80 ms copies before the setpoint sheets, the
// others after the controllers' own 160 ms sheets.
#pragma once
#include "application/common/iface.h"
#include "application/ratio/process_iface_table.h"

namespace process_iface {

inline constexpr iface::Family kFamily{kCopies, kStored, {32, 13, 87, 9, 87}};

}  // namespace process_iface
