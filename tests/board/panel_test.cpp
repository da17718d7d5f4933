// Keypad, emergency-stop reset, debug LEDs, processor lines, the CPU request
// interrupt and the chassis status process.
#include <algorithm>
#include <set>

#include "board/VantaChassis.h"
#include "board/VantaCpuIntr.h"
#include "board/VantaGPIO.h"
#include "board_fixture.h"

namespace {

using PanelTest = BoardTest;

// Checks the map from register bits to key entries in both directions: chosen bits must set just
// their own entries, and no two entries may share a bit.
TEST_F(PanelTest, KeyMap) {
  std::int32_t words[VANTA_KEYS];
  std::int32_t* table[VANTA_KEYS];
  for (int n = 0; n < VANTA_KEYS; ++n) table[n] = &words[n];

  struct Case {
    std::uint16_t k0, k1, k2;
    std::vector<int> pressed;  // entries that read 1
  };
  const Case cases[] = {
      {0x0008, 0x0000, 0x0001, {20, 32}},  // ONE and SHIFT
      {0x0000, 0x0000, 0x0000, {}},
      {0x0001, 0x0001, 0x0800, {0, 1, 15}},  // ALARM_VIEW, TRIP_VIEW, START
      {0x0000, 0x0080, 0x0000, {33}},        // BRIGHTNESS
      {0x0400, 0x0040, 0x0010, {14, 2, 18}}, // HOME, MODE, RESET
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k0 + c.k1 + c.k2);
    // The filler 7 is neither result, so an entry that ReadKeypad fails to write shows up as an
    // error even where 0 is expected.
    for (std::int32_t& w : words) w = 7;
    host::board_model_set_keys(c.k0, c.k1, c.k2);
    ReadKeypad(table);
    for (int n = 0; n < VANTA_KEYS; ++n) {
      const bool pressed = std::find(c.pressed.begin(), c.pressed.end(), n) != c.pressed.end();
      EXPECT_EQ(words[n], pressed ? 1 : 0) << n;
    }
  }

  // Every bit of the map is one key: all keys pressed set every entry, and the
  // map uses 34 distinct register bits.
  host::board_model_set_keys(0x07FF, 0x0FFF, 0x0FFF);
  ReadKeypad(table);
  for (int n = 0; n < VANTA_KEYS; ++n) EXPECT_EQ(words[n], 1) << n;
  // With all keys pressed, two entries mapped to the same bit would both still read 1. Collecting
  // the register and bit pairs in a set exposes that, since a duplicate makes the set smaller.
  std::set<std::pair<std::uint32_t, int>> bits;
  for (const VantaKeyBit& k : VantaKeyMap) bits.insert({k.reg, k.bit});
  EXPECT_EQ(bits.size(), static_cast<std::size_t>(VANTA_KEYS));
}

TEST_F(PanelTest, EstopResetExpanderLedsAndProcessorLines) {
  host::board_reg_poke(0x8080F040u - host::kBoardRegBase, 16, 0x8001);
  // Argument 1 sets bit 11 and 2 clears it again; bits 15 and 0, poked beforehand, have to survive
  // both changes.
  ResetVantaEstop(1);
  EXPECT_EQ(reg(0x8080F040), 0x8801);
  ResetVantaEstop(2);
  EXPECT_EQ(reg(0x8080F040), 0x8001);

  // The expander word holds the LED number in its high byte and the inverted state in its low
  // byte, so lighting LED 9 sends 0x0900 and darkening it sends 0x0901. A state of 3 has bit 0 set
  // and therefore lights LED 8.
  SetVantaGPIOExpLeds(9, 1);
  SetVantaGPIOExpLeds(9, 0);
  SetVantaGPIOExpLeds(8, 3);  // only bit 0 counts
  EXPECT_EQ(VantaRS485Enable(1), 0);
  EXPECT_EQ(SetUSBEnable(0), 0);
  EXPECT_EQ(InitUSBEnable(), 0);
  const std::vector<std::string> calls = {"MAX7317_Write(0x0900)", "MAX7317_Write(0x0901)",
                                          "MAX7317_Write(0x0800)", "sysGpioValSet(16,1)",
                                          "sysGpioValSet(14,0)"};
  EXPECT_EQ(host::chip_calls(), calls);
}

TEST_F(PanelTest, DebugLeds) {
  DriveVantaDBugLED(3, 1);
  DriveVantaDBugLED(0, 1);
  EXPECT_EQ(reg(0x8080F00A), 0x0009);
  EXPECT_EQ(ReadVantaDBugLED(3), 1);
  // LED n is bit n of the register. From 0x0009, toggling 3 clears its bit and toggling 5 sets
  // one, which leaves 0x0021 with LED 0 untouched.
  ToggleVantaDBugLED(3);
  ToggleVantaDBugLED(5);
  EXPECT_EQ(reg(0x8080F00A), 0x0021);
  DriveVantaDBugLED(0, 2);  // any value but 1 darkens
  EXPECT_EQ(reg(0x8080F00A), 0x0020);
}

// The list is static because the callback is a plain function with no access to the test object.
// It outlives a test, so its user has to clear it first.
std::vector<std::intptr_t>& callback_args() {
  static std::vector<std::intptr_t> args;
  return args;
}
void one_ms_callback(std::intptr_t arg) { callback_args().push_back(arg); }

// Acknowledge writes in order.
std::vector<std::uint32_t> acknowledges() {
  // Keeps just the writes to the acknowledge register at offset 0xF036, made since the log was
  // last cleared.
  std::vector<std::uint32_t> out;
  for (const host::BoardRegAccess& a : host::board_model_writes()) {
    if (a.offset == 0xF036) out.push_back(a.value);
  }
  return out;
}

