// The speed-sensor blocks of the board sheet on the manual clock: a tooth
// frequency set on the board model's capture registers becomes the channel
// speed and the turbine speed, with the floor below the channel's minimum
// speed, the cap at 1.1 x its maximum speed, the settings taken over only at
// start, the tooth detection, the open-wire test state and the phase.
#include <gtest/gtest.h>

#include "tests/application/io1_tss_bench.h"

namespace {

constexpr const char* SPEED1 = "VANTAT92_IO.TSS_01.TSS_VANTA";
constexpr const char* MONITOR1 = "VANTAT92_IO.TSS_01.MONITOR";
constexpr const char* STATUS1 = "VANTAT92_IO.TSS_01.MPU_OPENW_STATUS";

// Default probe settings: 60 teeth, gear 1 (k = 1 Hz per rpm), maximum speed
// 1000 rpm: maximum frequency 1000 Hz, minimum measurable 20 Hz; the filter
// slews at 100 % of the maximum per second.
struct Io1Tss : ::testing::Test {
  Io1TssBench b;
  void SetUp() override { b.set("CNFG_CHECK.USE_MPU2.B_NAME", 0); }
};

TEST_F(Io1Tss, SpeedProfileReachesTheChannelAndTheTurbineSpeed) {
  struct Step {
    double hz;
    int ms;
    float speed, monitor, turbine;
    bool min_speed;
  } steps[] = {
      {500.0, 2500, 500.0f, 500.0f, 500.0f, false},    // past the 2 s start-up clamp
      {10.0, 1500, 20.0f, -1.0f, -1.0f, true},         // below the minimum: the floor (MPU takes the monitor)
      {1500.0, 2500, 1100.0f, 1100.0f, 1000.0f, false},  // capped at 1.1 x 1000; turbine at the maximum
      {750.0, 1500, 750.0f, 750.0f, 750.0f, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.hz);
    Io1TssBench::tooth_frequency(0, s.hz);
    b.run_ms(s.ms);
    EXPECT_NEAR(b.get(SPEED1), s.speed, 0.05);
    if (s.monitor >= 0) {
      EXPECT_NEAR(b.get(MONITOR1), s.monitor, 0.05);
    } else {
      EXPECT_LT(b.get(MONITOR1), 20.0) << "no floor on the monitor";
    }
    EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.MIN_SPEED"), s.min_speed ? 1 : 0);
    EXPECT_NEAR(b.get("MPU.TURB_SPEED.HSS_BUS"), s.turbine >= 0 ? s.turbine : b.get(MONITOR1), 0.05);
    EXPECT_NEAR(b.bench().get("VANTAT92_IO.TSS_01.DERIV"), 0.0, 0.05) << "steady";
  }
}

TEST_F(Io1Tss, DerivativeFollowsTheSlewAndNoSignalZeroesMonitorAndDerivative) {
  Io1TssBench::tooth_frequency(0, 900.0);
  b.run_ms(300);  // slewing at 1000 Hz/s
  EXPECT_NEAR(b.get("VANTAT92_IO.TSS_01.DERIV"), 1000.0, 5.0);
  EXPECT_NEAR(b.get(SPEED1), 300.0, 15.0);
  // Channel 2 has never seen a tooth: no signal, below the minimum.
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_02.MONITOR"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_02.DERIV"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_02.MIN_SPEED"), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.TSS_02.TSS_VANTA")), 20.0f);
}

TEST_F(Io1Tss, SettingsAreTakenOverOnlyAtStart) {
  b.set("CNFG_SPEED.SPD1_GEAR.IN", 2.0);  // k = 2: 1000 Hz is 500 rpm, maximum 2000 Hz
  Io1TssBench::tooth_frequency(0, 1000.0);
  b.run_ms(2000);
  EXPECT_NEAR(b.get(SPEED1), 500.0, 0.05);
  EXPECT_FLOAT_EQ(stVantaTssData[0].MaxSpeedHz, 2000.0f);
  EXPECT_EQ(stVantaTssData[0].TeethPerCapture, 1u);
  // Once every group has run, a changed setting waits for the next start.
  b.set("CNFG_SPEED.SPD1_GEAR.IN", 1.0);
  b.set("CNFG_SPEED.SPD1_MAXSPD.IN", 20000.0);
  b.run_ms(500);
  EXPECT_NEAR(b.get(SPEED1), 500.0, 0.05);
  EXPECT_FLOAT_EQ(stVantaTssData[0].MaxSpeedHz, 2000.0f);
}

