// Speed-sensor channels: configuration, burst filter, status bits, probe
// threshold, supply and probe voltages, open-wire test and the speed processes.
#include <cmath>

#include "board/VantaTss.h"
#include "board/VantaTssProcess.h"
#include "board_fixture.h"

namespace {

constexpr std::uint32_t kCtrl = 0x8080F040u;

class SpeedTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    SetCalDefaults();
  }

  // A channel as the start-up and its speed-sensor block set it up.
  static void start_channel(int channel, float max_hz, std::uint32_t sensor = 1) {
    VantaTssData& d = stVantaTssData[channel];
    d.SpeedTauMs = 10;
    d.DerivTauMs = 10;
    InitVantaTss(channel);
    d.MaxSpeedHz = max_hz;
    d.TeethPerCapture = static_cast<std::uint32_t>(std::ceil(max_hz / 5000.0f));
    d.SlewPctPerSec = 100.0f;
    d.SensorType = sensor;
    d.Mpu10k = 0;
    ConfigVantaTss(channel);
  }

  static void poke32(std::uint32_t address, std::uint32_t value) {
    host::board_reg_poke(address - host::kBoardRegBase, 32, value);
  }

  // Every capture of channel 0's burst, and its two latest captures.
  static void captures(std::uint32_t burst, std::uint32_t latest) {
    for (std::uint32_t i = 0; i < 50; ++i) poke32(0x8080F300u + 4 * i, burst);
    poke32(0x8080F3F8u, latest);
    poke32(0x8080F3FCu, latest);
  }

  static void filter_ticks(int ticks) {
    for (int i = 0; i < ticks; ++i) FilterVantaTss(0);
    RunVantaTss(0);
  }
};

TEST_F(SpeedTest, StartUpAndConfiguration) {
  start_channel(1, 12000.0f);
  const VantaTssData& d = stVantaTssData[1];
  EXPECT_EQ(VantaTssUsed[1], 1u);
  EXPECT_EQ(VantaTssUsed[0], 0u);
  EXPECT_EQ(d.StatusBits, 0x18u);
  EXPECT_DOUBLE_EQ(TsTau1[1], 0.01);
  EXPECT_DOUBLE_EQ(TsTau2[1], 0.01);
  EXPECT_DOUBLE_EQ(DerivScale[1], 100.0);
  EXPECT_EQ(d.TeethPerCapture, 3u);
  EXPECT_EQ(reg(0x8080F4F0), 2);
  EXPECT_DOUBLE_EQ(MinSpeed[1], 240.0);
  EXPECT_NEAR(SlewLimit[1], 1.2, 1e-12);
  EXPECT_EQ(reg(0x8080F210), 0);
  EXPECT_EQ(reg(0x8080F212), 5246);
  // Open-wire test off, pickup with MPU_10K 0: bits 9 and 5 of channel 2.
  EXPECT_EQ(reg(kCtrl), 0x0220);

  struct Case {
    float slew_pct;
    double limit;
  };
  const Case slews[] = {{100.0f, 1.2}, {20000.0f, 120.0}, {0.5f, 0.012}, {1.0f, 0.012}, {10000.0f, 120.0}};
  for (const Case& c : slews) {
    stVantaTssData[1].SlewPctPerSec = c.slew_pct;
    ConfigVantaTss(1);
    EXPECT_NEAR(SlewLimit[1], c.limit, 1e-9) << c.slew_pct;
  }
}

TEST_F(SpeedTest, SensorTypeAndPickupBitsInTheControlWord) {
  struct Case {
    std::uint32_t type, mpu10k;
    std::uint16_t before, after;
  };
  const Case cases[] = {
      {1, 0, 0x0040, 0x0010},  // pickup: probe bit cleared, MPU_10K bit set
      {1, 1, 0x0050, 0x0000},
      {1, 5, 0x0050, 0x0010},  // another MPU_10K value leaves that bit
      {2, 1, 0x0010, 0x0050},  // probe: only the probe bit
      {3, 0, 0x0050, 0x0050},  // unknown type: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    host::board_reg_poke(kCtrl - host::kBoardRegBase, 16, c.before);
    stVantaTssData[0].SensorType = c.type;
    stVantaTssData[0].Mpu10k = c.mpu10k;
    stVantaTssData[0].TeethPerCapture = 1;
    ConfigVantaTss(0);
    EXPECT_EQ(reg(kCtrl), c.after);
  }
}

