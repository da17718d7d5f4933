// Sheet QT_ALM_LOGIC: the service-only reset of the maintenance alarm, a
// momentary command of the service tool that ends by itself after 1 s.
//
// Placement: _R160_TASK_11, before the maintenance alarm of ALM_LOGIC.
#include "blocks/hmi.h"
#include "executive/registry.h"

TC_SHEET(QT_ALM_LOGIC, "sequencing") {
  PassSeq q{RateGroup::R160, 11, 1000};
  auto& rst = s.add<HmiVal<1, 1>>("SERVONLY_RSET", q);
  s.named(rst.IN[0]);
}
