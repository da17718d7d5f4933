// IFACE_IN_SPEED: the service tool's tuning requests of the speed controller and its requests to use the tuned gains (2 s each),
// and its slower/faster commands of the tuner's fast/slow setting (100 s each).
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

  // _R160_TASK_108, right before the fast/slow setting that reads it.
  q = {RateGroup::R160, 108, 490};
  auto& fast_slow = s.add<HmiVal<2, 100>>("ADJ_FAST_SLOW", q);
  for (auto& in : fast_slow.IN) s.named(in);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_SPEED, "speed", declare_IFACE_IN_SPEED);
