// The pieces of the first 80 ms task: the held keys, the brightness and
// backlight, the blink LED's source, the reset pulses the reset contact and
// the keypad give, and message 3 of the multifunction relay.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "tests/application/links4_bench.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80;

int table_entry(const char* key) {
  for (int n = 0; n < kPanelKeys; ++n)
    if (std::string(KeypadT92::kTableOrder[n]) == key) return n;
  return -1;
}

// A key pressed in the passes marked 1, with the key output seen after each pass.
TEST(Links4Keypad, KeyIsHeldUntilReleasedAndItsDelayCounted) {
  struct Case {
    double delay;
    std::vector<int> pressed;
    std::vector<int> output;
  };
  const Case cases[] = {
      {100, {1, 0, 0}, {1, 1, 0}},              // 80 ms counted, then 160 > 100 with the key up
      {100, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}},  // held: falls in the first pass released
      {300, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0}},
      {300, {1, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 0, 0}},  // a new press does not restart the count
      {10, {1, 0, 0}, {1, 0, 0}},  // 80 > 10 already in the first pass released
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    Links4Bench b({"VANTAT92_IO"});
    b.set("VANTAT92_IO.KEYPAD_T92.DELAY_TIME", c.delay);
    const int entry = table_entry("ENTER");
    for (std::size_t k = 0; k < c.pressed.size(); ++k) {
      PanelBoard::keys[static_cast<std::size_t>(entry)] = c.pressed[k];
      b.run_passes(R80);
      EXPECT_EQ(b.get("VANTAT92_IO.KEYPAD_T92.ENTER"), c.output[k]) << "pass " << k + 1;
    }
  }
}

// Each entry of the board's key table reaches its own key output.
TEST(Links4Keypad, KeyTableEntriesReachTheirKeys) {
  Links4Bench b({"VANTAT92_IO"});
  for (const char* key : {"ALARM_VIEW", "TRIP_VIEW", "RESET", "ZERO", "ONE", "SHIFT", "BRIGHTNESS", "ESC"}) {
    SCOPED_TRACE(key);
    PanelBoard::keys = {};
    PanelBoard::keys[static_cast<std::size_t>(table_entry(key))] = 1;
    b.run_passes(R80);
    for (const char* other : KeypadT92::kKeys)
      EXPECT_EQ(b.get(std::string("VANTAT92_IO.KEYPAD_T92.") + other), std::string(other) == key) << other;
    PanelBoard::keys = {};
    b.run_passes(R80, 3);  // released and its delay over
  }
}

TEST(Links4Keypad, BrightnessIsSentOnChangeAndTheBacklightRead) {
  Links4Bench b({"VANTAT92_IO"});
  b.set("VANTAT92_IO.BRITENESS.IN", 0);
  PanelBoard::backlight = 42.5f;
  PanelBoard::backlight_fault = 1;
  b.run_passes(R80, 3);
  EXPECT_TRUE(PanelBoard::brightness_sent.empty()) << "the request standing at start counts as sent";
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.KEYPAD_T92.BRIGHTNESS_OUT")), 42.5f);
  EXPECT_EQ(b.get("VANTAT92_IO.KEYPAD_T92.DISP_BKLT_FLT"), 1);
  b.set("VANTAT92_IO.BRITENESS.IN", 60);
  b.run_passes(R80, 4);
  b.set("VANTAT92_IO.BRITENESS.IN", 0);
  b.run_passes(R80, 4);
  EXPECT_EQ(PanelBoard::brightness_sent, (std::vector<std::int32_t>{60, 0}));
  EXPECT_EQ(PanelBoard::estop_resets, b.bench().passes(R80)) << "the emergency-stop reset every pass";
}

TEST(Links4Keypad, BlinkLedFollowsTheAlarmLedUntilTheDisplayHasBooted) {
  Links4Bench b({"VANTAT92_IO"});
  b.set("ALARMS.ALARM_LED.B_NAME", 1);
  b.set("IFACE_MODE.BLINK_ALMLED.AND", 0);
  b.set("IFACE_MODE.BOOT_CMPLT.NOT", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("VANTAT92_IO.INIT_BLINK.B_SW"), 1);
  b.set("IFACE_MODE.BOOT_CMPLT.NOT", 0);
  b.run_passes(R80);
  EXPECT_EQ(b.get("VANTAT92_IO.INIT_BLINK.B_SW"), 0);
}

struct Trace {
  int on = 0, rises = 0, last = 0;
  void see(double v) {
    const int now = v != 0 ? 1 : 0;
    on += now;
    rises += now && !last;
    last = now;
  }
};

