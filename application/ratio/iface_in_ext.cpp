// IFACE_IN_EXT: the service tool's start, stop and accept commands of the extraction controller's tuner (1 s each).
#include "blocks/hmi.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_EXT(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_EXT");
  PassSeq q{RateGroup::R40, 11, 102};
  auto& cmd = s.add<HmiVal<3, 1>>("ANLYZ", q);
  for (auto& in : cmd.IN) s.named(in);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXT, "ratio", declare_IFACE_IN_EXT);
