// Sheet CONF_CHECK: the remote cascade setpoint needs its analog input.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_CONF_CHECK(AppDecl& app) {
  SheetDecl& s = app.sheet("CONF_CHECK");

  // _R160_TASK_53, after the cascade controller's checks.
  PassSeq q{RateGroup::R160, 53, 3500};
  s.add<Not>("NO_RMT_CASC_AI", q, {"AI_MUX.RMT_CASC_USED.B_NAME"});
  s.add<And<2>>("RMT_CASC_NO_AI", q, {"IFACE_IN_CASC.CAS_RMT.B_NAME", "NO_RMT_CASC_AI.NOT"});
}

}  // namespace

TC_REGISTER_SHEET(CONF_CHECK, "config_checks", declare_CONF_CHECK);