TEST_F(SpeedTest, FilterConvergesToTheCaptureFrequency) {
  start_channel(0, 12000.0f);
  stVantaTssData[0].TeethPerCapture = 1;
  ConfigVantaTss(0);
  captures(64000, 64000);
  filter_ticks(200);
  EXPECT_NEAR(stVantaTssData[0].SpeedHz, 1000.0f, 0.01f);
  EXPECT_NEAR(stVantaTssData[0].DerivHzPerSec, 0.0f, 0.01f);
  EXPECT_EQ(stVantaTssData[0].StatusBits, 0u);

  // The slew limit holds the first bursts: 1.2 Hz per capture, 60 Hz per tick.
  VantaTssReset();
  start_channel(0, 12000.0f);
  stVantaTssData[0].TeethPerCapture = 1;
  ConfigVantaTss(0);
  filter_ticks(1);
  EXPECT_NEAR(LastY1[0], 60.0, 1e-9);
  EXPECT_GT(stVantaTssData[0].SpeedHz, 0.0f);
  EXPECT_LT(stVantaTssData[0].SpeedHz, 60.0f);
}

TEST_F(SpeedTest, NoiseCapturesCountAsFullRange) {
  start_channel(0, 12000.0f);
  stVantaTssData[0].StatusBits = 0;  // no ceiling
  captures(500, 500);                // 128 kHz if taken as it stands
  filter_ticks(100);
  EXPECT_LT(stVantaTssData[0].SpeedHz, 0.1f);
  captures(640, 640);  // just above noise: 100 kHz, held at 38500
  filter_ticks(2000);
  EXPECT_NEAR(stVantaTssData[0].SpeedHz, 38500.0f, 0.5f);
}

TEST_F(SpeedTest, CeilingBelowMinimumSpeed) {
  // MinSpeed 240, measured 50 Hz: n = 2, ceiling 60 Hz on every filter input.
  start_channel(0, 12000.0f);
  stVantaTssData[0].TeethPerCapture = 1;
  ConfigVantaTss(0);
  captures(64000, 1280000);
  for (int i = 0; i < 100; ++i) FilterVantaTss(0);
  EXPECT_NEAR(LastY2[0], 60.0, 1e-6);
  // Without the below-minimum bit there is no ceiling.
  stVantaTssData[0].StatusBits = 0;
  for (int i = 0; i < 100; ++i) FilterVantaTss(0);
  EXPECT_NEAR(LastY2[0], 1000.0, 1e-6);
}

TEST_F(SpeedTest, FilterBeforeAnyCaptureOrConfiguration) {
  // Registers all 0: the logarithm of the ceiling is not finite. The filter
  // must neither fault nor move.
  stVantaTssData[0].SpeedTauMs = 10;
  stVantaTssData[0].DerivTauMs = 10;
  InitVantaTss(0);
  filter_ticks(4);
  EXPECT_EQ(stVantaTssData[0].SpeedHz, 0.0f);
  EXPECT_EQ(stVantaTssData[0].DerivHzPerSec, 0.0f);
  // Configured, the empty captures count as full range: about 0.04 Hz.
  start_channel(0, 12000.0f);
  filter_ticks(4);
  EXPECT_GE(stVantaTssData[0].SpeedHz, 0.0f);
  EXPECT_LT(stVantaTssData[0].SpeedHz, 0.045f);
}

// A channel with no wheel on the board model: every capture register reads 0.
// The channel reports no signal and below minimum on every pass, and the
// filter settles at the full-range frequency, never an infinite one.
TEST_F(SpeedTest, ChannelWithoutCapturesReportsNoSignal) {
  start_channel(1, 4000.0f);
  const VantaTssData& d = stVantaTssData[1];
  for (int ms = 5; ms <= 1000; ms += 5) {
    host::advance_ms(5);
    FilterVantaTss(1);
    if (ms % 10 != 0) continue;
    ConfigVantaTss(1);
    RunVantaTss(1);
    ASSERT_EQ(d.StatusBits, VANTA_TSS_BELOW_MIN | VANTA_TSS_NO_SIGNAL) << ms;
  }
  EXPECT_TRUE(std::isfinite(LastY2[1]));
  EXPECT_GE(d.SpeedHz, 0.0f);
  EXPECT_LT(d.SpeedHz, static_cast<float>(AbsoluteMinSpeedTable[1]));
  EXPECT_NEAR(d.DerivHzPerSec, 0.0f, 1e-3f);
}

TEST_F(SpeedTest, NewestCaptureIsReadAgainWhenItChanged) {
  start_channel(0, 4000.0f);
  host::board_model_set_tooth_profile(0, {{0.0, 1000.0}});
  host::advance_ms(5);
  // The first read answers a stale value: a third read settles it.
  host::board_model_set_capture_change(0, 1000);
  RunVantaTss(0);
  int reads = 0;
  for (const host::BoardRegAccess& a : host::board_reg_log()) {
    if (a.kind == host::BoardRegAccessKind::read && a.offset == 0xF3F8) ++reads;
  }
  EXPECT_EQ(reads, 3);
  // 1000 counts would be 64 kHz; the settled capture gives 1000 Hz, not below
  // the minimum, with a valid signal.
  EXPECT_EQ(stVantaTssData[0].StatusBits, 0u);
}

