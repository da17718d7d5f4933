// The cascade's sampled settings held within the setpoint range: the rated
// setpoint and the Modbus entered value. Crossed range limits give the lower
// one, and what the block stores back never leaves the setting's own range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/application/ctrl2_bench.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

TEST(CascCrossedLimits, RatedSetpointAndModbusValueKeepTheLowerLimit) {
  const struct {
    double min, max, value, out, stored;
  } rows[] = {
      {0, 100, 50, 50, 50},                  // within the range
      {0, 100, 150, 100, 100},               // above it
      {0, 100, -5, 0, 0},                    // below it
      {80, 20, 50, 80, 80},                  // crossed: between the limits
      {80, 20, 90, 80, 80},                  // crossed: above both
      {80, 20, 10, 80, 80},                  // crossed: below both
      {30000, 25000, 0, 30000, 20000},       // crossed beyond the own range: stored at its maximum
      {-30000, -25000, 0, -25000, -20000},   // a range below the own range: stored at its minimum
  };
  for (const char* pin : {"CASC_CTRL.RTD_SETPT", "CASC_ENTRD.M1_SMP_TUN"}) {
    Ctrl2Bench b;
    b.configure_cascade();
    b.all_groups_ran();
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(pin) + " " + std::to_string(row.min) + " .. " + std::to_string(row.max) + ": " +
                   std::to_string(row.value));
      b.set("CNFG_CASC.MIN_SP.A_NAME", row.min);
      b.set("CNFG_CASC.MAX_SP.A_NAME", row.max);
      b.run_passes(R160, 2);
      b.set(std::string(pin) + ".TUNE", row.value);
      b.run_passes(R160);
      EXPECT_EQ(b.get(std::string(pin) + ".SAMP_TUNE"), row.out);
      EXPECT_EQ(b.get(std::string(pin) + ".TUNE"), row.stored);
      EXPECT_EQ(b.get(std::string(pin) + ".HI_LIM_OUT"), std::max(row.min, row.max));
    }
  }
}

}  // namespace
