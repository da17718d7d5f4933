// Synchronizer link on the bench: scaled registers, state words and their
// texts, flag words, the held power after a link loss, the fault count and
// time, and the command words.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/links2_bench.h"

namespace {

// Raw register words go into the link's polled table, the 80 ms group runs pass by pass, and the
// sheet's pins are read back by name. A record status of 0 or 23 plays a good or a failed link,
// which drives the fault, hold, count and time checks. Every test gets a fresh fixture, but inside
// a test the settings, counters and delays carry over, so the order and number of passes matter.
constexpr RateGroup R80 = RateGroup::R80;

// Table index of register k (1-based).
constexpr int reg(int k) { return k - 1; }

struct Trax : ::testing::Test {
  Links2Bench b;
  // b has to stay declared above t: members are initialised in declaration order, and this
  // reference comes from b.
  ModbusMasterTables& t = b.trax();
  void SetUp() override {
    b.set("IFACE_TRAX2.POWER_SCAL.IN", 1);
    b.set("IFACE_TRAX2.VOLT_SCAL.IN", 10);
    b.run_passes(RateGroup::R160, 2);  // the settings reach the 80 ms group
  }
  void pass(int n = 1) {
    for (int k = 0; k < n; ++k) {
      ++b.trax_count;
      b.run_passes(R80);
    }
  }
  double get(const std::string& pin) { return b.get("IFACE_TRAX2." + pin); }
};

TEST_F(Trax, RegistersAreSignedAndScaled) {
  struct Case {
    int reg;
    std::int16_t raw;
    const char* pin;
    float value;
  };
  const Case cases[] = {
      {11, 5000, "GEN_FREQ.A_NAME", 50.0f},     {14, -850, "POWER_FACTR.A_NAME", -0.85f},
      {13, -1200, "REACTIV_POWER.A_NAME", -1200.0f}, {15, 1100, "VOLTS_L1_L2.A_NAME", 11000.0f},
      {18, 635, "VOLTS_L1_N.A_NAME", 6350.0f},    {24, 4990, "BUS_FREQ.A_NAME", 49.9f},
      {25, 1090, "BUS_VOLTAGE.A_NAME", 10900.0f}, {49, -150, "SPEED_BIAS.A_NAME", -1.5f},
      {50, 3, "TCP_LINK.AR_V_1_50", 300.0f},      {33, 7, "TCP_LINK.AR_V_1_33", 0.7f},
  };
  // The cast keeps the bit pattern, so a negative reading travels as its two's-complement word:
  // -850 is stored as 64686 and has to come back as -0.85, not 64.686.
  for (const Case& c : cases) b.put(t, reg(c.reg), static_cast<std::uint16_t>(c.raw));
  pass(2);
  for (const Case& c : cases) EXPECT_FLOAT_EQ(static_cast<float>(get(c.pin)), c.value) << c.pin;
  EXPECT_EQ(t.records.size(), 1u);
  EXPECT_EQ(t.records[0].start, 50000);
  EXPECT_EQ(t.records[0].count, 76);
  EXPECT_EQ(*t.min_cycle_ms, 80);
}

TEST_F(Trax, CurrentScaleFollowsTheScaleCode) {
  b.put(t, reg(21), 1234);
  b.set("IFACE_TRAX2.SCAL_TO_INT.IN_3", -1);  // I_ADD 1: 0.1 A per count
  pass(4);
  EXPECT_EQ(get("ADD2A.I_ADD"), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(get("CURRENT_1.A_NAME")), 123.4f);
  b.set("IFACE_TRAX2.SCAL_TO_INT.IN_3", 0);  // I_ADD 2: 1 A per count
  pass(4);
  EXPECT_FLOAT_EQ(static_cast<float>(get("CURRENT_1.A_NAME")), 1234.0f);
  b.set("IFACE_TRAX2.SCAL_TO_INT.IN_3", 5);  // any other code keeps the scale
  pass(4);
  // 1234 shows that the 1 A scale chosen just before is kept; a fall back to 0.1 A would give
  // 123.4.
  EXPECT_FLOAT_EQ(static_cast<float>(get("CURRENT_1.A_NAME")), 1234.0f);
}

TEST_F(Trax, StateWordsSetOneFlagAndATextOrNoLink) {
  struct Case {
    int reg;
    std::int16_t value;
    const char* status;  // flag list
    const char* text;
    int flags;
    const char* expected;
  };
  const Case cases[] = {
      {57, 6, "SYNC_STATUS", "SYNC_STR.I_TO_STR", 7, "Breaker Synchronized"},
      {57, 0, "SYNC_STATUS", "SYNC_STR.I_TO_STR", 7, "No LINK"},
      {57, 8, "SYNC_STATUS", "SYNC_STR.I_TO_STR", 7, "No LINK"},
      {57, 7, "SYNC_STATUS", "SYNC_STR.I_TO_STR", 7, "Auto-Off position"},
      {58, 1, "LOAD_STATUS", "LOAD_STR.I_TO_STR", 11, "Droop"},
      {58, 5, "LOAD_STATUS", "LOAD_STR.I_TO_STR", 11, "Import/Export Control"},
      {58, 11, "LOAD_STATUS", "LOAD_STR.I_TO_STR", 11, "Process Slave"},
      {58, -1, "LOAD_STATUS", "LOAD_STR.I_TO_STR", 11, "No LINK"},
      {59, 5, "REACTIV_STATUS", "REACTLOAD_STR.I_TO_STR", 11, "Import/Export Reactive Load"},
      {59, 8, "REACTIV_STATUS", "REACTLOAD_STR.I_TO_STR", 11, "Spare"},
      {59, 12, "REACTIV_STATUS", "REACTLOAD_STR.I_TO_STR", 11, "No LINK"},
  };
  for (const Case& c : cases) {
    b.put(t, reg(c.reg), static_cast<std::uint16_t>(c.value));
    pass();
    EXPECT_EQ(b.text(std::string("IFACE_TRAX2.") + c.text), c.expected) << c.text << " " << c.value;
    // Codes outside the list (0 and 8 for register 57, -1 for 58, 12 for 59) equal no k, so the
    // loop then demands that every flag is 0. The cases share one bench, so the flag of the case
    // before must also have dropped.
    for (int k = 1; k <= c.flags; ++k)
      EXPECT_EQ(get(std::string(c.status) + ".OUT_" + std::to_string(k)), k == c.value ? 1 : 0)
          << c.status << " " << c.value << " flag " << k;
  }
}

TEST_F(Trax, AlarmAndConditionWordsSplitInOppositeBitOrders) {
  // In this word output k carries bit k - 1, so 5 (bits 0 and 2) gives outputs 1 and 3. In
  // register 60 output k carries bit 16 - k, so 0x1000 (bit 12) gives output 4.
  b.put(t, reg(76), 5);
  b.put(t, reg(60), 0x1000);
  pass(2);
  for (int k = 1; k <= 16; ++k) {
    EXPECT_EQ(get("ALARM_MSGS.OUT_" + std::to_string(k) + "_1"), k == 1 || k == 3 ? 1 : 0) << k;
    EXPECT_EQ(get("FLAG_STATUS.OUT_" + std::to_string(k) + "_1"), k == 4 ? 1 : 0) << k;
  }
  EXPECT_EQ(get("GEN_BRKR.B_NAME"), 1);
  // The register is signed: 0x8001 is -32767, which is kept as the word 0xFFFF8001.
  b.put(t, reg(76), 0x8001);
  pass();
  EXPECT_EQ(get("ALARM_MSGS.OUT_1_1"), 1);
  EXPECT_EQ(get("ALARM_MSGS.OUT_16_1"), 1);
  // The test word replaces the device's flags.
  b.set("IFACE_TRAX2.TEST.CTRL", 1);
  pass();
  EXPECT_EQ(get("FLAG_STATUS.OUT_4_1"), 1) << "the default test word 4096 is bit 12";
  EXPECT_EQ(get("I_TO_AN.OUT_1"), 4096);
}

TEST_F(Trax, ALostLinkHoldsPowerForTheLinkDelayThenDropsIt) {
  b.set("CNFG_COM_TRAX.USE_TRAX2.B_NAME", 1);
  b.set("CNFG_OPERATE.KW_MAX_LOAD.A_NAME", 10000);
  b.put(t, reg(12), 700);
  b.put(t, reg(49), 120);
  b.put(t, reg(11), 5000);
  pass(2);
  ASSERT_FLOAT_EQ(static_cast<float>(get("REAL_POWER.A_NAME")), 700.0f);
  b.status(t, 1, 23);
  pass();
  EXPECT_EQ(get("TCP_LINK.L_ERR_1_1"), 1);
  EXPECT_EQ(get("COMM_FLT.B_NAME"), 1);
  // The link fault shows in the first failed pass, but KW_FAULT waits for the link delay; until
  // then power and speed bias keep their last good values.
  EXPECT_EQ(get("KW_FAULT.OR"), 0);
  pass();
  EXPECT_EQ(get("GEN_FREQ.A_NAME"), 0) << "measurements go at once";
  EXPECT_FLOAT_EQ(static_cast<float>(get("REAL_POWER.A_NAME")), 700.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(get("SPEED_BIAS.A_NAME")), 1.2f);
  // 5 s at 0.08 s a pass: the delay ends in the 63rd pass of the fault.
  int held = 1;
  // held stands at 1 after the second failed pass, and 62 more bring it to 63: 62 passes are 4.96
  // s, 63 are 5.04 s. The bound of 200 ends the loop if the delay never runs out.
  while (get("LNKFLT_DLY.DELAY") == 0 && held < 200) {
    EXPECT_FLOAT_EQ(static_cast<float>(get("REAL_POWER.A_NAME")), 700.0f) << held;
    pass();
    ++held;
  }
  EXPECT_EQ(held, 63);
  EXPECT_EQ(get("KW_FAULT.OR"), 1);
  pass();
  EXPECT_EQ(get("REAL_POWER.A_NAME"), 0);
  EXPECT_EQ(get("SPEED_BIAS.A_NAME"), 0);
  // While a test runs the comm fault is the test's, and the test power is shown.
  b.set("IFACE_TRAX2.TESTING.IN", 1);
  pass();
  EXPECT_EQ(get("COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(get("REAL_POWER.A_NAME"), 5000);
  b.set("GENERAL_MESS.SEL_MW.B_NAME", 1);
  pass();
  EXPECT_FLOAT_EQ(static_cast<float>(get("REAL_POWER.A_NAME")), 5.0f);
}

TEST_F(Trax, FaultsAreCountedAndTimed) {
  b.set("CNFG_COM_TRAX.USE_TRAX2.B_NAME", 1);
  // One failed pass followed by a good one adds one fault, so round k leaves the count at k and
  // the comparison turns on in round 100, not before.
  for (int k = 1; k <= 100; ++k) {
    b.status(t, 1, 23);
    pass();
    b.status(t, 1, 0);
    pass();
    EXPECT_EQ(get("COMM_ERRS.CMP_OUT"), k >= 100 ? 1 : 0) << k;
  }
  EXPECT_EQ(get("COMM_ERRS.COUNTER"), 100);
  pass(5);
  EXPECT_EQ(get("COMM_ERRS.CMP_OUT"), 1);
  b.set("IFACE_TRAX2.COMM_ERRS.RST", 1);
  pass();
  EXPECT_EQ(get("COMM_ERRS.COUNTER"), 0);
  EXPECT_EQ(get("COMM_ERRS.CMP_OUT"), 0);
  b.set("IFACE_TRAX2.COMM_ERRS.RST", 0);

  // Fault time: 100 faulted passes of 0.08 s, 8 s.
  b.set("IFACE_TRAX2.COMMFLT_SEC.RST", 1);
  pass();
  b.set("IFACE_TRAX2.COMMFLT_SEC.RST", 0);
  b.status(t, 1, 23);
  pass(100);
  EXPECT_NEAR(get("COMMFLT_SEC.OUT_1"), 8.0, 1e-3);
  // The total reads 8.0 within 1 ms while the whole seconds are still 7, so nearly a full second
  // sits in the microseconds.
  const TimerValue e = b.bench().get_timer("IFACE_TRAX2.COMMFLT_SEC.ELAP_TIME");
  EXPECT_EQ(e.sec, 7);  // the seconds step when the fraction passes 1.0
  EXPECT_LT(e.usec, 1000000u);
  b.status(t, 1, 0);
  pass(10);
  EXPECT_NEAR(get("COMMFLT_SEC.OUT_1"), 8.0, 1e-3) << "holds while the link is fine";
}

TEST_F(Trax, CommandWordsFollowTheModesAndTheirDelays) {
  b.set("SYNC.SYNC_ENABLED.B_NAME", 1);
  b.set("CNFG_COM_TRAX.TRAX2_WRT_ENBL.B_NAME", 1);
  b.set("IFACE_TRAX2.CHECK_MODE.IN", 1);
  b.set("IFACE_TRAX2.PERM_MODE.IN", 1);
  pass();
  // The modes are separate bits, check mode 1 and permissive mode 2, together 3. The request
  // appears at once, but the command stays 0 until its 1 s delay has run: 12.5 passes, rounded up
  // to 13.
  EXPECT_EQ(get("ALLOW_DI_CMDS.OUT_1"), 3);
  EXPECT_EQ(get("DI_CMDS.OUT_1"), 0);
  pass(13);  // 1 s at 0.08 s a pass
  EXPECT_EQ(get("DI_CMDS.OUT_1"), 3);
  EXPECT_EQ(get("AW_TO_TRAX2.LIST_11"), 3);
  EXPECT_EQ(get("AW_TO_TRAX2.LIST_12"), 3);
  b.set("SYNC.SYNC_ENABLED.B_NAME", 0);
  pass();
  EXPECT_EQ(get("ALLOW_DI_CMDS.OUT_1"), 2) << "permissive mode counts without the synchronizer enabled";
  b.set("IFACE_TRAX2.A_SW12.CTRL", 1);
  // 40000 is beyond the signed 16-bit range, so reading it back unchanged shows that the word does
  // not turn into -25536.
  b.set("IFACE_TRAX2.A_SW12.NO", 40000);
  pass();
  EXPECT_EQ(get("AW_TO_TRAX2.LIST_12"), 40000);
}

}  // namespace
