/*
 * Sets up the analog-input converter over SPI, scales its readings to milliamps, and drives the
 * loop supplies, the display backlight and the supply monitors. VANTA_SCAN_CONTROL is shared by
 * the converter routines: set-up writes 0 before its transfers and 3 after them. The supply
 * monitors carry state between calls, both in the monitor chip, which answers for the channel
 * named one call earlier, and in ps3_3Value, which channel 3 sets and channel 6 uses.
 */
#include "board/VantaAnalogIns.h"

#include "board/VantaRegisters.h"
#include "platform/console.h"
#include "platform/board_chips.h"
#include "platform/numeric.h"
#include "platform/ztiobus.h"

float ps3_3Value = 0.0f;

namespace {

constexpr int kSpiPolls = 10000;
constexpr std::uint16_t kSpiDone = 0x10;

// Starts a transfer and waits for the engine's done bit; false on time-out.
bool spi_transfer() {
  ZTIO_fpgaWrUint16(VANTA_SPI_CONTROL, 5);
  // The wait is bounded by a number of bus reads, not by a clock, so its length depends on bus
  // speed.
  for (int i = 0; i < kSpiPolls; ++i) {
    if ((ZTIO_fpgaRdUint16(VANTA_SPI_CONTROL) & kSpiDone) != 0) return true;
  }
  return false;
}

}  // namespace

void InitVantaAnalogInsFpga(std::int32_t setting) {
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 0);

  ZTIO_fpgaWrUint16(0x8080F082u, 3);
  ZTIO_fpgaWrUint16(0x8080F084u, 1);
  ZTIO_fpgaWrUint16(0x8080F086u, 0x1800);
  ZTIO_fpgaWrUint16(0x8080F088u, 0x60);
  ZTIO_fpgaWrUint16(0x8080F08Au, 0x5848);
  if (!spi_transfer()) platform::console_printf("Spif bit error1.\n");

  // Only these two registers change for the second transfer; it relies on the others keeping the
  // values written above. A time-out is reported and the sequence carries on.
  ZTIO_fpgaWrUint16(0x8080F088u, 0x50);
  ZTIO_fpgaWrUint16(0x8080F08Au, static_cast<std::uint32_t>(setting) & 0xFFFFu);
  if (!spi_transfer()) platform::console_printf("Spif bit error1.\n");

  ZTIO_fpgaWrUint16(0x8080F086u, 0x1800);
  ZTIO_fpgaWrUint16(0x8080F088u, 0x60);
  ZTIO_fpgaWrUint16(0x8080F08Au, 0x1C0C);
  if (!spi_transfer()) platform::console_printf("Spif bit error2.\n");

  // Has to follow the last transfer, because spi_transfer writes its start value to this same
  // register.
  ZTIO_fpgaWrUint16(VANTA_SPI_CONTROL, 0x104);
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 3);
}

void InitVantaBackLight() {
  ZTIO_fpgaWrUint16(VANTA_BACKLIGHT_DUTY, 0);
  ZTIO_fpgaWrUint16(VANTA_BACKLIGHT_DUTY + 2, VANTA_BACKLIGHT_PERIOD);
}

std::int32_t InitVantaPSMon() {
  // Touches the backlight only. Full duty equals the period that InitVantaBackLight writes, so
  // that call belongs first.
  ZTIO_fpgaWrUint16(VANTA_BACKLIGHT_DUTY, VANTA_BACKLIGHT_PERIOD);
  return 0;
}

void SetVantaDisplayBrightness(std::int32_t percent) {
  if (percent > 100) percent = 100;
  if (percent < 0) {
    ZTIO_fpgaWrUint16(VANTA_BACKLIGHT_DUTY, 0);
    return;
  }
  // 50 percent gives 50 * 6400 * 0.01 = 3200. The 6400 is the backlight period and must change
  // with VANTA_BACKLIGHT_PERIOD.
  const float duty = static_cast<float>(percent) * 6400.0f * 0.01f;
  ZTIO_fpgaWrUint16(VANTA_BACKLIGHT_DUTY, static_cast<std::uint32_t>(sat_f2i(duty)));
}