// Each pending cause is acknowledged by a write of its own, lowest bit first, so 0x7 gives 1, 2,
// 4. Entry 0 of the counters counts interrupts, and entries 1 to 3 count watchdog, power and
// one-millisecond causes. The counters are not reset between rows, so the rows depend on their
// order.
TEST_F(PanelTest, CpuRequestCausesCountAcknowledgeAndReport) {
  ZTCpuRqstConnect(CpuIntrHandler, 0);
  ZTCpuRqstInit();
  callback_args().clear();

  struct Case {
    std::uint16_t causes;
    std::vector<std::uint32_t> acks;
    std::vector<std::string> events;
    std::uint32_t counts[4];  // after the case
  };
  const Case cases[] = {
      {0x7, {1, 2, 4}, {"3:External Watchdog Timeout!", "3:Power Failed!"}, {1, 1, 1, 1}},
      {0x4, {4}, {}, {2, 1, 1, 2}},  // no callback: still counted and acknowledged
      {0x2, {2}, {"3:Power Failed!"}, {3, 1, 2, 2}},
      {0x0, {}, {}, {4, 1, 2, 2}},  // no cause: only the interrupt is counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.causes);
    // Both logs are emptied per row, as the expected lists cover one request while the counters
    // accumulate.
    host::board_reg_clear_log();
    recorded_events().clear();
    EXPECT_TRUE(host::board_model_cpu_request(c.causes));
    EXPECT_EQ(acknowledges(), c.acks);
    EXPECT_EQ(recorded_events(), c.events);
    EXPECT_EQ(reg(0x8080F032), 0);  // every cause acknowledged
    for (int n = 0; n < 4; ++n) EXPECT_EQ(CpuIntrCount[n], c.counts[n]) << n;
  }

  CpuIntrCallbackConnect(one_ms_callback, 42);
  host::board_reg_clear_log();
  host::board_model_cpu_request(host::kCpuRqstOneMs);
  EXPECT_EQ(callback_args(), std::vector<std::intptr_t>{42});
  EXPECT_EQ(acknowledges(), std::vector<std::uint32_t>{4});
  // After the disconnect the cause is still counted, from 3 to 4, but the argument list stays at
  // one entry.
  CpuIntrCallbackDisconnect();
  host::board_model_cpu_request(host::kCpuRqstOneMs);
  EXPECT_EQ(callback_args().size(), 1u);
  EXPECT_EQ(CpuIntrCount[3], 4u);
  EXPECT_EQ(CpuIntrCount[4] + CpuIntrCount[5], 0u);
}

TEST_F(PanelTest, InterruptEnables) {
  EnableOneMsIntr();
  EXPECT_EQ(reg(0x8080F034), 0x4);
  CpuIntrHandlerInit();
  // The handler's setup adds bit 0 to the enables and must keep the one-millisecond bit set before
  // it.
  EXPECT_EQ(reg(0x8080F034), 0x5);
  EXPECT_EQ(reg(0x8080F030), 0x1);
  // Not connected: the model delivers nothing.
  EXPECT_FALSE(host::board_model_cpu_request(host::kCpuRqstWatchdog));
}

// Owns the variables that the pins point to, so it must outlive each pass that uses them. The -1
// in the ps array tells a channel that was never written from one that reads 0.
struct ChassisPins {
  std::int32_t blink = 0, tripped = 0, red = 0, green = 0;
  float ps[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  VantaChassisPins pins() {
    VantaChassisPins p{&blink, &tripped, &red, &green, {}};
    for (int n = 0; n < 8; ++n) p.PS[n] = &ps[n];
    return p;
  }
};

TEST_F(PanelTest, ChassisStatusPass) {
  host::ChipSettings chips;
  chips.temperature = 41.5f;
  chips.ad7927_result[3] = 2703;
  host::set_chip_settings(chips);
  ChassisPins p;
  // The pass remembers the last LED settings here, so the same object goes to all three passes. In
  // the third, green is still 1 but unchanged, and only the fault LED is driven.
  VantaChassisLeds leds{0, 0, 0};

  p.blink = 1;
  VantaChassisStatusPass(p.pins(), leds);
  EXPECT_EQ(VANTAT92_IO_CHASS_STATUS_4460TemperatureValue, 41.5f);
  // LED 8 lit, LED 9 dark; the run and fault LEDs untouched while unchanged.
  EXPECT_EQ(host::chip_calls(), (std::vector<std::string>{"MAX7317_Write(0x0800)", "MAX7317_Write(0x0901)"}));
  // A 12-bit count is scaled to a 2.5 reference and doubled: 2703 gives about 3.30.
  EXPECT_EQ(p.ps[3], 2703.0f / 4095.0f * 2.5f * 2.0f);
  EXPECT_EQ(p.ps[0], 0.0f);

  // Only the green setting changes: both LEDs dark once, then green lit.
  host::chips_reset();
  chips.temperature_answer = -1;  // a failed read keeps the last temperature
  host::set_chip_settings(chips);
  p.green = 1;
  VantaChassisStatusPass(p.pins(), leds);
  EXPECT_EQ(VANTAT92_IO_CHASS_STATUS_4460TemperatureValue, 41.5f);
  EXPECT_EQ(host::chip_calls(), (std::vector<std::string>{"MAX7317_Write(0x0800)", "MAX7317_Write(0x0901)",
                                                          "ZTFaultLed(0)", "ZTRunLed(0)", "ZTRunLed(1)"}));
  host::chips_reset();
  p.red = 1;
  VantaChassisStatusPass(p.pins(), leds);
  EXPECT_EQ(host::chip_calls(), (std::vector<std::string>{"MAX7317_Write(0x0800)", "MAX7317_Write(0x0901)",
                                                          "ZTFaultLed(1)"}));
}

}  // namespace
