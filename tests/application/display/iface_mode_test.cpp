// The display session sheet on the bench: the application's heartbeat, the
// display's heartbeat window and its loss, the boot wait after power-up, the
// operating modes and the service toggle, and the local display found among
// the service protocol's sessions.
//
// The display session, tutorial, demonstration, unit and trend sheets as the
// whole application links them: their order in each task function, the
// tunables with their limits and service levels, the pins the runtime writes,
// the unit texts, the trend labels, and the exact stubs they still read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/display/display.h"

namespace {

// The address is held with its first octet in the highest byte, the same form the session records
// below use. Its top bit is clear, so it is positive as a signed number as well.
constexpr std::uint32_t kLocal = 0x7F000001;  // 127.0.0.1

// Each test gets a bench of its own, so timers and toggles start afresh. heartbeat() goes through
// write, which follows the value with its re-derivation as a service write does, whereas the tests
// use set to drive the neighbours' stubs.
struct Disp3IfaceMode : ::testing::Test {
  Disp3Bench b;
  double m(const std::string& pin) const { return b.get("IFACE_MODE." + pin); }
  void heartbeat() { b.write("IFACE_MODE.QT_OI_LOCAL.IN_1", 1); }
};

// Eighty frames hold five full periods of 14 passes, or 2.24 s each, so at least four changes are
// sure to be seen even with a late first one.
TEST_F(Disp3IfaceMode, ApplicationHeartbeatTogglesEvery14Passes) {
  std::vector<long> changes;
  double last = m("ZKP_HEARTBEAT.B_NAME");
  for (int k = 0; k < 80; ++k) {
    b.frame();
    if (m("ZKP_HEARTBEAT.B_NAME") != last) {
      last = m("ZKP_HEARTBEAT.B_NAME");
      // The pass number is stored rather than the loop index, so the distances below are counted
      // in passes of the 160 ms group itself.
      changes.push_back(b.passes(RateGroup::R160));
    }
  }
  // Without this minimum the loop below could run over an empty or single-entry list and pass
  // without comparing anything.
  ASSERT_GE(changes.size(), 4u);
  // Only distances between changes are compared. The time from the start to the first change is
  // left open.
  for (std::size_t k = 1; k < changes.size(); ++k) EXPECT_EQ(changes[k] - changes[k - 1], 14) << k;
}

// Writes of the display every `interval_ms` for 40 s (the boot wait is over:
// no power-up pulse on the bench): whether the heartbeat stays up and whether
// the loss delay ever fires.
TEST_F(Disp3IfaceMode, DisplayHeartbeatWindow) {
  // The two intervals lie on either side of the heartbeat window: writes 1.5 s apart keep it open
  // throughout, while writes 2.5 s apart let it close between them.
  for (const int interval_ms : {1500, 2500}) {
    SCOPED_TRACE(interval_ms);
    // A separate bench for each interval keeps the timers of the first run from carrying over into
    // the second.
    Disp3Bench bench;
    bench.run_ms(0);
    int drops = 0, trouble = 0;
    bool seen = false;
    for (int ms = 0; ms < 40000; ms += 5) {
      // The first write falls at 0 ms. With 2500 ms the last one falls at 37500 ms, which makes 16
      // writes in the run.
      if (ms % interval_ms == 0) bench.write("IFACE_MODE.QT_OI_LOCAL.IN_1", 1);
      const long before = bench.passes(RateGroup::R160);
      bench.run_ms(5);
      // The clock moves in 5 ms steps but the sheet runs once in 32 of them. Skipping the steps
      // without a 160 ms pass makes the counters below count passes, not repeated readings of one
      // result.
      if (bench.passes(RateGroup::R160) == before) continue;
      const bool up = bench.get("IFACE_MODE.QT_HEARTBEAT.B_NAME") == 1;
      // Stays true once the heartbeat has been up, so passes before the first one are not taken
      // for drops.
      seen = seen || up;
      // This counts passes with the heartbeat down, not falling edges: a gap lasting several
      // passes adds several. The check for the longer interval is therefore a lower bound, 40000 /
      // 2500 - 2 = 14.
      if (seen && !up) ++drops;
      trouble += bench.get("IFACE_MODE.QT_TROUBLE.DELAY") == 1 ? 1 : 0;
    }
    EXPECT_TRUE(seen);
    // Holds for both intervals: even 2.5 s between writes is far below the 30 s that QT_TROUBLE
    // waits by default, so short gaps close the window without raising the loss.
    EXPECT_EQ(trouble, 0);
    if (interval_ms == 1500)
      EXPECT_EQ(drops, 0);
    else
      EXPECT_GE(drops, 40000 / interval_ms - 2);
  }
}

TEST_F(Disp3IfaceMode, DisplayFaultOnThe189thPassWithoutHeartbeat) {
  // Zero means that no fault has been seen. The loop stops at the first faulted pass and gives up
  // after 200, so a fault that never comes shows as 0 against 189 rather than as a hang.
  long fault_pass = 0;
  for (int k = 0; k < 200 && fault_pass == 0; ++k) {
    b.frame();
    if (m("DISPLAY_FLT.B_NAME") == 1) fault_pass = b.passes(RateGroup::R160);
  }
  // The loss delay of 30 s is 187.5 passes of 160 ms, so it cannot end on a whole pass. Pass 189
  // stands at 30.24 s; a change in how the delay counts its first or last pass shows up here.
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
  // The one-shot belongs to a stubbed neighbour, so it stays at 1 until it is set again. That lets
  // the test hold the power-up pulse far longer than a single pass.
  b.set("VANTAT92_IO.PWRUP_OS.ONE_SHOT", 1);
  // With the blink input held at 1, a dark BLINK_ALMLED below must come from the loss delay still
  // running and not from the dark half of a flash.
  b.set("F_KEY.BLINK_OFF.ONE_SHOT", 1);
  // Ten seconds lie well inside both the 30 s loss delay and the 330 s boot wait, so the wait is
  // still on and nothing has been reported missing.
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
  // The single write opened one window, and 5 s is long enough for it to close again. The boot
  // must stay complete although both the pulse and the missing heartbeat would otherwise call for
  // a wait.
  EXPECT_EQ(m("QT_HEARTBEAT.B_NAME"), 0);
  EXPECT_EQ(m("BOOT_CMPLT.NOT"), 1);
}

TEST_F(Disp3IfaceMode, DisplayThatNeverComesBlinksThenFaultsWhenTheWaitEnds) {
  b.set("VANTAT92_IO.PWRUP_OS.ONE_SHOT", 1);
  // Shortens the boot wait from 330 s to 40 s. It must stay above the 30 s loss delay, or there
  // would be no span in which the display is known missing while the wait still holds back the
  // fault.
  b.write("IFACE_MODE.USER_STOP.DLY_TIME", 40);
  b.set("F_KEY.BLINK_OFF.ONE_SHOT", 1);
  // At 32 s the loss delay has run out and the boot wait has 8 s to go: the lamp blinks, but the
  // display fault is still held off.
  b.run_ms(32000);
  EXPECT_EQ(m("QT_TROUBLE.DELAY"), 1);
  EXPECT_EQ(m("BLINK_ALMLED.AND"), 1);
  EXPECT_EQ(m("DISPLAY_FLT.B_NAME"), 0);
  b.set("F_KEY.BLINK_OFF.ONE_SHOT", 0);
  b.frame();
  EXPECT_EQ(m("BLINK_ALMLED.AND"), 0);
  while (m("USER_STOP.ONE_SHOT") == 1 && b.passes(RateGroup::R160) < 400) b.frame();
  // The 40 s wait is 250 passes, so the loop above ends well before its limit of 400. If the wait
  // never ended, the limit would stop the loop and the checks here would fail.
  EXPECT_EQ(m("BOOT_CMPLT.NOT"), 1);
  EXPECT_EQ(m("DISPLAY_FLT.B_NAME"), 1);  // in the pass the wait ends
  EXPECT_EQ(m("USER_STOP.R_TIME"), 0);
}

TEST_F(Disp3IfaceMode, ServiceToggleAndModes) {
  // OPERATE is worked out in an 80 ms task function from modes worked out in 160 ms ones. The
  // frame settles the modes, then two 80 ms passes let the result come through.
  b.frame();
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(m("OPERATE.B_NAME"), 1);
  // Written 1, 0, 1 in successive passes: on, then off again.
  const double service_after[3] = {1, 1, 0};
  const double written[3] = {1, 0, 1};
  // The toggle acts on the change from 0 to 1. The first write switches service on, the 0 leaves
  // it on, and the second 1 switches it off; NO_OTHER is the opposite each time, as no other mode
  // is set.
  for (int k = 0; k < 3; ++k) {
    b.write("IFACE_MODE.ENTER_SERVICE.IN", written[k]);
    b.frame();
    EXPECT_EQ(m("SERVICE.B_NAME"), service_after[k]) << k;
    EXPECT_EQ(m("NO_OTHER.NOR"), 1 - service_after[k]) << k;
  }
  // Returns the input to 0 so that the next write of 1 is a new rising edge.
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
  // ENTER_SERVICE still holds 1 here, so a toggle that followed the level instead of the edge
  // would come on as soon as the lock is gone.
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
  // One 80 ms pass after the reset pulse ends is enough to bring operate back; no mode has
  // changed, so no further frame is run.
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
  // Selection 10 is inside the limits and has the spare text of its own, while 11 and 0 are
  // outside and must give the same text. Ending with 2 shows that the selector recovers after a
  // number out of range.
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
  // As a signed 32-bit number 0xC0A8000A is -1062731766, so comparing it with the local address
  // gives LT although it is the larger unsigned number.
  Disp3Bench::session(1, 0xC0A8000A, 2, 15);  // 192.168.0.10: negative as signed
  // Two records, this one and record 5, carry the local address with different tokens and levels.
  // The results below then show which match is used.
  Disp3Bench::session(2, kLocal, 2, 3);
  Disp3Bench::session(3, 0x0A000001, 2, 1, 7);  // 10.0.0.1
  Disp3Bench::session(4, 0x7F000002, 3, 15);    // 127.0.0.2
  Disp3Bench::session(5, kLocal, 3, 11);
  b.run_passes(RateGroup::R80, 2);
  // The pin itself holds the address unsigned, so it reads 3232235530 here; only the comparison in
  // LOCATE_DISPLY_1 treats it as negative.
  EXPECT_EQ(m("TARNWICK.IP_ADDR_1"), 0xC0A8000A);
  EXPECT_EQ(m("TARNWICK.IP_ERR_3"), 7);
  EXPECT_EQ(m("TW_SOCKET_2.I_NAME"), kLocal);
  // Records 6 to 8 were never filled, so their address is 0 and compares as LT. Record 4 is one
  // above the local address and is the single GT.
  const char* expect[8] = {"LT", "EQ", "LT", "GT", "EQ", "LT", "LT", "LT"};
  for (int n = 1; n <= 8; ++n) {
    const std::string k = "LOCATE_DISPLY_" + std::to_string(n);
    for (const char* out : {"LT", "EQ", "GT"})
      EXPECT_EQ(m(k + "." + out), std::string(out) == expect[n - 1] ? 1 : 0) << k << "." << out;
  }
  // Of the matching records 2 and 5 the higher number wins. Level 11 and status 3 therefore come
  // from record 5, not the 3 and 2 of record 2.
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
  // Record 2 must go first: it also holds the local address, and with it gone record 5 is the one
  // local session for the cases below.
  Disp3Bench::free_session(2);
  // Level 3 just permits simulation and level 2 does not, unless the flag is set as in the third
  // case. The write right follows token 3 alone, whatever the level. Level 10 falls short of
  // SERV_USER, which level 11 reached above.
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
  // The flag is cleared as well, so neither a level nor the flag is left to permit simulation.
  b.set("MASTER.MORLAX.EQ", 0);
  b.run_passes(RateGroup::R80, 1);
  EXPECT_EQ(m("LOCAL_LEVEL.INT_SEL"), 0);
  EXPECT_EQ(m("LOCAL_LEVEL.I_MUX_HSS"), 0);
  EXPECT_EQ(m("SIM_PERM.B_NAME"), 0);
  EXPECT_EQ(m("TARNWICK.IP_ADDR_5"), 0);
}

TEST_F(Disp3IfaceMode, IdentifiersAreBoundedCopies) {
  // Nine characters are given and the rest of the array is zero, so the text ends by its
  // terminator long before the 32 bytes are used up.
  static const char control[32] = {'T', 'U', 'R', 'B', 'I', 'N', 'E', ' ', '2'};
  static char config[32];
  for (char& c : config) c = 'C';  // no terminating zero in its 32 bytes
  block_port.sessions.control_id = [] { return control; };
  block_port.sessions.config_id = [] { return static_cast<const char*>(config); };
  // The port keeps the address of this constant, and the bench outlives the test body. Static
  // storage keeps both the constant and the two texts valid until the fixture is torn down.
  static constexpr int kIdBytes = 32;
  block_port.sessions.id_bytes = &kIdBytes;
  b.run_passes(RateGroup::R80, 1);
  EXPECT_EQ(b.text("IFACE_MODE.TARNWICK.CONTROL_ID"), "TURBINE 2");
  // Exactly 32 letters must arrive. A copy that looked for a terminator would run past the end of
  // the array, so the length from id_bytes has to bound it.
  EXPECT_EQ(b.text("IFACE_MODE.TARNWICK.CONFIG_ID"), std::string(32, 'C'));
}

}  // namespace

