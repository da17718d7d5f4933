// The speed monitor of MPU and the controlled-stop terms of MPU_OVRD, in the
// 160 ms task function they share with the Modbus values: the lag's
// coefficient floor, a non-finite speed, and where they run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "executive/rederive.h"
#include "support/pass_order.h"
#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

// Past the start-up clamp with both probes at `speed`, the monitor settled.
void settle(SpeedBench& b, float speed) {
  for (const char* ch : {"VANTAT92_IO.TSS_01.", "VANTAT92_IO.TSS_02."}) {
    b.set(std::string(ch) + "TSS_VANTA", speed);
    b.set(std::string(ch) + "MONITOR", speed);
  }
  b.run_ms(2100);
  b.run_passes(R160, 60);
}

// A time constant of 0 is taken as 2T / 3.14: k = 0.16 / (2 x 0.1019 + 0.16),
// so a step of the speed moves the filtered speed by k x the step in one pass
// and the derivative reads that change per second.
TEST(Links5SpeedMonitor, CoefficientFloorForATimeConstantOfZero) {
  SpeedBench b;
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.set("CNFG_CHECK.USE_MPU2.B_NAME", 1);
  b.set("MPU.SPD_MONTOR.LAG_TAU", 0);
  special_case_tune(b.bench().address("MPU.SPD_MONTOR.LAG_TAU"));
  settle(b, 0);
  ASSERT_EQ(b.get("MPU.SPEED.MULTIPLY"), 0);
  for (const char* ch : {"VANTAT92_IO.TSS_01.", "VANTAT92_IO.TSS_02."}) {
    b.set(std::string(ch) + "TSS_VANTA", 1000);
    b.set(std::string(ch) + "MONITOR", 1000);
  }
  b.run_passes(R160);
  const float k = 0.16f / (2.0f * (2.0f * 0.16f / 3.14f) + 0.16f);
  EXPECT_NEAR(k, 0.44, 0.01);
  EXPECT_NEAR(b.get("MPU.SPEED.MULTIPLY"), 1000 * k, 0.01);
  EXPECT_NEAR(b.get("MPU.SPD_DRV.MULTIPLY"), 1000 * k / 0.16, 0.1);
}

// A speed that is not a number feeds 0 into the filter: its outputs stay finite.
TEST(Links5SpeedMonitor, NonFiniteSpeedFeedsZero) {
  SpeedBench b;
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  settle(b, 1000);
  ASSERT_NEAR(b.get("MPU.SPEED.MULTIPLY"), 1000, 0.5);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const char* ch : {"VANTAT92_IO.TSS_01.", "VANTAT92_IO.TSS_02."}) {
    b.set(std::string(ch) + "TSS_VANTA", nan);
    b.set(std::string(ch) + "MONITOR", nan);
  }
  b.run_passes(R160);
  ASSERT_TRUE(std::isnan(b.get("MPU.TURB_SPD.A_NAME")));
  const double lag = b.get("MPU.SPD_MONTOR.LAG"), deriv = b.get("MPU.SPD_MONTOR.DERIV");
  EXPECT_TRUE(std::isfinite(lag));
  EXPECT_TRUE(std::isfinite(deriv));
  EXPECT_LT(lag, 500);  // falling towards 0
  EXPECT_LT(deriv, 0);
  b.run_passes(R160, 60);
  EXPECT_NEAR(b.get("MPU.SPEED.MULTIPLY"), 0, 0.5);
}

// The pieces run in _R160_TASK_125 in this order; the rest of MPU_OVRD stays
// in _R160_TASK_2.
TEST(Links5SpeedMonitor, PiecesRunInTheModbusValuesTaskFunction) {
  SpeedBench b;
  const auto at = test_support::pass_order_positions();
  const char* order[] = {"MPU.SPDDIV2",          "MPU.SPD_MONTOR",        "MPU.SPD_DRV",
                         "MPU.SPEED",            "MPU.IDLE_MIN",          "MPU.MAX_SPD",
                         "MPU.MIN_ENTR",         "MPU_OVRD.OVRD_OFF_1",   "MPU_OVRD.SPD1LTMIN",
                         "MPU_OVRD.SPD1LT_MIN",  "MPU_OVRD.OR_ATMIN",     "MPU_OVRD.CSTOPOVRD1",
                         "MPU_OVRD.SPD2LTMIN",   "MPU_OVRD.SPD2LT_MIN",   "MPU_OVRD.CSTOP_OVRD"};
  int last = -1;
  for (const char* step : order) {
    SCOPED_TRACE(step);
    const auto it = at.find(step);
    ASSERT_NE(it, at.end());
    EXPECT_EQ(it->second.first, "_R160_TASK_125");
    EXPECT_GT(it->second.second, last);
    last = it->second.second;
  }
  for (const char* step : {"MPU_OVRD.OVRD_OFF_2", "MPU_OVRD.MIN_LVL_1", "MPU_OVRD.DLY_CTRL1"})
    EXPECT_EQ(at.at(step).first, "_R160_TASK_2") << step;
}

}  // namespace
