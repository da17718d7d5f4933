// The eight relay blocks of the board sheet VANTAT92_IO. Each passes its
// relay's command of the 10 ms pass to the I/O gather and compares the relay's
// readback with the command of one frame earlier; it runs right after the step
// that completes the command, so DISPLAY carries the command of the same pass.
#pragma once
#include <string>

#include "blocks/relay_outputs.h"
#include "executive/declare.h"

namespace vantat92_relays {

// Relay 1's command comes from sheet CNFG_BO, computed earlier in the pass;
// its block leads the board relays in _R10_TASK_28. Relays 2 to 8 follow the
// command step of their channel CNFG_BO.RELAY_nn.
inline void declare(AppDecl& app) {
  SheetDecl& s = app.sheet("VANTAT92_IO");
  PassSeq first{RateGroup::R10, 28, 1000};
  auto& r1 = s.add<BoardRelay>("RELAY_01", first, {"CNFG_BO.RLY_OUT.B_SW"});
  s.named(r1.READBACK);
  for (int n = 2; n <= 8; ++n) {
    const std::string channel = "CNFG_BO.RELAY_0" + std::to_string(n);
    PassSeq q = PassSeq::after(RateGroup::R10, channel + ".ENERGIZE_CMD");
    auto& r = s.add<BoardRelay>("RELAY_0" + std::to_string(n), q, {channel + ".ENERGIZE_CMD.B_NAME"});
    s.named(r.READBACK);
  }
}

}  // namespace vantat92_relays