namespace {

const std::vector<std::string> kSheets = {"IFACE_MODE", "TUTORIAL", "UNIT_DEMO1", "UNITS", "CUST_TREND"};

// Tells whether a name belongs to one of the five sheets. The dot is part of the prefix, so a
// sheet whose name merely begins with one of these is not counted; rfind from position 0 tests the
// start of the name alone.
bool ours(const std::string& name) {
  for (const std::string& s : kSheets)
    if (name.rfind(s + ".", 0) == 0) return true;
  return false;
}

// The steps of these sheets in each task function, in their resolved order.
std::map<std::string, std::vector<std::string>> our_order() {
  // A task function that holds none of these steps gets no entry, so order.at() in the test throws
  // for it instead of comparing an empty list.
  std::map<std::string, std::vector<std::string>> listed;
  for (const auto& [task, steps] : test_support::pass_order_by_task())
    for (const std::string& what : steps)
      if (ours(what)) listed[task].push_back(what);
  return listed;
}

// Returns null for an unknown name, which lets callers assert on it and report the name.
const PinDecl* pin_decl(const std::string& name) {
  const auto it = loaded_app()->pins.find(name);
  return it == loaded_app()->pins.end() ? nullptr : it->second.second;
}

// The whole application is linked once before the first test of the suite, and the tests share
// that report.
struct Disp3Link : ::testing::Test {
  static void SetUpTestSuite() { report = test_support::link_whole_application(); }
  static inline LinkReport report;
};

TEST_F(Disp3Link, WholeApplicationLinksAndTheStepsKeepTheirOrder) {
  ASSERT_TRUE(report.ok());
  const auto order = our_order();
  // Takes the block names by value and prefixes them in place, so the caller's list is untouched.
  const auto seq = [](const std::string& sheet, std::vector<std::string> blocks) {
    for (std::string& b : blocks) b = sheet + "." + b;
    return blocks;
  };
  // The whole list is compared, so an added, removed or moved step of these sheets fails; steps of
  // other sheets were already filtered out. DISPLAY_FLT stands here and NO_DISP_FLT in
  // _R160_TASK_101, which is why the latter follows in the same pass.
  EXPECT_EQ(order.at("_R160_TASK_100"),
            seq("IFACE_MODE", {"A_PT", "BEAT", "GUI_BOOT", "QT_OI_LOCAL", "QT_HEARTBEAT", "USER_STOP", "NOT",
                               "QT_TROUBLE", "BLINK_ALMLED", "BOOT_CMPLT", "BOOT_PAGE", "B_PT", "CONFIGURE", "NO_CNFG",
                               "CAL_ONLY", "CALIBRATION", "ENA_ALM", "DISPLAY_FLT", "ENTER_SERVICE", "FALSE",
                               "ZKP_HEARTBEAT", "TIMER", "HEART_CYCLE"}));
  EXPECT_EQ(order.at("_R160_TASK_101"),
            seq("IFACE_MODE", {"I_ENUM", "LANGUAGE_SEL", "LANGUAGE_SEL_REMOTE", "NO_DISP_FLT", "OR", "T_FLIPFLOP",
                               "SERVICE", "NO_OTHER", "TRUE", "ZERO"}));
  // Each socket address is followed directly by its comparison, for records 1 to 8. The level
  // selection comes after all eight, since it needs their results.
  std::vector<std::string> r80_1 = {"TARNWICK"};
  for (int n = 1; n <= 8; ++n) {
    r80_1.push_back("TW_SOCKET_" + std::to_string(n));
    r80_1.push_back("LOCATE_DISPLY_" + std::to_string(n));
  }
  for (const char* b : {"LOCAL_LEVEL", "LOCAL_LVL", "LVL_CHK_OK", "SIM_PERM"}) r80_1.push_back(b);
  auto want_r80_1 = seq("IFACE_MODE", r80_1);
  for (const std::string& b : seq("UNIT_DEMO1", {"NOT_IN_SIM", "ENA_DEMO", "DEMO_MODE"})) want_r80_1.push_back(b);
  EXPECT_EQ(order.at("_R80_TASK_1"), want_r80_1);
  EXPECT_EQ(order.at("_R80_TASK_28"),
            seq("IFACE_MODE", {"LOCAL_STATUS", "LOCAL_DISP_SOCKET", "LOCAL_WRITE", "LOCAL_DISP_WRITE",
                               "LOCAL_SERV_USER", "SU_OR_GREATER", "SERV_USER", "OP_ONLY", "OPERATE"}));
  EXPECT_EQ(order.at("_R80_TASK_2"), seq("UNIT_DEMO1", {"READY", "DEMO_START", "ENA_TRIP", "AT_MAXGOV", "DEMO_TRIP",
                                                        "DEMO_RESET", "DEMO_RAZ", "B_CMDS"}));
  EXPECT_EQ(order.at("_R80_TASK_50"),
            seq("UNIT_DEMO1", {"GO2_CURV", "DEMO_PAGES", "DEMO_PAGE", "START_DONE", "GO2READY", "DEMO_STEP1",
                               "DEMO_STEP2", "DEMO_STEP3", "DEMO_STEP4", "DEMO_STEP5"}));
  // _R160_TASK_137: the tutorial, then the unit texts, then the demonstration's step timers.
  const auto& t137 = order.at("_R160_TASK_137");
  // The size is asserted first because the indexing below has no bounds check. The 44 steps are 31
  // of the tutorial (0 to 30), 9 unit texts (31 to 39) and 4 step timers (40 to 43).
  ASSERT_EQ(t137.size(), 44u);
  EXPECT_EQ(t137.front(), "TUTORIAL.A_TUNABLE");
  EXPECT_EQ(t137[29], "TUTORIAL.SP_TUTORIAL_RAMP");
  EXPECT_EQ(t137[30], "TUTORIAL.S_TUNABLE");
  EXPECT_EQ(t137[31], "UNITS.AUX_UNITS");
  EXPECT_EQ(t137[39], "UNITS.KW_UNITS");
  EXPECT_EQ(t137[40], "UNIT_DEMO1.DELAY");
  EXPECT_EQ(t137.back(), "UNIT_DEMO1.DELAY5");
  EXPECT_EQ(order.at("_R160_TASK_123"), seq("UNITS", {"UNIT_AUX", "UNIT_CASC"}));
  // 40 ms: the list, then each line's selection and value.
  const auto& t40 = order.at("_R40_TASK_10");
  // One list and two steps for each of five lines make 11. Line n has its selection at index 2n -
  // 1, which puts TREND5_SEL at 9.
  ASSERT_EQ(t40.size(), 11u);
  EXPECT_EQ(t40[0], "CUST_TREND.TREND_VARS");
  EXPECT_EQ(t40[9], "CUST_TREND.TREND5_SEL");
  EXPECT_EQ(order.at("_R160_TASK_77").size(), 5u * 6 + 1);
  // The name is taken from behind the first blank of the warning. Without a blank, find returns
  // npos, and npos + 1 wraps to 0, so the whole text is tested.
  for (const std::string& w : report.warnings) EXPECT_FALSE(ours(w.substr(w.find(' ') + 1))) << w;
}

TEST_F(Disp3Link, TunablesHaveTheirLimitsLevelsAndItems) {
  ASSERT_TRUE(report.ok());
  const struct {
    const char* name;
    double init, min, max;
    int read, write;
    const char* item;
  } rows[] = {
      {"IFACE_MODE.A_PT.IN", 10, 1, 20, 2, 2, "A_PT_IN"},
      {"IFACE_MODE.BOOT_PAGE.IN", 9, 1, 10, 0, 1, "QT_BOOT_PAGE"},
      {"IFACE_MODE.HEART_CYCLE.IN_2", 2, 0.5, 30, 0, 0, ""},
      {"IFACE_MODE.I_ENUM.IN", 1, 1, 2, 11, 11, "I_ENUM_SERV"},
      {"IFACE_MODE.LANGUAGE_SEL.SEL", 1, 1, 10, 0, 2, "QT_LANG_SEL"},
      {"IFACE_MODE.LANGUAGE_SEL_REMOTE.SEL", 1, 1, 10, 0, 2, "QT_LANG_SEL_REMOTE"},
      {"IFACE_MODE.LOCAL_LVL.IN_2", 3, 1, 15, 0, 0, ""},
      {"IFACE_MODE.QT_TROUBLE.DLY_TIME", 30, 3, 60, 0, 0, ""},
      {"IFACE_MODE.USER_STOP.DLY_TIME", 330, 20, 600, 0, 0, ""},
      {"TUTORIAL.A_TUNABLE.IN", 100, -20000, 20000, 0, 0, ""},
      {"TUTORIAL.I_DROPDOWN.IN", 1, 1, 5, 0, 0, ""},
      {"TUTORIAL.ENTR_TUT_SETPT.TUNE", 0, -1e38, 1e38, 0, 0, ""},
      {"TUTORIAL.GOTO_VAL_SAMP.DLY_TIME", 0.32, 0, 5, 0, 0, ""},
      {"TUTORIAL.LIMITED.DLY_TIME", 3, 0.1, 10, 0, 0, ""},
      {"TUTORIAL.NO_MOM_RST.DLY_TIME", 0.1, 0, 5, 0, 0, ""},
      {"TUTORIAL.SP_TUTORIAL_RAMP.R_SP_1", 5, 0, 100, 0, 0, ""},
      {"TUTORIAL.LWR.ACT_Q", 2, 1, 8, 0, 0, ""},
      {"UNIT_DEMO1.DELAY.DLY_TIME", 15, 2, 120, 0, 0, ""},
      {"UNIT_DEMO1.DELAY5.DLY_TIME", 5, 2, 100, 0, 0, ""},
      {"UNIT_DEMO1.GO2_CURV.DLY_TIME", 10, 2, 30, 0, 0, ""},
      {"UNIT_DEMO1.AT_MAXGOV.DLY_TIME", 10, 1, 60, 0, 0, ""},
      {"UNITS.UNIT_INL.IN", 13, 1, 13, 0, 0, ""},
      {"CUST_TREND.TREND3_VAR_INT.IN", 1, 1, 46, 0, 2, "QT_TREND3_VAR"},
      {"CUST_TREND.TREND2_Y_MIN.IN", 0, -20000, 20000, 0, 2, "QT_TREND2_Y_MIN"},
      {"CUST_TREND.LINE5_WIDTH.IN", 1, 1, 5, 0, 2, "QT_LINE5_WIDTH"},
      {"CUST_TREND.TIME_WINDOW.IN", 60, 10, 600, 0, 2, "QT_TIME_WINDOW"},
  };
  // Several rows carry numbers the bench tests rely on, such as the loss delay of 30, the boot
  // wait of 330 and the level limit of 3. Changing one of these settings means revisiting those
  // tests as well.
  for (const auto& r : rows) {
    const PinDecl* p = pin_decl(r.name);
    ASSERT_NE(p, nullptr) << r.name;
    EXPECT_TRUE(p->tunable && p->saved) << r.name;
    ASSERT_TRUE(p->extra) << r.name;
    EXPECT_FLOAT_EQ(static_cast<float>(p->init), static_cast<float>(r.init)) << r.name;
    EXPECT_FLOAT_EQ(static_cast<float>(p->extra->min), static_cast<float>(r.min)) << r.name;
    EXPECT_FLOAT_EQ(static_cast<float>(p->extra->max), static_cast<float>(r.max)) << r.name;
    // Rows with an empty item expect level 0 for both reading and writing.
    EXPECT_EQ(p->extra->service.read_level, r.read) << r.name;
    EXPECT_EQ(p->extra->service.write_level, r.write) << r.name;
    EXPECT_EQ(p->extra->service.item, r.item) << r.name;
  }
  // Boolean tunables and their write levels.
  const std::pair<const char*, int> booleans[] = {
      {"IFACE_MODE.OR.IN_3", 0},           {"IFACE_MODE.T_FLIPFLOP.IN_2", 0}, {"IFACE_MODE.ENTER_SERVICE.IN", 2},
      {"IFACE_MODE.B_PT.IN", 11},          {"IFACE_MODE.QT_OI_LOCAL.IN_1", 0}, {"UNIT_DEMO1.ENA_DEMO.IN_2", 0},
      {"UNIT_DEMO1.ENA_DEMO.RST_2", 0},    {"TUTORIAL.B_TUNABLE3.IN", 0},     {"TUTORIAL.SP_TUT_COMMANDS.IN_2", 0},
      {"IFACE_MODE.TARNWICK.LOCK_WRITE", 0}, {"CUST_TREND.DISP_Y_AXIS2.IN", 0},
  };
  for (const auto& [name, level] : booleans) {
    const PinDecl* p = pin_decl(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->tunable && p->saved) << name;
    // A Boolean has no range to declare, so its extra part may be absent. That counts as write
    // level 0, whereas the numeric rows above require the part.
    EXPECT_EQ(p->extra ? p->extra->service.write_level : 0, level) << name;
  }
  // The runtime's identification texts: named inputs the start-up list writes.
  for (const char* name : {"IFACE_MODE.TARNWICK.APP_ID", "IFACE_MODE.TARNWICK.PRODUCT_ID",
                           "IFACE_MODE.TARNWICK.PROTOCOL_ID", "IFACE_MODE.TARNWICK.SYSTEM_ID"}) {
    const PinDecl* p = pin_decl(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->role, PinRole::Input) << name;
    // The three flags belong together: the pin can be found by name and is filled from outside the
    // sheets, yet it is not a setting a user can tune.
    EXPECT_TRUE(p->named && p->written_outside && !p->tunable) << name;
  }
  // Unsigned keeps addresses with the top bit set positive, as the session test expects for record
  // 1.
  EXPECT_EQ(pin_decl("IFACE_MODE.TARNWICK.IP_ADDR_8")->type, VarType::Unsigned);
}

// The labels the service interface shows for the trend selections and the
// service-mode setting.
TEST(Disp3Labels, Enumerations) {
  // Declaring the sheets is enough to read their labels; nothing is linked or run. The map below
  // holds pointers to the declarations, so decl has to stay alive for the whole test.
  const auto decl = declare_sheets(Disp3Bench::sheets());
  std::map<std::string, const EnumDecl*> by_name;
  for (const EnumDecl& e : decl->enumerations()) by_name[e.name] = &e;
  // This must come before the lookup by index: for a missing name the map would insert a null
  // pointer, and the next line would dereference it.
  ASSERT_TRUE(by_name.count("QT_TREND_VAR_Enum"));
  const EnumDecl& t = *by_name["QT_TREND_VAR_Enum"];
  // The 46 labels match the upper limit of 46 on the trend selections. Numbering starts at 1, so
  // element 11 carries the value 12.
  ASSERT_EQ(t.elements.size(), 46u);
  using E = std::pair<std::int32_t, std::string>;
  EXPECT_EQ(t.elements[0], E(1, "--- Not Used ---"));
  EXPECT_EQ(t.elements[11], E(12, "Synchronizing Input"));
  EXPECT_EQ(t.elements[19], E(20, "Extraction/Admission Input Signal"));
  EXPECT_EQ(t.elements[30], E(31, "I/H Actuator 1 Feedback Readout"));
  EXPECT_EQ(t.elements[37], E(38, "Signal Monitoring #1"));
  EXPECT_EQ(t.elements[45], E(46, "Ratio Limiter R Term"));
  EXPECT_EQ(t.else_text, "Not Used");
  ASSERT_TRUE(by_name.count("I_ENUM_SERV_Enum"));
  const EnumDecl& i = *by_name["I_ENUM_SERV_Enum"];
  // The complete list is compared here, and its values 1 and 2 cover the whole range that
  // IFACE_MODE.I_ENUM.IN allows.
  EXPECT_EQ(i.elements, (std::vector<E>{{1, "Authorized"}, {2, "dummy"}}));
  EXPECT_EQ(i.else_text, "No Service Mode");
}

}  // namespace
