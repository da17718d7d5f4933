// IFACE_IN_SPEED: the service tool's tuning requests of the speed controller and its requests to use the tuned gains (2 s each).
#include "blocks/hmi.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_SPEED(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_SPEED");
  PassSeq q{RateGroup::R40, 12, 100};
  auto& cmd = s.add<HmiVal<4, 2>>("ANLYZ_RQST", q);
  for (auto& in : cmd.IN) s.named(in);
  auto& use = s.add<HmiVal<3, 2>>("USE_OPID_OUTS", q);
  for (auto& in : use.IN) s.named(in);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_SPEED, "speed", declare_IFACE_IN_SPEED);
