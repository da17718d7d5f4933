// Sheet C_OPERATE: operating options that this system does not offer. C5B
// (shed-to-track of the remote speed and load setpoints) is constant false,
// so the remote channels' track inputs never hold.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(C_OPERATE, "config_checks") {
  // _R160_TASK_25, with the configuration lists.
  PassSeq q{RateGroup::R160, 25, 9520};
  s.add<BName>("C5B", q, {0});
}