TEST_F(SpeedTest, StatusBitsFromTheTwoLatestCaptures) {
  // MaxSpeedHz 4000: MinSpeed 80 Hz; A = 0.02 Hz for one tooth per capture.
  struct Case {
    std::uint32_t before;
    std::uint32_t newest, previous;  // counts
    std::uint32_t after;
  };
  const Case cases[] = {
      {0x18, 64000, 64000, 0x00},           // 1000 Hz: valid and above minimum
      {0x00, 1280000, 64000, 0x08},         // newest 50 Hz: below minimum
      {0x00, 64000, 1280000, 0x08},         // previous 50 Hz
      {0x10, 1280000, 1280000, 0x08},       // slow but present: signal valid again
      {0x00, 0xFFFFFFFF, 64000, 0x18},      // full-range capture: no signal
      {0x18, 800000, 800000, 0x08},         // exactly 80 Hz: still below minimum
      {0x00, 0, 0, 0x18},                   // no captures at all: no signal
      {0x00, 64000, 639, 0x18},             // a noise capture counts as full range
      {0x00, 500, 64000, 0x18},
      {0x18, 640, 640, 0x00},               // 100 kHz is a signal
  };
  start_channel(0, 4000.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newest);
    stVantaTssData[0].StatusBits = c.before;
    poke32(0x8080F3F8u, c.newest);
    poke32(0x8080F3FCu, c.previous);
    RunVantaTss(0);
    EXPECT_EQ(stVantaTssData[0].StatusBits, c.after);
  }
}

TEST_F(SpeedTest, ToothCountAndPhase) {
  host::board_model_set_tooth_profile(1, {{0.0, 1000.0}});
  host::advance_ms(100);
  ReadToothCount(1);
  EXPECT_EQ(stVantaTssData[1].ToothCount, 100);

  struct Case {
    std::uint32_t counts;
    float speed, degrees;
  };
  const Case cases[] = {{32000000, 1.0f, 180.0f}, {32000000, 3.0f, 0.0f}, {16000000, 4.0f, 360.0f}, {0, 100.0f, 0.0f}};
  for (const Case& c : cases) {
    host::board_model_set_speed_phase(c.counts);
    stVantaTssData[0].SpeedHz = c.speed;
    EXPECT_EQ(ReadVantaSpeedPhase(0), c.degrees) << c.counts;
  }
}

TEST_F(SpeedTest, ProbeThresholdDuty) {
  const std::pair<float, std::uint16_t> cases[] = {
      {3.0f, 699}, {25.0f, 3497}, {12.0f, 2098}, {4.0f, 699}, {20.0f, 3497}, {-1.0f, 699}};
  for (const auto& [volts, duty] : cases) {
    SetVantaProxVThresh(1, volts);
    EXPECT_EQ(reg(0x8080F210), duty) << volts;
  }
}

TEST_F(SpeedTest, SupplyAndProbeVoltages) {
  struct Case {
    std::uint16_t counts;  // ((word >> 4) & 0x7FF): x 0.0175 V
    std::uint32_t open;
  };
  const Case cases[] = {{394, 1} /* 6.9 V */, {389, 0} /* 6.8 V */, {390, 0}, {391, 1}, {0x7FF, 1}, {0, 0}};
  for (const Case& c : cases) {
    host::ChipSettings chips;
    chips.adt1018_result[0] = static_cast<std::uint16_t>(c.counts << 4);
    host::set_chip_settings(chips);
    ReadOpenWire(0);
    EXPECT_EQ(stVantaTssData[0].OpenWire, c.open) << c.counts;
  }

  host::ChipSettings chips;
  chips.adt1018_result[1] = 500 << 4;
  host::set_chip_settings(chips);
  float volts = 0.0f;
  EXPECT_EQ(ReadVantaProxVolts(1, 1, &volts), 0);
  EXPECT_EQ(volts, 500 * 0.02f - 5.0f);

  chips.adt1018_answer = -1;
  host::set_chip_settings(chips);
  host::console_reset();
  EXPECT_EQ(ReadVantaMpuPs(0), static_cast<float>((0xE3CA >> 4) & 0x7FF) * 0.0175f);
  ReadVantaProxVolts(0, 0, &volts);
  EXPECT_EQ(volts, static_cast<float>((0xC3CA >> 4) & 0x7FF) * 0.02f - 5.0f);
  ReadVantaProxVolts(0, 1, &volts);
  EXPECT_EQ(volts, static_cast<float>((0xD3CA >> 4) & 0x7FF) * 0.02f - 5.0f);
  EXPECT_EQ(host::console_text(),
            "MPU Voltage Monitor SPI error\nVoltage Monitor SPI error\nVoltage Monitor SPI error\n");
}

