// Sheet CNFG_COM_TRAX: settings of the synchronizer/load-control device on its
// Modbus link. Here the names of the list entries that say whether the device
// is used, synchronises and load-shares; the feature flags read them.
#include "application/config/config_lists.h"
#include "executive/registry.h"

namespace {

void declare_CNFG_COM_TRAX(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_COM_TRAX");

  // _R160_TASK_30, before the feature flags of CNFG_CHECK.
  PassSeq q{RateGroup::R160, 30, 2900};
  s.add<BName>("USE_TRAX2", q, {"CONFIG_B.LIST_1"});
  s.add<BName>("USE_SYNC", q, {"CONFIG_B.LIST_3"});
  s.add<BName>("USE_LDS", q, {"CONFIG_B.LIST_4"});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_COM_TRAX, "links", declare_CNFG_COM_TRAX);