TEST(Io1TssStart, MaximumFrequencyIsHeldInTheChannelRange) {
  struct Case {
    double teeth, gear, max;
    float max_hz;
    std::uint32_t teeth_per_capture;
  } cases[] = {
      {60, 1, 2, 5.0f, 1u},             // below 5 Hz
      {300, 100, 32000, 35000.0f, 7u},  // above 35000 Hz
      {60, 1, 12000, 12000.0f, 3u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    Io1TssBench b;
    b.set("CNFG_SPEED.SPD1_TEETH.IN", c.teeth);
    b.set("CNFG_SPEED.SPD1_GEAR.IN", c.gear);
    b.set("CNFG_SPEED.SPD1_MAXSPD.IN", c.max);
    b.run_ms(10);
    EXPECT_FLOAT_EQ(stVantaTssData[0].MaxSpeedHz, c.max_hz);
    EXPECT_EQ(stVantaTssData[0].TeethPerCapture, c.teeth_per_capture);
    EXPECT_FLOAT_EQ(stVantaTssData[0].SlewPctPerSec, 100.0f);
  }
}

TEST_F(Io1Tss, ToothDetectionFollowsTheCounter) {
  b.run_ms(10);
  Io1TssBench::tooth_counter(0, 7);
  b.run_ms(10);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.TOOTH_DET"), 1);
  b.run_ms(10);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.TOOTH_DET"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_02.TOOTH_DET"), 0);
}

TEST_F(Io1Tss, OpenWireStateArmsAtStandstillAndTheResetClearsTheFault) {
  b.run_ms(10);
  EXPECT_EQ(b.get(STATUS1), 1) << "a magnetic pickup at standstill";
  Io1TssBench::tooth_frequency(0, 500.0);
  b.run_ms(100);
  EXPECT_EQ(b.get(STATUS1), 0) << "turning";
  Io1TssBench::tooth_frequency(0, 0.0);
  b.run_ms(2000);
  EXPECT_EQ(b.get(STATUS1), 1);
  // The board process found the pickup open and finished its test.
  stVantaTssData[0].OpenWire = 1;
  b.set(STATUS1, 3);
  b.run_ms(10);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.MPU_OPENW_FAULT"), 1);
  EXPECT_EQ(b.get(STATUS1), 3);
  // The operator's fault reset (80 ms) clears fault and state once, on its edge.
  b.set("CNFG_SPEED.OW1_FLT_RST.IN_2", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.MPU_OPENW_FAULT"), 0);
  EXPECT_EQ(stVantaTssData[0].OpenWire, 0u);
  EXPECT_EQ(b.get(STATUS1), 1) << "armed again at standstill";
  // A proximity probe has no open-wire test.
  b.set("CNFG_SPEED.SPD1_PROX.IN", 1);
  b.run_ms(20);
  EXPECT_EQ(b.get(STATUS1), 0);
}

TEST_F(Io1Tss, PhaseIsReadOnlyAfterStartAndForProbesOfOneType) {
  host::board_reg_poke(0x8080F240u - host::kBoardRegBase, 32, 64000);  // 1 ms
  Io1TssBench::tooth_frequency(0, 500.0);
  b.run_ms(100);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.PHASE_DIFF"), 0) << "before every group has run";
  b.run_ms(1000);
  EXPECT_NEAR(b.get("VANTAT92_IO.TSS_01.PHASE_DIFF"), 180.0, 0.1);
  b.set("CNFG_SPEED.SPD2_PROX.IN", 1);
  b.run_ms(20);
  EXPECT_EQ(b.get("VANTAT92_IO.TSS_01.PHASE_DIFF"), 0);
}

}  // namespace
