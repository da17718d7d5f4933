// Analog inputs, loop power, converter fault, backlight and supply monitors.
#include "board/VantaAnalogIns.h"
#include "board/VantaGPIO.h"
#include "board_fixture.h"

namespace {

using AnalogInsTest = BoardTest;

TEST_F(AnalogInsTest, RawRegisterIsSignedAndScaledToMilliamperes) {
  struct Case {
    std::uint16_t raw;
    float ma;
  };
  const Case cases[] = {
      {0x0000, 12.495655f},
      {0x7FFF, 32767.0f * 0.000416127f + 12.495655f},   // about 26.13 mA
      {0x8000, -32768.0f * 0.000416127f + 12.495655f},  // about -1.14 mA: the register is signed
      {0xFFFF, -0.000416127f + 12.495655f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    host::board_reg_poke(0x8080F10Cu - host::kBoardRegBase, 16, c.raw);
    // The fault starts at 7, so reading 0 afterwards proves that the call writes it on success.
    std::int32_t fault = 7;
    // Exact float equality holds only while the driver scales in single precision in the same form
    // as the table: signed count times gain, plus offset.
    EXPECT_EQ(ReadVantaAnalogIn(3, &fault), c.ma);
    EXPECT_EQ(fault, 0);
  }
}

TEST_F(AnalogInsTest, ModelCurrentsReadBackPerChannel) {
  const float currents[8] = {4.0f, 20.0f, 0.0f, 12.0f, 25.0f, 3.5f, 21.0f, 8.0f};
  // All eight currents are set before the first read, so a channel that read its neighbour's
  // register would show a wrong value.
  for (int n = 0; n < 8; ++n) host::board_model_set_analog_in_ma(n, currents[n]);
  for (int n = 0; n < 8; ++n) {
    std::int32_t fault = 1;
    // One count is 0.000416 mA. The tolerance admits rounding to the nearest count, at most
    // 0.000208 mA off, but not an error of a whole count.
    EXPECT_NEAR(ReadVantaAnalogIn(n, &fault), currents[n], 0.0003f) << n;
    EXPECT_EQ(fault, 0);
  }
  // Beyond the converter's range the register saturates.
  host::board_model_set_analog_in_ma(0, 40.0f);
  std::int32_t fault = 0;
  // 40 mA would need about 66096 counts. Wrapped to 16 bits that leaves 560, or about 12.73 mA, so
  // this tells saturation from wrapping.
  EXPECT_NEAR(ReadVantaAnalogIn(0, &fault), 26.13f, 0.01f);
}

TEST_F(AnalogInsTest, UnknownChannelSetsTheFaultAndReadsZero) {
  // Valid channels are 0 to 7; -1 and 8 are the values just outside. The console is cleared on
  // each pass because its whole text is compared.
  for (std::int32_t channel : {-1, 8, 100}) {
    host::console_reset();
    std::int32_t fault = 0;
    EXPECT_EQ(ReadVantaAnalogIn(channel, &fault), 0.0f);
    EXPECT_EQ(fault, 1);
    EXPECT_EQ(host::console_text(), "Unknown Analog Input Channel\n");
  }
}

TEST_F(AnalogInsTest, LoopPowerChangesOnlyItsBit) {
  host::board_reg_poke(0x8080F120u - host::kBoardRegBase, 16, 0x00A1);
  // Channel n owns bit n: type 2 on channel 3 ORs in 0x0008, turning 0x00A1 into 0x00A9.
  SetVantaAnalogInsLoopPower(3, 2);
  EXPECT_EQ(reg(0x8080F120), 0x00A9);
  SetVantaAnalogInsLoopPower(3, 1);
  EXPECT_EQ(reg(0x8080F120), 0x00A1);
  SetVantaAnalogInsLoopPower(7, 0);  // any type but 2 switches the loop off
  EXPECT_EQ(reg(0x8080F120), 0x0021);
}

TEST_F(AnalogInsTest, StatusWordBits) {
  struct Case {
    std::uint16_t status;
    std::int32_t adc, backlight, estop;
  };
  // Either of the bits 0x0004 and 0x0008 reports a converter fault, and the answers are plain 0 or
  // 1: status 0x000C gives 1, not 12.
  const Case cases[] = {{0x0000, 0, 0, 0}, {0x0004, 1, 0, 0}, {0x0008, 1, 0, 0},
                        {0x000C, 1, 0, 0}, {0x0010, 0, 1, 0}, {0x0013, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    host::board_model_set_status(c.status);
    EXPECT_EQ(GetFpgaAdcFault(), c.adc);
    EXPECT_EQ(GetBacklightFault(), c.backlight);
    EXPECT_EQ(ReadVantaEstop(), c.estop);
  }
}

TEST_F(AnalogInsTest, BacklightBrightness) {
  InitVantaBackLight();
  EXPECT_EQ(reg(0x8080F1F0), 0);
  EXPECT_EQ(reg(0x8080F1F2), 6400);
  // Backlight set-up leaves the duty at 0; the supply monitor's set-up is what raises it to full,
  // so the order of these two calls matters here.
  EXPECT_EQ(InitVantaPSMon(), 0);
  EXPECT_EQ(reg(0x8080F1F0), 6400);
  // The percentage is clamped to 0..100 and then multiplied by 64: 33 gives 2112, while 150 is cut
  // to 100 and gives 6400.
  const std::pair<std::int32_t, std::uint16_t> cases[] = {{150, 6400}, {-1, 0}, {50, 3200}, {0, 0}, {33, 2112}, {100, 6400}};
  for (const auto& [percent, duty] : cases) {
    SetVantaDisplayBrightness(percent);
    EXPECT_EQ(reg(0x8080F1F0), duty) << percent;
  }
}

TEST_F(AnalogInsTest, SupplyMonitorAnswersTheConversionThePreviousCallNamed) {
  // Results by the channel a call names; the reading of channel k is the
  // conversion named by the call for channel k - 1.
  host::ChipSettings chips;
  const std::uint16_t results[8] = {1966, 2293, 2949, 2703, 1755, 1601, 1000, 2142};
  for (int n = 0; n < 8; ++n) chips.ad7927_result[n] = results[n];
  host::set_chip_settings(chips);

  float v[8] = {};
  // The calls must run upwards from 0: each one collects the conversion named before it, and
  // channel 6 also needs the value channel 3 left in ps3_3Value.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(ReadVantaPSMon(n, &v[n]), 0);
  const float r3 = 2703.0f / 4095.0f * 2.5f * 2.0f;
  EXPECT_EQ(v[0], 1966.0f / 4095.0f * 2.5f);
  EXPECT_EQ(v[2], 2949.0f / 4095.0f * 2.5f);
  EXPECT_EQ(v[3], r3);
  EXPECT_EQ(ps3_3Value, r3);
  EXPECT_EQ(v[4], 1755.0f / 4095.0f * 2.333f * 2.5f);
  EXPECT_EQ(v[5], 1601.0f / 4095.0f * 7.665f * 2.5f);
  // The negative supply is corrected by the 3.3 V reading: about 5.19 - 7.5 * 3.30 = -19.56 V.
  EXPECT_EQ(v[6], 1000.0f / 4095.0f * 8.5f * 2.5f + (-7.5f * r3));
  EXPECT_EQ(v[7], 2142.0f / 4095.0f * 10.979f * 2.5f);
  EXPECT_NEAR(v[5], 7.49f, 0.01f);  // the 15 V supply

  // Channel 7 named channel 0 again: the next cycle starts in step.
  float again = 0.0f;
  ReadVantaPSMon(0, &again);
  EXPECT_EQ(again, v[0]);
}

TEST_F(AnalogInsTest, NegativeSupplyBeforeAnyThreeVoltReadingUsesZero) {
  host::ChipSettings chips;
  chips.ad7927_result[0] = 1000;  // the first call answers what channel 0 names
  host::set_chip_settings(chips);
  float v = 0.0f;
  ReadVantaPSMon(6, &v);
  // The fixture sets ps3_3Value to 0, so the correction term vanishes and the result is a positive
  // 5.19 V.
  EXPECT_EQ(v, 1000.0f / 4095.0f * 8.5f * 2.5f);
}

TEST_F(AnalogInsTest, SupplyMonitorTransferFailureStillAnswersZero) {
  host::ChipSettings chips;
  chips.ad7927_answer = -1;
  host::set_chip_settings(chips);
  float v = -1.0f;
  // The return value does not report the failed transfer; only the console message does.
  EXPECT_EQ(ReadVantaPSMon(0, &v), 0);
  EXPECT_EQ(host::console_text(), "Voltage Monitor SPI error\n");
  // The control word comes back unchanged: its low 12 bits (0x330) are scaled.
  EXPECT_EQ(v, static_cast<float>(0x8730 & 0xFFF) / 4095.0f * 2.5f);
  // The variable still holds about 0.498 from the failed transfer, so reading 0 shows that an
  // unknown channel overwrites it.
  ReadVantaPSMon(9, &v);
  EXPECT_EQ(v, 0.0f);
}

}  // namespace
