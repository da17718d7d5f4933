// IFACE_IN_RATIO: the service tool's start and stop commands of the combined ratio tuning (1 s each).
#include "blocks/hmi.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_RATIO(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_RATIO");
  PassSeq q{RateGroup::R40, 11, 104};
  auto& cmd = s.add<HmiVal<2, 1>>("ANLYZ", q);
  for (auto& in : cmd.IN) s.named(in);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_RATIO, "ratio", declare_IFACE_IN_RATIO);
