// Sheet SIO_1: a new alarm for the Modbus link 1 alarm contact.
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(SIO_1, "sequencing") {
  // _R160_TASK_132, between the link's commands and its alarm contact.
  PassSeq q{RateGroup::R160, 132, 250};
  s.add<And<2>>("SET_ALM", q, {"ALARMS.ANY_ALM.B_NAME", "ALARMS.ANY.HORN"});
}
