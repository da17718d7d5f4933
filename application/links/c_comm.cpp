// Sheet C_COMM: Modbus link 1 in use, and the serial port's protocol and slave
// address.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(C_COMM, "links") {
  // _R160_TASK_55, before the port settings of sheet MOD.
  PassSeq q{RateGroup::R160, 55, 100};
  auto& c1 = s.add<BName>("C1", q);
  s.tunable(c1.IN, false, {.write_level = 3});
  auto& c3 = s.add<IName>("C3", q);
  s.tunable(c3.IN, 1, 1, 2);
  auto& c4 = s.add<IName>("C4", q);
  s.tunable(c4.IN, 1, 1, 247);
}