std::int32_t GetBacklightFault() { return (ZTIO_fpgaRdUint16(VANTA_STATUS) >> 4) & 1; }

float ReadVantaAnalogIn(std::int32_t channel, std::int32_t* fault) {
  if (channel < 0 || channel > 7) {
    *fault = 1;
    platform::console_printf("Unknown Analog Input Channel\n");
    return 0.0f;
  }
  // The code is signed around mid-scale: 0 reads 12.495655 mA, and the 16-bit span covers about
  // -1.14 to 26.13 mA. Clearing the fault says only that the channel number was valid; converter
  // faults come from GetFpgaAdcFault.
  const auto raw = static_cast<std::int16_t>(ZTIO_fpgaRdUint16(VANTA_ANALOG_IN + 4u * static_cast<std::uint32_t>(channel)));
  *fault = 0;
  return static_cast<float>(raw) * 0.000416127f + 12.495655f;
}

void SetVantaAnalogInsLoopPower(std::int32_t channel, std::int32_t type) {
  // Only inputs 0..7 have a loop supply.
  if (channel < 0 || channel > 7) return;
  // One word holds the bits of all eight inputs, so calls must not overlap or one change would be
  // lost.
  const std::uint16_t word = ZTIO_fpgaRdUint16(VANTA_LOOP_POWER);
  const auto bit = static_cast<std::uint16_t>(1u << channel);
  ZTIO_fpgaWrUint16(VANTA_LOOP_POWER, type == 2 ? (word | bit) : (word & ~bit));
}

std::int32_t GetFpgaAdcFault() {
  const bool first = (ZTIO_fpgaRdUint16(VANTA_STATUS) & 0x4u) != 0;
  const bool second = (ZTIO_fpgaRdUint16(VANTA_STATUS) & 0x8u) != 0;
  return first || second ? 1 : 0;
}

void ResetFpgaAdcSpi() { ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 0); }

// Reads no rate: it writes 0 and then 3, which also ends the stop left by ResetFpgaAdcSpi.
std::int32_t GetDataRate() {
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 0);
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 3);
  return 0;
}

std::int32_t ReadVantaPSMon(std::int32_t channel, float* value) {
  // Write bit, normal power, range 0 to the reference, unsigned coding; the
  // address field names the channel the next call reads.
  const auto next = static_cast<std::uint16_t>(((channel + 1) & 7) << 10);
  // A call for channel 2 sends 0x8330 | 0x0C00 = 0x8F30, naming channel 3, and channel 7 wraps to
  // 0. Out of order, a reading would be scaled as the wrong supply.
  std::uint16_t word = static_cast<std::uint16_t>(0x8330u | next);
  if (AD7927_Read(&word) != 0) platform::console_printf("Voltage Monitor SPI error\n");
  const float result = static_cast<float>(word & 0x0FFFu);
  const float v = result / 4095.0f * 2.5f;
  switch (channel) {
    case 0:
    case 1:
    case 2: *value = v; break;
    case 3:
      ps3_3Value = 2.0f * v;
      *value = ps3_3Value;
      break;
    case 4: *value = result / 4095.0f * 2.333f * 2.5f; break;
    case 5: *value = result / 4095.0f * 7.665f * 2.5f; break;
    // Measured against the 3.3 V supply: with ps3_3Value at 3.3, an input of 1.5 V gives 8.5 * 1.5
    // - 24.75 = -12 V. Channel 3 must therefore be read first.
    case 6: *value = result / 4095.0f * 8.5f * 2.5f + (-7.5f * ps3_3Value); break;
    case 7: *value = result / 4095.0f * 10.979f * 2.5f; break;
    default: *value = 0.0f; break;
  }
  return 0;
}
