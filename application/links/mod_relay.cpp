// Sheet MOD_RELAY: the Modbus commands of board relays 2 ... 8, put out by a
// relay channel set to relay function 36. Relay n has a latch, set by its
// Modbus on-coil or the saved input RLYn_ON.IN_2 and reset by its off-coil or
// RLYn_OFF.IN_2 (set wins), and a momentary coil that holds the relay on
// while it is set. RELAYn_ON.OR is the momentary coil, the saved input
// RELAYn_ON.IN_2 or the latch. Runs in _R80_TASK_1, after the coil list of
// this pass (keys 2600 ...).
#include <string>

#include "blocks/latches.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

struct RelayCoils {
  int relay, on, off, momentary;
};

// Coils of link 1 for each board relay.
constexpr RelayCoils kCoils[] = {{2, 43, 44, 75}, {3, 45, 46, 76}, {4, 47, 48, 77}, {5, 49, 50, 78},
                                 {6, 51, 52, 79}, {7, 53, 54, 80}, {8, 94, 95, 96}};

std::string coil(int n) { return "MOD_BW.BW_CMD.SEL_" + std::to_string(n); }

TC_SHEET(MOD_RELAY, "links") {
  PassSeq q{RateGroup::R80, 1, 2600};
  for (const RelayCoils& r : kCoils) {
    const std::string k = std::to_string(r.relay);
    auto& on = s.add<Or<2>>("RLY" + k + "_ON", q, {coil(r.on), 0});
    s.tunable(on.IN[1], false);
    auto& off = s.add<Or<2>>("RLY" + k + "_OFF", q, {coil(r.off), 0});
    s.tunable(off.IN[1], false);
    s.add<Latch>("RELAY_" + k, q, {"RLY" + k + "_ON.OR", "RLY" + k + "_OFF.OR"});
    auto& cmd = s.add<Or<3>>("RELAY" + k + "_ON", q, {coil(r.momentary), 0, "RELAY_" + k + ".LATCH"});
    s.tunable(cmd.IN[1], false);
  }
}

}  // namespace
