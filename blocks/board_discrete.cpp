#include "blocks/board_discrete.h"

#include "platform/kernel.h"

namespace {

// Clears the input's bit in both of the driver's latch words, so that the
// driver latches and stamps its next edges again.
void rearm_driver(std::uint32_t mask) {
  const int key = platform::int_lock();
  *block_port.edge_latches.lo_latch &= ~mask;
  *block_port.edge_latches.hi_latch &= ~mask;
  platform::int_unlock(key);
}

}  // namespace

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
    *LO_TIME = block_port.edge_latches.lo_stamps[input];
  }
  if ((static_cast<std::uint32_t>(*HI_EVT) & mask) && (*ARM & 2)) {
    *HI_TSEVENT = 1;
    *ARM &= ~2;
    *HI_TIME = block_port.edge_latches.hi_stamps[input];
  }
}
