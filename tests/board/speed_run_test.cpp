// A speed run through the board model: a 60-tooth wheel (tooth frequency in Hz
// = speed in rpm) from standstill to 3600 rpm and back, with a signal dropout
// at speed. The scheduler filters every 5 ms, the speed-sensor block takes the
// status and outputs every 10 ms.
#include <cmath>

#include "board/VantaTss.h"
#include "board_fixture.h"

namespace {

using SpeedRunTest = BoardTest;

TEST_F(SpeedRunTest, RampUpDropoutAndRampDown) {
  VantaTssData& d = stVantaTssData[0];
  d.SpeedTauMs = 10;
  d.DerivTauMs = 10;
  InitVantaTss(0);
  d.MaxSpeedHz = 4000.0f;  // MinSpeed 80 Hz, slew limit 0.4 Hz per capture
  d.TeethPerCapture = 1;
  d.SlewPctPerSec = 100.0f;
  d.SensorType = 1;

  // Standstill, then 30 rpm rising to 3600 rpm over 10 s, a 200 ms dropout,
  // back down to 30 rpm and standstill.
  host::board_model_set_tooth_profile(0, {{0, 0},
                                          {500, 0},
                                          {500, 30},
                                          {10500, 3600},
                                          {12000, 3600},
                                          {12000, 0},
                                          {12200, 0},
                                          {12200, 3600},
                                          {13500, 3600},
                                          {23500, 30},
                                          {23500, 0},
                                          {24000, 0}});
  const double ramp = (3600.0 - 30.0) / 10.0;  // Hz/s
  const float slew_per_pass = 0.4f * 100.0f;  // 100 captures per 10 ms pass

  float last_speed = 0.0f;
  double worst_ramp_error = 0.0;
  double lowest_in_dropout = 1e9;
  for (int ms = 5; ms <= 24000; ms += 5) {
    host::advance_ms(5);
    FilterVantaTss(0);
    if (ms % 10 != 0) continue;
    ConfigVantaTss(0);
    RunVantaTss(0);
    ReadToothCount(0);
    const double truth = host::board_model_tooth_hz(0, ms);
    const std::uint32_t bits = d.StatusBits;
    SCOPED_TRACE(ms);

    // Never faster than the slew limit lets the filter move.
    ASSERT_LE(std::fabs(d.SpeedHz - last_speed), slew_per_pass + 0.01f);
    last_speed = d.SpeedHz;

    if (ms < 500) {
      ASSERT_EQ(bits, VANTA_TSS_BELOW_MIN | VANTA_TSS_NO_SIGNAL);
      ASSERT_LT(d.SpeedHz, 0.02f);
    } else if (truth > 0.0 && truth < 79.0 && ms >= 510 && ms < 23500) {
      ASSERT_EQ(bits, VANTA_TSS_BELOW_MIN);  // a signal, too slow
    } else if (ms >= 700 && ms < 12000) {
      ASSERT_EQ(bits, 0u);
      // Tracking within 2 % of the maximum frequency; the rate of change
      // within 10 % on the ramp.
      worst_ramp_error = std::max(worst_ramp_error, std::fabs(d.SpeedHz - truth));
      ASSERT_NEAR(d.SpeedHz, truth, 80.0);
      if (ms > 1000 && ms < 10500) {
        ASSERT_NEAR(d.DerivHzPerSec, ramp, ramp * 0.1);
      }
      if (ms > 10700) {
        ASSERT_NEAR(d.DerivHzPerSec, 0.0, 5.0);
      }
    } else if (ms >= 12000 && ms <= 12200) {
      // Dropout: no signal at once; the output falls at the slew limit only.
      ASSERT_EQ(bits, VANTA_TSS_BELOW_MIN | VANTA_TSS_NO_SIGNAL);
      lowest_in_dropout = std::min(lowest_in_dropout, static_cast<double>(d.SpeedHz));
    } else if (ms >= 12210 && ms < 23400 && truth > 81.0) {
      ASSERT_EQ(bits, 0u);  // the signal is back at the next pass
      if (ms >= 12600) {
        ASSERT_NEAR(d.SpeedHz, truth, 80.0);
      }
    } else if (ms > 23500) {
      ASSERT_EQ(bits, VANTA_TSS_BELOW_MIN | VANTA_TSS_NO_SIGNAL);
    }
  }
  // The rate-limited fall during the 200 ms dropout: 40 Hz per 10 ms pass at most.
  EXPECT_GT(lowest_in_dropout, 3600.0 - 20 * 40.0 - 1.0);
  EXPECT_LT(lowest_in_dropout, 3600.0 - 15 * 40.0);
  // Back to standstill.
  EXPECT_LT(d.SpeedHz, 1.0f);
  EXPECT_LT(worst_ramp_error, 10.0);  // two 10 ms lags on a 357 Hz/s ramp
}

}  // namespace