TEST_F(SpeedTest, TrimmedMeanOfTheProbeRing) {
  const float ring[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(VantaProxTrimmedMean(ring), 5.5f);
  // The largest is taken as at least 0 and the smallest as at most 100.
  const float negative[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(VantaProxTrimmedMean(negative), (-10.0f - 0.0f + 1.0f) * 0.125f);
  const float high[10] = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200};
  EXPECT_EQ(VantaProxTrimmedMean(high), (2000.0f - 200.0f - 100.0f) * 0.125f);
}

struct ProcessPins {
  std::int32_t type = 1, wait = 0, status = 0, fault = 0;
  float prox_v = 12.0f, vrms = 0, monitor = 0, vmax = -1, vmin = -1;
  VantaTssPins pins() {
    return VantaTssPins{&type, &wait, &prox_v, &vrms, &monitor, &status, &vmax, &vmin, &fault};
  }
};

TEST_F(SpeedTest, OpenWireTestSequenceOfTheSpeedProcess) {
  start_channel(0, 4000.0f);
  put_cal_mb(0, 38, 2.0f, 0.5f);
  host::ChipSettings chips;
  chips.adt1018_result[0] = 400 << 4;  // 7.0 V: open
  host::set_chip_settings(chips);
  ProcessPins p;
  p.status = VANTA_OPENW_ARMED;
  p.wait = 1;

  VantaTssProcessPass(0, p.pins());
  EXPECT_EQ(p.vrms, 7.0f * 2.0f + 0.5f);
  EXPECT_EQ(p.status, VANTA_OPENW_TESTING);
  EXPECT_EQ(reg(kCtrl) & 0x0100, 0);  // test current applied
  EXPECT_EQ(openWireTimer0, 1u);
  EXPECT_EQ(stVantaTssData[0].OpenWire, 0u);
  EXPECT_EQ(reg(0x8080F200), 2098);  // threshold written every pass

  p.wait = 0;
  VantaTssProcessPass(0, p.pins());
  EXPECT_EQ(p.status, VANTA_OPENW_DONE);
  EXPECT_EQ(stVantaTssData[0].OpenWire, 1u);
  EXPECT_EQ(reg(kCtrl) & 0x0100, 0x0100);
  EXPECT_EQ(p.vmax, 0.0f);  // not a probe
  EXPECT_EQ(p.vmin, 0.0f);

  // No start while the signal monitor shows speed, or when not armed.
  const struct {
    float monitor;
    std::int32_t status;
  } idle[] = {{10.0f, VANTA_OPENW_ARMED}, {0.0f, VANTA_OPENW_IDLE}, {0.0f, VANTA_OPENW_DONE}};
  for (const auto& c : idle) {
    p.wait = 1;
    p.monitor = c.monitor;
    p.status = c.status;
    VantaTssProcessPass(0, p.pins());
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(reg(kCtrl) & 0x0100, 0x0100);
  }
  // Another sensor type gives no supply voltage.
  p.type = 3;
  VantaTssProcessPass(0, p.pins());
  EXPECT_EQ(p.vrms, 0.0f);
}

TEST_F(SpeedTest, ProbeVoltagesAndThresholdFault) {
  put_cal_mb(0, 43, 1.0f, 1.0f);  // maximum of channel 2 reads 1 V higher
  host::ChipSettings chips;
  chips.adt1018_result[1] = 500 << 4;  // 5 V
  host::set_chip_settings(chips);
  ProcessPins p;
  p.type = 2;
  p.prox_v = 5.5f;
  for (int pass = 0; pass < 10; ++pass) VantaTssProcessPass(1, p.pins());
  EXPECT_EQ(proxVoltFilterCntVANTAT92_IO_TSS_02_4520, 0);
  EXPECT_EQ(p.vmax, 48.0f * 0.125f);
  EXPECT_EQ(p.vmin, 40.0f * 0.125f);
  EXPECT_EQ(p.fault, 0);
  p.prox_v = 6.5f;
  VantaTssProcessPass(1, p.pins());
  EXPECT_EQ(p.fault, 1);
  EXPECT_EQ(reg(0x8080F210), 1136);
  // Not a probe any more: voltages 0, the fault keeps its value.
  p.type = 1;
  VantaTssProcessPass(1, p.pins());
  EXPECT_EQ(p.vmax, 0.0f);
  EXPECT_EQ(p.fault, 1);
}

}  // namespace
