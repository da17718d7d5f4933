// The latched relay commands of network B's relay node: relay n (1 ... 8) is
// switched on by Modbus command 51 or its saved input RLYn_ON.IN_2, off by
// command 52 or RLYn_OFF.IN_2 (on wins when both are set), and its Modbus
// relay command MOD_RELAYn_ON (sheet KO5_BO for all eight) is command 79, its
// saved input, or the latch. The relay channel puts the command out as relay
// function 36. Commands 51, 52 and 79 act on all eight relays together.
#pragma once
#include <string>

#include "blocks/latches.h"
#include "blocks/logic.h"
#include "executive/declare.h"

namespace node_relay {

// RLYn_ON, RLYn_OFF and the latch RELAY_n of relay n, in the relay's own sheet.
inline void latch(SheetDecl& s, PassSeq& q, int n) {
  const std::string k = std::to_string(n);
  auto& on = s.add<Or<2>>("RLY" + k + "_ON", q, {"MOD_BW.BW_CMD.SEL_51", 0});
  s.tunable(on.IN[1], false);
  auto& off = s.add<Or<2>>("RLY" + k + "_OFF", q, {"MOD_BW.BW_CMD.SEL_52", 0});
  s.tunable(off.IN[1], false);
  s.add<Latch>("RELAY_" + k, q, {"RLY" + k + "_ON.OR", "RLY" + k + "_OFF.OR"});
}

// MOD_RELAYn_ON of sheet KO5_BO, reading the latch of relay n in `latch_sheet`.
inline void modbus_command(SheetDecl& ko5, PassSeq& q, int n, const std::string& latch_sheet) {
  const std::string k = std::to_string(n);
  auto& cmd =
      ko5.add<Or<3>>("MOD_RELAY" + k + "_ON", q, {"MOD_BW.BW_CMD.SEL_79", 0, latch_sheet + ".RELAY_" + k + ".LATCH"});
  ko5.tunable(cmd.IN[1], false);
}

// Task function and first key of relay n's commands: relays 1 and 2 at the end
// of _R80_TASK_34 (after node 3's RTD channels), relays 3 to 8 first in
// _R80_TASK_35, in relay order.
inline PassSeq place(int n) {
  if (n <= 2) return {RateGroup::R80, 34, 9000 + 10 * n};
  return {RateGroup::R80, 35, 100 * n};
}

// Sheet KOn_BO of relay n (6 ... 8): its latched command, at its place.
inline void declare(AppDecl& app, int n) {
  SheetDecl& s = app.sheet("KO" + std::to_string(n) + "_BO");
  PassSeq q = place(n);
  latch(s, q, n);
}

}  // namespace node_relay
