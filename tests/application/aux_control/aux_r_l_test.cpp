// The auxiliary controller's sampled settings under a configuration whose
// setpoint range is crossed and huge (the largest values the configuration
// accepts): the step amount and the remote range ends, whose running limits
// come from that range, hold the value in force in their tunables, beyond
// their own ranges where the limits lie there; a value saved outside the own
// range is clamped at the next start.
#include <gtest/gtest.h>

#include "executive/link.h"
#include "tests/application/aux_control/aux_control.h"

namespace {

TEST(AuxSampledRange, CrossedHugeSetpointRangeHoldsTheValueInForce) {
  AuxBench b;
  b.configure(true, 1e30, -1e30);
  b.all_groups_ran();
  b.run_ms(2000);
  for (const char* pin : {"AUX_R_L.SP_STEP", "REMOTE_AUX.RMT_AUX_MN", "REMOTE_AUX.RMT_AUX_MX"}) {
    SCOPED_TRACE(pin);
    EXPECT_EQ(b.get(std::string(pin) + ".TUNE"), b.get(std::string(pin) + ".SAMP_TUNE"));
  }
  // The step limits cross: the lower one (the negated step limit) wins, in
  // the block's output and in the stored amount alike.
  EXPECT_GT(b.get("AUX_R_L.SP_STEP.SAMP_TUNE"), 100);
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.TUNE"), b.get("AUX_R_L.SP_STEP.LO_LIM_OUT"));

  // Values a save file holds from such a configuration: clamped when the
  // blocks are initialised at the next start.
  b.set("AUX_R_L.SP_STEP.TUNE", -1e30);
  b.set("REMOTE_AUX.RMT_AUX_MN.TUNE", 1e30);
  init_block_values();
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.TUNE"), -100);
  EXPECT_EQ(b.get("REMOTE_AUX.RMT_AUX_MN.TUNE"), 20000);
}

}  // namespace
