#include "blocks/board_discrete.h"

#include "platform/kernel.h"

namespace {

constexpr int kInputs = 20;
std::uint32_t unbound_lo = 0, unbound_hi = 0;
const TimerValue unbound_stamps[kInputs] = {};

// Clears the input's bit in both of the driver's latch words, so that the
// driver latches and stamps its next edges again.
void rearm_driver(std::uint32_t mask) {
  const int key = platform::int_lock();
  *board_edge_latches.lo_latch &= ~mask;
  *board_edge_latches.hi_latch &= ~mask;
  platform::int_unlock(key);
}

}  // namespace

BoardEdgeLatches board_edge_latches = {&unbound_lo, &unbound_hi, unbound_stamps, unbound_stamps};

void board_edge_latches_reset() {
  unbound_lo = unbound_hi = 0;
  board_edge_latches = {&unbound_lo, &unbound_hi, unbound_stamps, unbound_stamps};
}

void BoardDiscreteIn::pass() {
  const std::int32_t raw = *RAW_IN;
  *BI_VANTA = raw;
  *BI_NOT = bit(raw == 0);
  const std::uint32_t mask = 1u << input;
  if (gated && *TS_ENABLE != 1) {
    // Captures disabled: nothing captured, the driver's bit cleared on every
    // pass so that enabling starts from a clean latch; the times are kept.
    *LO_TSEVENT = 0;
    *HI_TSEVENT = 0;
    *ARM = 3;
    rearm_driver(mask);
    return;
  }
  if (*TS_RESET == 1) {
    *LO_TSEVENT = 0;
    *HI_TSEVENT = 0;
    *ARM = 3;
    rearm_driver(mask);
  }
  // The copies were taken before the re-arm: an edge latched before it is
  // still captured in this pass.
  if ((static_cast<std::uint32_t>(*LO_EVT) & mask) && (*ARM & 1)) {
    *LO_TSEVENT = 1;
    *ARM &= ~1;
    *LO_TIME = board_edge_latches.lo_stamps[input];
  }
  if ((static_cast<std::uint32_t>(*HI_EVT) & mask) && (*ARM & 2)) {
    *HI_TSEVENT = 1;
    *ARM &= ~2;
    *HI_TIME = board_edge_latches.hi_stamps[input];
  }
}
