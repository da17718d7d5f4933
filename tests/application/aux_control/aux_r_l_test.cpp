// The auxiliary controller's sampled settings under a configuration whose
// setpoint range is crossed and huge (the largest values the configuration
// accepts): the step amount and the remote range ends, whose running limits
// come from that range, keep values their own ranges allow, as a service write
// would have to; a value saved outside them is clamped at the next start.
#include <gtest/gtest.h>

#include "executive/link.h"
#include "tests/application/aux_control/aux_control.h"

namespace {

TEST(AuxSampledRange, CrossedHugeSetpointRangeStoresOnlyAllowedValues) {
  AuxBench b;
  b.configure(true, 1e30, -1e30);
  b.all_groups_ran();
  b.run_ms(2000);
  const struct {
    const char* pin;
    double lo, hi;
  } rows[] = {
      {"AUX_R_L.SP_STEP", -100, 100},
      {"REMOTE_AUX.RMT_AUX_MN", -20000, 20000},
      {"REMOTE_AUX.RMT_AUX_MX", -20000, 20000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const double stored = b.get(std::string(row.pin) + ".TUNE");
    EXPECT_GE(stored, row.lo);
    EXPECT_LE(stored, row.hi);
  }
  // The step limits cross: the lower one (the negated step limit) wins in the
  // block's output, while the stored amount stays at its own maximum.
  EXPECT_GT(b.get("AUX_R_L.SP_STEP.SAMP_TUNE"), 100);
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.TUNE"), 100);

  // Values a save file could still hold from before: clamped when the blocks
  // are initialised at the next start.
  b.set("AUX_R_L.SP_STEP.TUNE", -1e30);
  b.set("REMOTE_AUX.RMT_AUX_MN.TUNE", 1e30);
  init_block_values();
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.TUNE"), -100);
  EXPECT_EQ(b.get("REMOTE_AUX.RMT_AUX_MN.TUNE"), 20000);
}

}  // namespace
