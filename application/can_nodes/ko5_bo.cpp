// Sheet KO5_BO: the sixteen relays of distributed I/O node 5. Relay n is an
// instance of the relay output channel (RELAY_nn) and a node output block
// (BOUT_nn) that makes the channel's command bit n - 1 of the node's relay
// word, held off while the I/O is locked, and shows the complement of the
// node's readback bit. Function 36 of relays 1 to 8 follows the relay's Modbus
// command MOD_RELAYn_ON; relays 9 to 16 have none and follow their own saved
// input RLY_SEL_STAT.IN_36. Node configuration (CNFG_CAN2) enables the sampling
// and switches forcing off, except on a relay with manual relay control.
//
// Placement:
//   _R40_TASK_12 .. 15   fast halves in relay order, each output block right
//                        after its channel's command (task function 15 then
//                        runs the idle-time blocks, keys from 500)
//   _R160_TASK_113       wizard settings (key 3000), before the configuration
//                        halves of the same pass
//   _R160_TASK_143 .. 158  configuration halves in relay order, around the
//                        analog-input configuration pieces of task functions
//                        144 (keys 100 ...), 153 (9000 ...) and 154 (10 ...)
//   _R80_TASK_34         latched commands of relays 1 and 2, at its end
//                        (keys 9010 ...)
//   _R80_TASK_35         latched commands of relays 3 to 8 (keys 100 n ...),
//                        each followed by its Modbus relay command; those of
//                        relays 6 to 8 read the latches of KO6_BO ... KO8_BO
#include <string>

#include "application/can_nodes/node_relay_commands.h"
#include "application/common/channel_number.h"
#include "application/common/family_relay_places.h"
#include "blocks/names.h"
#include "blocks/relay_channel.h"
#include "blocks/relay_outputs.h"
#include "executive/registry.h"

namespace {

using family_relay_places::kNone;
using family_relay_places::Piece;
using family_relay_places::place;
using channel_number::two_digits;

struct NodeRelayPlace {
  int relay;
  Piece fast[2];
  Piece config[2];
};

constexpr NodeRelayPlace kPlaces[] = {
    {1, {{12, 500, 1, 6}, {13, 100, 7, 8}}, {{143, 5000, 1, 20}, {144, 10, 21, 40}}},
    {2, {{13, 200, 1, 8}, kNone}, {{144, 500, 1, 12}, {145, 100, 13, 40}}},
    {3, {{13, 300, 1, 8}, kNone}, {{145, 500, 1, 16}, {146, 100, 17, 40}}},
    {4, {{13, 400, 1, 8}, kNone}, {{146, 500, 1, 20}, {147, 100, 21, 40}}},
    {5, {{13, 500, 1, 8}, kNone}, {{147, 500, 1, 25}, {148, 100, 26, 40}}},
    {6, {{13, 600, 1, 8}, kNone}, {{148, 500, 1, 28}, {149, 100, 29, 40}}},
    {7, {{13, 700, 1, 2}, {14, 100, 3, 8}}, {{149, 500, 1, 32}, {150, 100, 33, 40}}},
    {8, {{14, 200, 1, 8}, kNone}, {{150, 500, 1, 36}, {151, 100, 37, 40}}},
    {9, {{14, 300, 1, 8}, kNone}, {{151, 500, 1, 40}, kNone}},
    {10, {{14, 400, 1, 8}, kNone}, {{151, 1000, 1, 2}, {152, 100, 3, 40}}},
    {11, {{14, 500, 1, 8}, kNone}, {{152, 500, 1, 8}, {153, 100, 9, 40}}},
    {12, {{14, 600, 1, 7}, {15, 100, 8, 8}}, {{154, 100, 1, 40}, kNone}},
    {13, {{15, 200, 1, 8}, kNone}, {{154, 500, 1, 20}, {155, 100, 21, 40}}},
    {14, {{15, 300, 1, 8}, kNone}, {{155, 500, 1, 20}, {156, 100, 21, 40}}},
    {15, {{15, 400, 1, 8}, kNone}, {{156, 500, 1, 20}, {157, 100, 21, 40}}},
    {16, {{15, 450, 1, 8}, kNone}, {{157, 500, 1, 20}, {158, 100, 21, 40}}},
};

RelayChannelWiring wiring(int relay) {
  const std::string n = std::to_string(relay);
  RelayChannelWiring w;
  w.fast = RateGroup::R40;
  if (relay <= 8) w.modbus_command = "KO5_BO.MOD_RELAY" + n + "_ON.OR";
  w.config_enable = "CNFG_CAN2.CNFG_KORV.B_NAME";
  w.sample_pulse = "CNFG_CAN2.SAMPL_LIVE.AND";
  w.wizard_enable = "KO5_BO.WIZ_4RELAYS.B_NAME";
  w.wizard_function = "KO5_BO.WIZFUN_RLY_CH" + n + ".I_NAME";
  w.force_inhibit = "CNFG_CAN2.CNFG_KORV.B_NAME";
  w.function = 1;
  w.tag = "KO5 Relay " + two_digits(relay);
  return w;
}

TC_SHEET(KO5_BO, "can_nodes") {
  // The wizard's settings for the sixteen relays.
  PassSeq q{RateGroup::R160, 113, 3000};
  auto& wiz = s.add<BName>("WIZ_4RELAYS", q);
  s.tunable(wiz.IN, false);
  for (int n = 1; n <= 16; ++n) {
    auto& f = s.add<IName>("WIZFUN_RLY_CH" + std::to_string(n), q);
    s.tunable(f.IN, 1, 1, 80);
  }

  for (const NodeRelayPlace& at : kPlaces) {
    const std::string nn = two_digits(at.relay);
    SheetDecl& inst = s.instance("RELAY_" + nn);
    const RelayChannelWiring w = wiring(at.relay);
    place(inst, w, RateGroup::R40, at.fast, relay_fast_steps);
    place(inst, w, RateGroup::R160, at.config, relay_config_steps);
    PassSeq out = PassSeq::after(RateGroup::R40, "KO5_BO.RELAY_" + nn + ".ENERGIZE_CMD");
    s.add<NodeRelayOut>("BOUT_" + nn, out, {"KO5_BO.RELAY_" + nn + ".RLY_OUT.B_SW"});
  }

  // The latched commands of relays 1 to 5, and the Modbus relay commands of
  // relays 1 to 8, each right after its latch.
  for (int n = 1; n <= 8; ++n) {
    PassSeq rq = node_relay::place(n);
    if (n <= 5) {
      node_relay::latch(s, rq, n);
    } else {
      rq.position += 3;  // after RLYn_ON, RLYn_OFF and RELAY_n of sheet KOn_BO
    }
    node_relay::modbus_command(s, rq, n, "KO" + std::to_string(n <= 5 ? 5 : n) + "_BO");
  }
}

}  // namespace
