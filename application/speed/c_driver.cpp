// Sheet C_DRIVER: the second unit code of the actuator readout for the
// Modbus map.
#include "application/common/settings.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(C_DRIVER, "speed") {
  PassSeq q{RateGroup::R160, 77, 400};
  settings::integer(s, q, "C4B", 5, 1, 5);
}
