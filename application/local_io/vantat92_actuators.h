// The two actuator output blocks of the board sheet VANTAT92_IO. Each runs
// right after the shutdown selection of its actuator channel CNFG_ACT.ACT_0n
// and hands the channel's demand (after the simulation switch) to the board
// driver on the output stage latched at start-up.
#pragma once
#include <string>

#include "blocks/act_channel.h"
#include "executive/declare.h"

namespace vantat92_actuators {

// Actuator n (1 or 2, board channel 5 + n), placed at q.
inline void declare(AppDecl& app, PassSeq& q, int n) {
  SheetDecl& s = app.sheet("VANTAT92_IO");
  const std::string name = "ACT_0" + std::to_string(n);
  const std::string ch = "CNFG_ACT." + name + ".";
  auto& b = s.add<BoardActOut>(name, q);
  b.channel = 5 + n;
  s.wire(b.DMD, "CNFG_ACT.SIM_MODE" + std::to_string(n) + ".A_SW");
  s.wire(b.SD, ch + "SD.B_NAME");
  s.wire(b.RANGE, ch + "RANGE.I_NAME");
  s.wire(b.MA_0, ch + "MA_0.A_NAME");
  s.wire(b.MA_100, ch + "MA_100.A_NAME");
  s.wire(b.DITHER, ch + "ACT_DITHER.A_NAME");
  s.wire(b.GAIN, "CNFG_ACT." + name + "_GAIN.A_NAME");
  s.wire(b.OFFSET_PCT, n == 1 ? "CNFG_ACT.MA_TO_PCT.MULTIPLY" : "CNFG_ACT.ACT2_MA_TO_PCT.MULTIPLY");
}

}  // namespace vantat92_actuators
