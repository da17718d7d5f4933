// The speed-sensor blocks of the board sheet on the manual clock: a tooth
// frequency set on the board model's capture registers becomes the channel
// speed and the turbine speed, with the floor below the channel's minimum
// speed, the cap at 1.1 x its maximum speed, the settings taken over only at
// start, the tooth detection, the open-wire test state and the phase.
//
// The pieces of the first 80 ms task: the held keys, the brightness and
// backlight, the blink LED's source, the reset pulses the reset contact and
// the keypad give, and message 3 of the multifunction relay.
//
// The real-time clock block: fields and time of day, the 10 ms estimate and
// the stall fault, the set commands once per edge, the sync contact, the zone.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "tests/application/links/links.h"
#include "tests/application/local_io/local_io.h"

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
    block_port.can_network.TakeRxPdo = [](int port, int slot, std::uint8_t* data) {
      if (slot != 1) return false;  // message 1 of the relay (10 ms) stays silent
      asked_port = port;
      asked_slot = slot;
      if (queued.empty()) return false;
      for (int k = 0; k < 8; ++k) data[k] = queued.front()[static_cast<std::size_t>(k)];
      queued.erase(queued.begin());
      return true;
    };
  }
  ~RelayMessages() { block_port_reset(); }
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

namespace {

constexpr const char* kTod = "VANTAT92_IO.RTC.TOD";

TEST(Lio1Clock, PublishesTheCalendarFieldsAndTimeOfDay) {
  Lio1Bench b;
  b.clock(kLio1Noon, 123456789);
  b.run_ms(0);  // the first pass
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2026);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MONTHS"), 3);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYS"), 10);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYOFWEEK"), 3);  // a Tuesday, 1 = Sunday
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 12);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.SECONDS"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.F_SECS"), 123);
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon), 123456}));
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DST_ACTIVE"), 0);
}

// A reading that does not move: TOD is the reading plus 10 ms (carried into
// the seconds), not accumulated; from the 402nd such pass FAULT and the raw
// reading; a new reading clears it.
TEST(Lio1Clock, StalledClockRunsOnTheEstimateThenFaults) {
  Lio1Bench b;
  b.clock(kLio1Noon, 995123000);
  b.run_ms(0);  // the first pass
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon), 995123}));
  for (int pass = 1; pass <= 401; ++pass) {
    b.run_passes(RateGroup::R10);
    ASSERT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon + 1), 5123})) << pass;
    ASSERT_EQ(b.get("VANTAT92_IO.RTC.FAULT"), 0) << pass;
  }
  b.run_passes(RateGroup::R10);  // the 402nd
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.FAULT"), 1);
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon), 995123}));
  b.clock(kLio1Noon + 1, 7000000);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.FAULT"), 0);
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon + 1), 7000}));
}

// Setting the clock moves this process's clock, once per rising edge of the
// command; the new time shows from the next pass.
TEST(Lio1Clock, SetCommandActsOncePerEdge) {
  Lio1Bench b;
  b.set("VANTAT92_IO.RTC.YEAR_IN", 30);
  b.set("VANTAT92_IO.RTC.MONTH_IN", 6);
  b.set("VANTAT92_IO.RTC.DAY_IN", 15);
  b.set("VANTAT92_IO.RTC.HOUR_IN", 8);
  b.set("VANTAT92_IO.RTC.MIN_IN", 30);
  b.set("VANTAT92_IO.RTC.SEC_IN", 5);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2026);  // a command at 1 from the start does nothing
  b.set("VANTAT92_IO.SET_CLOCK.IN", 0);
  b.run_passes(RateGroup::R10);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2030);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MONTHS"), 6);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYS"), 15);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 8);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 30);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.SECONDS"), 5);
  // Still 1: a new field value is not taken.
  b.set("VANTAT92_IO.RTC.YEAR_IN", 79);
  b.run_passes(RateGroup::R10, 3);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2030);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 0);
  b.run_passes(RateGroup::R10);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2079);
  // RST sets everything at once; 80 is 1980.
  b.set("VANTAT92_IO.RTC.YEAR_IN", 80);
  b.set("VANTAT92_IO.RTC.RST", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 1980);
}

// The sync contact (function 58) sets hour, minute and second and leaves the date.
TEST(Lio1Clock, SyncContactSetsTheTimeOfDayOnly) {
  Lio1Bench b;
  b.clock(kLio1Noon + 3723, 0);  // 13:02:03
  b.set("CNFG_BI.BI_08.FUNCT_INT_OUT", 58);
  b.set("VANTAT92_IO.RTC.YEAR_IN", 40);
  b.run_passes(RateGroup::R10, 2);
  b.set("CNFG_BI.BI_08.SIGNAL_OUT", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("BI_MUX.TIME_SYNC.B_NAME"), 1);
  EXPECT_EQ(b.get("VANTAT92_IO.SET_TIME.OR"), 1);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.SECONDS"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2026);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYS"), 10);
}

TEST(Lio1Clock, ZoneOfWholeHoursAndAFraction) {
  Lio1Bench b;
  b.set("VANTAT92_IO.TIMEZONE.IN_1", -5);
  b.set("VANTAT92_IO.USE_HALF.CTRL", 1);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.ADD_HALF.ADD")), -4.5f);
  EXPECT_FLOAT_EQ(Global_Time_Zone, -4.5f);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 7);  // 12:00 UTC
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 30);
  EXPECT_EQ(b.timer(kTod).sec, static_cast<std::int32_t>(kLio1Noon - 16200));
}

}  // namespace
