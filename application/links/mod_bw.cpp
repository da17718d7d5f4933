// Sheet MOD_BW: the coil command list of Modbus link 1. The 113 coil values
// become the commands SEL_1 ... SEL_113 while Modbus commands are enabled (or
// while a command of the previous pass is still to be cleared), after a hold-off
// once they become enabled.
#include <string>

#include "blocks/alarms.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr int kCoils = 113;

TC_SHEET(MOD_BW, "links") {
  // _R160_TASK_55, after the port blocks of MOD: Modbus commands not enabled,
  // the input of the hold-off.
  PassSeq slow{RateGroup::R160, 55, 600};
  s.add<Not>("NOT_USED", slow, {"RMT_LOCAL.ANY_MOD_EN.OR"});

  // _R160_TASK_119, after the link permission of MOD: the hold-off, on at
  // once while no Modbus enable is set and off in the eighth pass (1.12 s)
  // after one is.
  PassSeq hold{RateGroup::R160, 119, 2950};
  s.add<Delay>("DLY_ON", hold, {"NOT_USED.NOT", 0, 1.0});

  // _R80_TASK_1, after the keypad's reset and before the Modbus reset that
  // reads command 5: the list, evaluated while commands are enabled or some
  // command was passed in the previous pass; it is cleared at the start of
  // every evaluated pass, so a command follows its coil as a level.
  auto& latch = s.block<ZMinus1B>("ZLATCH", RateGroup::R80);
  s.wire(latch.IN, "BW_CMD.LATCH1");
  PassSeq q{RateGroup::R80, 1, 700};
  s.add<Or<2>>("OR_ENABLE", q, {"ZLATCH.ZMINUS1_B", "RMT_LOCAL.ANY_MOD_EN.OR"});
  auto& run = s.add<EnabledGroup>("BW_CMD_EN", q, {"OR_ENABLE.OR"});
  auto& list = s.block<FirstOut<kCoils>>("BW_CMD", run.members);
  for (int k = 0; k < kCoils; ++k) s.wire(list.IN[k], "MOD.MOD1.BW_V_" + std::to_string(k + 1));
  s.wire(list.RST, 1);
  s.wire(list.INHIBIT, "DLY_ON.DELAY");
}

}  // namespace
