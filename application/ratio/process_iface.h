// The process controllers' and the extraction demand's interface sheets as a
// family of table-driven interface sheets: the 10 and 20 ms copies beside the
// controllers' other copies, the 80 ms copies before the setpoint sheets, the
// others after the controllers' own 160 ms sheets.
#pragma once
#include "application/common/iface.h"
#include "application/ratio/process_iface_table.h"
#include "blocks/names.h"

namespace process_iface {

// Its stored values are built at start-up, before any sheet is declared.
inline const iface::Family kFamily{kCopies, stored(), {32, 13, 87, 9, 87}};

// The output sheet IFACE_OUT_<x> of controller x ("EXT", "INL", "EXH"): its
// rows of the tables at keys from `first_key` on, and the tuner in use beside
// the other 80 ms copies.
inline SheetDecl& declare_out(AppDecl& app, const std::string& x, int first_key, SrcLoc loc = SrcLoc::current()) {
  const std::string sheet = "IFACE_OUT_" + x;
  SheetDecl& s = app.sheet(sheet);
  iface::Placer placer(first_key);
  iface::declare_table(s, kFamily, sheet, placer, {}, loc);
  PassSeq dyn{RateGroup::R80, 9, first_key + 900};
  s.add<BName>("USING_OPTIDYN", dyn, {x + "_CTRL.OPTI_STATUS.OPTIDYN_IN_USE.AND"}, loc);
  return s;
}

}  // namespace process_iface
