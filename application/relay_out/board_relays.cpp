#include "application/relay_out/board_relays.h"

#include <string>

#include "application/common/channel_number.h"
#include "application/common/family_relay_places.h"
#include "blocks/relay_channel.h"

namespace {

using family_relay_places::kNone;
using family_relay_places::Piece;
using family_relay_places::place;
using channel_number::two_digits;

// Where each relay's pieces run. The fast halves share the 10 ms task functions
// 28 to 30 in relay order (after the extraction blocks of task function 28);
// each relay's board block follows the channel's last step. Part A of relay n
// comes before the relay's function check (key 1000 n of the same task
// function), part B runs after every part A.
struct BoardRelayPlace {
  int relay;
  Piece fast[2];
  Piece part_a[2];
  Piece part_b[2];
};

constexpr BoardRelayPlace kPlaces[] = {
    {2, {{28, 1010, 1, 8}, kNone}, {{39, 1500, 1, 12}, kNone}, {{170, 100, 13, 40}, kNone}},
    {3, {{28, 1100, 1, 1}, {29, 100, 2, 8}}, {{39, 2500, 1, 12}, kNone}, {{170, 500, 13, 26}, {171, 100, 27, 40}}},
    {4, {{29, 200, 1, 8}, kNone}, {{39, 3500, 1, 1}, {40, 3500, 2, 12}}, {{171, 500, 13, 40}, kNone}},
    {5, {{29, 300, 1, 8}, kNone}, {{40, 4500, 1, 12}, kNone}, {{171, 1000, 13, 26}, {172, 100, 27, 40}}},
    {6, {{29, 400, 1, 8}, kNone}, {{40, 5500, 1, 6}, {41, 5500, 7, 12}}, {{172, 500, 13, 26}, {173, 100, 27, 40}}},
    {7, {{29, 500, 1, 8}, kNone}, {{41, 6500, 1, 12}, kNone}, {{173, 500, 13, 40}, kNone}},
    {8, {{29, 600, 1, 6}, {30, 100, 7, 8}}, {{41, 7500, 1, 6}, {42, 7500, 7, 12}}, {{173, 1000, 13, 26}, {174, 100, 27, 40}}},
};

RelayChannelWiring wiring(int relay) {
  const std::string nn = two_digits(relay);
  RelayChannelWiring w;
  w.fast = RateGroup::R10;
  w.modbus_command = "MOD_RELAY.RELAY" + std::to_string(relay) + "_ON.OR";
  w.config_enable = "MASTER.IO_LOCK_OR_PWR.B_NAME";
  w.sample_pulse = "CALMODE.CFG_SAMPL_OK.B_NAME";
  w.wizard_enable = "CNFG_WIZ.WIZARD.B_NAME";
  w.wizard_function = "CNFG_BO.WIZFUN_RLY_CH" + std::to_string(relay) + ".I_NAME";
  w.force_inhibit = "CALMODE.NOTCALMODE.B_NAME";
  w.function = relay == 2 ? 4 : 1;  // relay 2 is the summary alarm relay
  w.tag = "Relay " + nn;
  return w;
}

}  // namespace

void declare_board_relay_channels(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_BO");
  for (const BoardRelayPlace& at : kPlaces) {
    SheetDecl& inst = s.instance("RELAY_" + two_digits(at.relay));
    const RelayChannelWiring w = wiring(at.relay);
    place(inst, w, RateGroup::R10, at.fast, relay_fast_steps);
    place(inst, w, RateGroup::R160, at.part_a, relay_config_steps);
    place(inst, w, RateGroup::R160, at.part_b, relay_config_steps);
  }
}