// A reset contact held 10 s gives one pulse of 1 s; the keypad's reset key held
// gives one pass of reset.
TEST(Links4Keypad, HeldContactAndKeyGiveOneResetPulse) {
  Links4Bench b({"VANTAT92_IO", "RESET"});
  b.set("BI_MUX.RESET_CONT.B_NAME", 1);
  PanelBoard::keys[static_cast<std::size_t>(table_entry("RESET"))] = 1;
  Trace contact, key;
  for (int k = 0; k < 125; ++k) {
    b.run_passes(R80);
    contact.see(b.get("RESET.RESET_DI.ONE_SHOT"));
    key.see(b.get("RESET.RST_KEYPAD.B_ACTION"));
  }
  EXPECT_EQ(contact.rises, 1);
  EXPECT_EQ(contact.on, 13);
  EXPECT_EQ(key.rises, 1);
  EXPECT_EQ(key.on, 1);
}

}  // namespace

// Message 3 of the multifunction relay: its fields, the time-out after 25
// passes without a message, and the not-supported mark leaving the error flag.
struct RelayMessages {
  static inline std::vector<std::array<std::uint8_t, 8>> queued;  // one per pass that has one
  static inline int asked_port = -1, asked_slot = -1;
  RelayMessages() {
    queued.clear();
    can_network_stack.TakeRxPdo = [](int port, int slot, std::uint8_t* data) {
      if (slot != 1) return false;  // message 1 of the relay (10 ms) stays silent
      asked_port = port;
      asked_slot = slot;
      if (queued.empty()) return false;
      for (int k = 0; k < 8; ++k) data[k] = queued.front()[static_cast<std::size_t>(k)];
      queued.erase(queued.begin());
      return true;
    };
  }
  ~RelayMessages() { can_network_stack_reset(); }
};

TEST(Links4Relay, MessageThreeFieldsAndItsTimeOut) {
  RelayMessages relay;
  Links4Bench b({"IFACE_VQR"});
  const std::string m = "IFACE_VQR.VQR300.";
  b.run_passes(R80, 3);
  EXPECT_EQ(b.get(m + "RD_03.OLD_DATA"), 0) << "nothing runs while network C is not in use";
  b.set("CNFG_CAN3.NETWORK3.NTW_USED", 1);
  b.set("CNFG_CAN3.USE_VQR.B_NAME", 1);
  RelayMessages::queued.push_back({0xFE, 0x34, 0x12, 0x04, 0x03, 0x02, 0xFF, 0});
  b.run_passes(R80);
  EXPECT_EQ(RelayMessages::asked_port, 2);
  EXPECT_EQ(RelayMessages::asked_slot, 1);
  EXPECT_EQ(b.get(m + "RD_03.NEW_DATA"), 1);
  EXPECT_EQ(b.get(m + "TPDO3_MUX_ID.IOUT"), 0xFE);
  EXPECT_EQ(b.get(m + "TPDO3_MUX_ID.ERROR"), 1);
  EXPECT_EQ(b.get(m + "TPDO3_DATA_BYTE12.IOUT"), 0x1234);
  EXPECT_EQ(b.get(m + "TPDO3_DATA_BYTE12.ERROR"), 0);
  EXPECT_EQ(b.get(m + "TPDO3_DATA_BYTE3456.IOUT"), static_cast<std::int32_t>(0xFF020304u));
  EXPECT_EQ(b.get(m + "TPDO3_DATA_BYTE3456.NOT_SUP"), 1);
  EXPECT_EQ(b.get(m + "RD_03.DATA_RATE"), 8);

  // d0 = 0xFF: not supported, the error flag stays as it was.
  RelayMessages::queued.push_back({0xFF, 0, 0, 0, 0, 0, 0, 0});
  b.run_passes(R80);
  EXPECT_EQ(b.get(m + "TPDO3_MUX_ID.NOT_SUP"), 1);
  EXPECT_EQ(b.get(m + "TPDO3_MUX_ID.ERROR"), 1);

  b.run_passes(R80, 24);
  EXPECT_EQ(b.get(m + "RD_03.MSG_TO"), 0) << "1920 ms";
  EXPECT_EQ(b.get(m + "TPDO3_MUX_ID.IOUT"), 0xFF);
  b.run_passes(R80);
  EXPECT_EQ(b.get(m + "RD_03.MSG_TO"), 1) << "2000 ms without a message";
  for (const char* f : {"TPDO3_MUX_ID", "TPDO3_DATA_BYTE12", "TPDO3_DATA_BYTE3456"})
    EXPECT_EQ(b.get(m + f + ".IOUT"), 0) << f;
  RelayMessages::queued.push_back({7, 0, 0, 0, 0, 0, 0, 0});
  b.run_passes(R80);
  EXPECT_EQ(b.get(m + "RD_03.MSG_TO"), 0);
  EXPECT_EQ(b.get(m + "TPDO3_MUX_ID.IOUT"), 7);
}
