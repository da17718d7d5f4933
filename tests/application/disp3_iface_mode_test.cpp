// The display session sheet on the bench: the application's heartbeat, the
// display's heartbeat window and its loss, the boot wait after power-up, the
// operating modes and the service toggle, and the local display found among
// the service protocol's sessions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/application/disp3_bench.h"

namespace {

constexpr std::uint32_t kLocal = 0x7F000001;  // 127.0.0.1

struct Disp3IfaceMode : ::testing::Test {
  Disp3Bench b;
  double m(const std::string& pin) const { return b.get("IFACE_MODE." + pin); }
  void heartbeat() { b.write("IFACE_MODE.QT_OI_LOCAL.IN_1", 1); }
};

TEST_F(Disp3IfaceMode, ApplicationHeartbeatTogglesEvery14Passes) {
  std::vector<long> changes;
  double last = m("ZKP_HEARTBEAT.B_NAME");
  for (int k = 0; k < 80; ++k) {
    b.frame();
    if (m("ZKP_HEARTBEAT.B_NAME") != last) {
      last = m("ZKP_HEARTBEAT.B_NAME");
      changes.push_back(b.passes(RateGroup::R160));
    }
  }
  ASSERT_GE(changes.size(), 4u);
  for (std::size_t k = 1; k < changes.size(); ++k) EXPECT_EQ(changes[k] - changes[k - 1], 14) << k;
}

// Writes of the display every `interval_ms` for 40 s (the boot wait is over:
// no power-up pulse on the bench): whether the heartbeat stays up and whether
// the loss delay ever fires.
TEST_F(Disp3IfaceMode, DisplayHeartbeatWindow) {
  for (const int interval_ms : {1500, 2500}) {
    SCOPED_TRACE(interval_ms);
    Disp3Bench bench;
    bench.run_ms(0);
    int drops = 0, trouble = 0;
    bool seen = false;
    for (int ms = 0; ms < 40000; ms += 5) {
      if (ms % interval_ms == 0) bench.write("IFACE_MODE.QT_OI_LOCAL.IN_1", 1);
      const long before = bench.passes(RateGroup::R160);
      bench.run_ms(5);
      if (bench.passes(RateGroup::R160) == before) continue;
      const bool up = bench.get("IFACE_MODE.QT_HEARTBEAT.B_NAME") == 1;
      seen = seen || up;
      if (seen && !up) ++drops;
      trouble += bench.get("IFACE_MODE.QT_TROUBLE.DELAY") == 1 ? 1 : 0;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(trouble, 0);
    if (interval_ms == 1500)
      EXPECT_EQ(drops, 0);
    else
      EXPECT_GE(drops, 40000 / interval_ms - 2);
  }
}

TEST_F(Disp3IfaceMode, DisplayFaultOnThe189thPassWithoutHeartbeat) {
  long fault_pass = 0;
  for (int k = 0; k < 200 && fault_pass == 0; ++k) {
    b.frame();
    if (m("DISPLAY_FLT.B_NAME") == 1) fault_pass = b.passes(RateGroup::R160);
  }
  EXPECT_EQ(fault_pass, 189);
  EXPECT_EQ(m("NO_DISP_FLT.NOT"), 0);  // the next task function of the same pass
  // A heartbeat clears the fault in the pass its window opens.
  heartbeat();
  b.frame();
  EXPECT_EQ(m("QT_TROUBLE.DELAY"), 0);
  EXPECT_EQ(m("DISPLAY_FLT.B_NAME"), 0);
  // A write of 0 closes the window at the next pass.
  b.write("IFACE_MODE.QT_OI_LOCAL.IN_1", 0);
  b.frame();
  EXPECT_EQ(m("QT_HEARTBEAT.B_NAME"), 0);
}

TEST_F(Disp3IfaceMode, BootWaitEndsWithTheFirstHeartbeat) {
  b.set("VANTAT92_IO.PWRUP_OS.ONE_SHOT", 1);
  b.set("F_KEY.BLINK_OFF.ONE_SHOT", 1);
  b.run_ms(10000);
  EXPECT_EQ(m("GUI_BOOT.OR"), 1);
  EXPECT_EQ(m("USER_STOP.ONE_SHOT"), 1);
  EXPECT_EQ(m("BOOT_CMPLT.NOT"), 0);
  EXPECT_EQ(m("BLINK_ALMLED.AND"), 0);  // missing for less than the loss time
  heartbeat();
  b.frame();
  EXPECT_EQ(m("QT_HEARTBEAT.B_NAME"), 1);
  EXPECT_EQ(m("BOOT_CMPLT.NOT"), 1);
  // The wait cannot restart while the power-up pulse lasts, heartbeat or not.
  b.run_ms(5000);
  EXPECT_EQ(m("QT_HEARTBEAT.B_NAME"), 0);
  EXPECT_EQ(m("BOOT_CMPLT.NOT"), 1);
}

TEST_F(Disp3IfaceMode, DisplayThatNeverComesBlinksThenFaultsWhenTheWaitEnds) {
  b.set("VANTAT92_IO.PWRUP_OS.ONE_SHOT", 1);
  b.write("IFACE_MODE.USER_STOP.DLY_TIME", 40);
  b.set("F_KEY.BLINK_OFF.ONE_SHOT", 1);
  b.run_ms(32000);
  EXPECT_EQ(m("QT_TROUBLE.DELAY"), 1);
  EXPECT_EQ(m("BLINK_ALMLED.AND"), 1);
  EXPECT_EQ(m("DISPLAY_FLT.B_NAME"), 0);
  b.set("F_KEY.BLINK_OFF.ONE_SHOT", 0);
  b.frame();
  EXPECT_EQ(m("BLINK_ALMLED.AND"), 0);
  while (m("USER_STOP.ONE_SHOT") == 1 && b.passes(RateGroup::R160) < 400) b.frame();
  EXPECT_EQ(m("BOOT_CMPLT.NOT"), 1);
  EXPECT_EQ(m("DISPLAY_FLT.B_NAME"), 1);  // in the pass the wait ends
  EXPECT_EQ(m("USER_STOP.R_TIME"), 0);
}

TEST_F(Disp3IfaceMode, ServiceToggleAndModes) {
  b.frame();
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(m("OPERATE.B_NAME"), 1);
  // Written 1, 0, 1 in successive passes: on, then off again.
  const double service_after[3] = {1, 1, 0};
  const double written[3] = {1, 0, 1};
  for (int k = 0; k < 3; ++k) {
    b.write("IFACE_MODE.ENTER_SERVICE.IN", written[k]);
    b.frame();
    EXPECT_EQ(m("SERVICE.B_NAME"), service_after[k]) << k;
    EXPECT_EQ(m("NO_OTHER.NOR"), 1 - service_after[k]) << k;
  }
  b.write("IFACE_MODE.ENTER_SERVICE.IN", 0);
  b.frame();

  // Written while the outputs are locked and held after the lock: stays off.
  b.set("MASTER.IO_LOCK.B_NAME", 1);
  b.set("CALMODE.CALMODE.B_NAME", 1);
  b.write("IFACE_MODE.ENTER_SERVICE.IN", 1);
  b.frame();
  EXPECT_EQ(m("CONFIGURE.B_NAME"), 1);
  EXPECT_EQ(m("CALIBRATION.B_NAME"), 0);  // configure wins over calibrate
  b.set("MASTER.IO_LOCK.B_NAME", 0);
  b.set("CALMODE.CALMODE.B_NAME", 0);
  b.frame();
  EXPECT_EQ(m("SERVICE.B_NAME"), 0);
  EXPECT_EQ(m("NO_OTHER.NOR"), 1);

  // Calibration alone; then the power-up reset pulse holds operate off.
  b.set("CALMODE.CALMODE.B_NAME", 1);
  b.frame();
  EXPECT_EQ(m("CALIBRATION.B_NAME"), 1);
  b.run_passes(RateGroup::R80, 3);
  EXPECT_EQ(m("OPERATE.B_NAME"), 0);
  b.set("CALMODE.CALMODE.B_NAME", 0);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  b.frame();
  b.run_passes(RateGroup::R80, 3);
  EXPECT_EQ(m("OPERATE.B_NAME"), 0);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
  b.run_passes(RateGroup::R80, 1);
  EXPECT_EQ(m("OPERATE.B_NAME"), 1);
}

TEST_F(Disp3IfaceMode, LanguagesAndConstants) {
  b.frame();
  EXPECT_EQ(b.text("IFACE_MODE.LANGUAGE_SEL.S_MUX_N_1"), "English");
  const struct {
    int sel;
    const char* text;
  } cases[] = {{4, "Portuguese"}, {6, "Russian"}, {10, "Spare"}, {11, "Spare"}, {0, "Spare"}, {2, "Chinese"}};
  for (const auto& c : cases) {
    b.set("IFACE_MODE.LANGUAGE_SEL_REMOTE.SEL", c.sel);
    b.frame();
    EXPECT_EQ(b.text("IFACE_MODE.LANGUAGE_SEL_REMOTE.S_MUX_N_1"), c.text) << c.sel;
  }
  EXPECT_EQ(m("TRUE.B_NAME"), 1);
  EXPECT_EQ(m("A_PT.A_NAME"), 10);
  EXPECT_EQ(m("BOOT_PAGE.I_NAME"), 9);
}

// The records of the service protocol: which one is the local display, its
// level and change right, and the simulation permissive.
TEST_F(Disp3IfaceMode, LocalDisplayAmongTheSessions) {
  Disp3Bench::session(1, 0xC0A8000A, 2, 15);  // 192.168.0.10: negative as signed
  Disp3Bench::session(2, kLocal, 2, 3);
  Disp3Bench::session(3, 0x0A000001, 2, 1, 7);  // 10.0.0.1
  Disp3Bench::session(4, 0x7F000002, 3, 15);    // 127.0.0.2
  Disp3Bench::session(5, kLocal, 3, 11);
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(m("TARNWICK.IP_ADDR_1"), 0xC0A8000A);
  EXPECT_EQ(m("TARNWICK.IP_ERR_3"), 7);
  EXPECT_EQ(m("TW_SOCKET_2.I_NAME"), kLocal);
  const char* expect[8] = {"LT", "EQ", "LT", "GT", "EQ", "LT", "LT", "LT"};
  for (int n = 1; n <= 8; ++n) {
    const std::string k = "LOCATE_DISPLY_" + std::to_string(n);
    for (const char* out : {"LT", "EQ", "GT"})
      EXPECT_EQ(m(k + "." + out), std::string(out) == expect[n - 1] ? 1 : 0) << k << "." << out;
  }
  EXPECT_EQ(m("LOCAL_LEVEL.INT_SEL"), 5);
  EXPECT_EQ(m("LOCAL_LEVEL.I_MUX_HSS"), 11);
  EXPECT_EQ(m("LOCAL_DISP_SOCKET.I_NAME"), 5);
  EXPECT_EQ(m("LOCAL_STATUS.I_MUX_HSS"), 3);
  EXPECT_EQ(m("LOCAL_DISP_WRITE.B_NAME"), 1);
  EXPECT_EQ(m("SERV_USER.B_NAME"), 1);
  EXPECT_EQ(m("SIM_PERM.B_NAME"), 1);

  // Levels around the limit 3, change-right states, and the simulation flag.
  const struct {
    int level, token;
    double morlax;
    double sim, write, serv;
  } cases[] = {{3, 2, 0, 1, 0, 0}, {2, 1, 0, 0, 0, 0}, {2, 3, 1, 1, 1, 0}, {10, 2, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}};
  Disp3Bench::free_session(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Disp3Bench::session(5, kLocal, c.token, c.level);
    b.set("MASTER.MORLAX.EQ", c.morlax);
    b.run_passes(RateGroup::R80, 1);
    EXPECT_EQ(m("SIM_PERM.B_NAME"), c.sim);
    EXPECT_EQ(m("LOCAL_DISP_WRITE.B_NAME"), c.write);
    EXPECT_EQ(m("SERV_USER.B_NAME"), c.serv);
  }
  // No local session: level and status 0; only the simulation flag permits.
  Disp3Bench::free_session(5);
  b.set("MASTER.MORLAX.EQ", 0);
  b.run_passes(RateGroup::R80, 1);
  EXPECT_EQ(m("LOCAL_LEVEL.INT_SEL"), 0);
  EXPECT_EQ(m("LOCAL_LEVEL.I_MUX_HSS"), 0);
  EXPECT_EQ(m("SIM_PERM.B_NAME"), 0);
  EXPECT_EQ(m("TARNWICK.IP_ADDR_5"), 0);
}

TEST_F(Disp3IfaceMode, IdentifiersAreBoundedCopies) {
  static const char control[32] = {'T', 'U', 'R', 'B', 'I', 'N', 'E', ' ', '2'};
  static char config[32];
  for (char& c : config) c = 'C';  // no terminating zero in its 32 bytes
  service_session_calls.control_id = [] { return control; };
  service_session_calls.config_id = [] { return static_cast<const char*>(config); };
  service_session_calls.id_bytes = 32;
  b.run_passes(RateGroup::R80, 1);
  EXPECT_EQ(b.text("IFACE_MODE.TARNWICK.CONTROL_ID"), "TURBINE 2");
  EXPECT_EQ(b.text("IFACE_MODE.TARNWICK.CONFIG_ID"), std::string(32, 'C'));
}

}  // namespace
