// IFACE_IN_LP_MAN: the LP manual rate and the raise/lower commands of the LP
// manual demand; the other manual settings are those of IFACE_IN_HP_MAN. The
// manual-demand flag and the select output of the LP side are published by
// LP_MAN_RAMP.
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_LP_MAN(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_LP_MAN");
  // _R160_TASK_96.
  PassSeq q{RateGroup::R160, 96, 500};
  s.tunable(s.add<AName>("MAN_RATE", q).IN, 0.25, 0.1, 1);
  // Raise (IN_1) and lower (IN_2) of the LP manual demand, 60 s at most.
  auto& cmd = s.add<HmiVal<2, 60>>("RSE_LWR", q);
  for (auto& in : cmd.IN) s.named(in);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_LP_MAN, "speed", declare_IFACE_IN_LP_MAN);
