// Relay node sheet, 40 ms piece: the head of relay 1's fast half (state and
// level-switch selection, the level switch, the options and the inversion).
// Function 36 of relay 1 follows the relay's own Modbus command.
#include "blocks/relay_channel.h"
#include "executive/registry.h"

namespace {

void declare_KO5_BO(AppDecl& app) {
  SheetDecl& s = app.sheet("KO5_BO").instance("RELAY_01");
  RelayChannelWiring w;
  w.fast = RateGroup::R40;
  w.modbus_command = "KO5_BO.MOD_RELAY1_ON.OR";
  PassSeq q{RateGroup::R40, 12, 500};
  relay_fast_steps(s, w, 1, 6, q);
}

}  // namespace

TC_REGISTER_SHEET(KO5_BO, "can_nodes", declare_KO5_BO);
