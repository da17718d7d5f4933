/*
 * Reads and drives front panel and processor lines through FPGA registers, the MAX7317 port
 * expander and processor GPIO. Key reads go through VantaKeyMap into the words of the caller's
 * table. Debug LED changes read the register first, so the other LEDs keep their state.
 */
#include "board/VantaGPIO.h"

#include "board/VantaRegisters.h"
#include "platform/board_chips.h"
#include "platform/console.h"
#include "platform/ztiobus.h"

std::int32_t* vantaKeypad[VANTA_KEYS] = {};
std::int32_t AutoRepeatTicks = 0;

namespace {
constexpr std::uint32_t K0 = 0x8080F2F0u;
constexpr std::uint32_t K1 = 0x8080F2F2u;
constexpr std::uint32_t K2 = 0x8080F2F4u;
}  // namespace

const VantaKeyBit VantaKeyMap[VANTA_KEYS] = {
    {K0, 0},  {K1, 0}, {K1, 6},  {K0, 6}, {K0, 1}, {K1, 8},  {K1, 3},  {K1, 4},  {K1, 1},
    {K1, 2},  {K0, 9}, {K1, 5},  {K0, 7}, {K0, 8}, {K0, 10}, {K2, 11}, {K2, 10}, {K2, 5},
    {K2, 4},  {K2, 2}, {K0, 3},  {K0, 4}, {K0, 5}, {K1, 9},  {K1, 10}, {K1, 11}, {K2, 9},
    {K2, 8},  {K2, 7}, {K2, 3},  {K2, 1}, {K0, 2}, {K2, 0},  {K1, 7},
};

void ReadKeypad(std::int32_t* const* table) {
  // All three registers are read before any word is written, so the keys come from one set of
  // reads.
  const std::uint16_t keys[3] = {ZTIO_fpgaRdUint16(K0), ZTIO_fpgaRdUint16(K1), ZTIO_fpgaRdUint16(K2)};
  for (int n = 0; n < VANTA_KEYS; ++n) {
    // Entry 15 is {K2, 11}: (K2 - K0) / 2 is 2, so word 15 takes bit 11 of keys[2].
    const VantaKeyBit& k = VantaKeyMap[n];
    // Entries the application has not wired are passed over.
    if (table[n] == nullptr) continue;
    *table[n] = (keys[(k.reg - K0) / 2] >> k.bit) & 1;
  }
}

void InitKeypad(std::int32_t ticks) { AutoRepeatTicks = ticks; }

// The port goes in the high byte: port 8 gives 0x0800 for on and 0x0801 for off. Only bit 0 of on
// counts, and an SPI error is printed but still returns 0.
std::int32_t SetVantaGPIOExpLeds(std::int32_t port, std::int32_t on) {
  // The port's output low lights its LED.
  std::uint16_t word = static_cast<std::uint16_t>(port * 256 + ((on & 1) == 0 ? 1 : 0));
  if (MAX7317_Write(&word) != 0) platform::console_printf("Port expander SPI error\n");
  return 0;
}

std::int32_t ReadVantaEstop() { return ZTIO_fpgaRdUint16(VANTA_STATUS) & 1; }

void ResetVantaEstop(std::int32_t on) {
  if (on == 1) {
    VantaCtrlWordModify(0, VANTA_CTRL_ESTOP_RESET);
  } else {
    VantaCtrlWordModify(VANTA_CTRL_ESTOP_RESET, 0);
  }
}

void DriveVantaDBugLED(std::int32_t led, std::int32_t on) {
  // The register has sixteen LEDs.
  if (led < 0 || led > 15) return;
  const std::uint16_t word = ZTIO_fpgaRdUint16(VANTA_DEBUG_LEDS);
  const auto bit = static_cast<std::uint16_t>(1u << led);
  ZTIO_fpgaWrUint16(VANTA_DEBUG_LEDS, on == 1 ? (word | bit) : (word & ~bit));
}

std::int32_t ReadVantaDBugLED(std::int32_t led) {
  if (led < 0 || led > 15) return 0;
  return (ZTIO_fpgaRdUint16(VANTA_DEBUG_LEDS) >> led) & 1;
}

// An LED outside 0 to 15 reads as 0 and the drive then ignores it.
void ToggleVantaDBugLED(std::int32_t led) { DriveVantaDBugLED(led, ReadVantaDBugLED(led) == 1 ? 0 : 1); }

std::int32_t VantaRS485Enable(std::int32_t value) {
  sysGpioValSet(16, value);
  return 0;
}

std::int32_t SetUSBEnable(std::int32_t value) {
  sysGpioValSet(14, value);
  return 0;
}

std::int32_t InitUSBEnable() { return 0; }
