// Sheet C_DRIVER: the second unit code of the actuator readout for the
// Modbus map.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_C_DRIVER(AppDecl& app) {
  SheetDecl& s = app.sheet("C_DRIVER");
  PassSeq q{RateGroup::R160, 77, 400};
  auto& c4b = s.add<IName>("C4B", q);
  s.tunable(c4b.IN, 5, 1, 5);
}

}  // namespace

TC_REGISTER_SHEET(C_DRIVER, "speed", declare_C_DRIVER);
