// The speed, start and steam-map checks and the speed-probe sheet in the
// whole application: the stubs they still read, where their pieces run, and
// the pins the board's speed-probe process takes by name.
//
// The speed-probe sheet: the open-wire test carried out by the board's
// speed-probe process on the sheet's cells, the request block's qualifiers,
// the alarm and trip selection, the operator's command, and zero speed from
// the tooth state.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/VantaTssProcess.h"
#include "support/link_checks.h"
#include "tests/application/config/config.h"

namespace {

using Cfg4Whole = test_support::WholeAppLink;

// Each piece runs in its task function, in the order of the pass.
TEST_F(Cfg4Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_order(at, {
      {"_R10_TASK_1", {"CNFG_SPEED.SPD1_PROX", "CNFG_SPEED.SPD2_PROX_V"}},
      {"_R10_TASK_26", {"CNFG_SPEED.NOT_SLOW", "CNFG_SPEED.SPEED_ZERO1", "CNFG_SPEED.SPEED_ZERO2",
                        "CNFG_SPEED.SPD2_TAG"}},
      {"_R40_TASK_7", {"CNFG_SPEED.ENA_ROT_CHK", "CNFG_SPEED.WRONG_DIRECT"}},
      {"_R40_TASK_10", {"CNFG_SPEED.ZERO_SPEED", "IFACE_IN_START.Z_SETPOINT"}},
      {"_R80_TASK_19", {"CNFG_SPEED.OPNCHK1_DIS", "CNFG_SPEED.OPENWIRE2", "SPDC.DLY_Z00_C1", "SPDC.Z00_STEP"}},
      // The ready step's transitions first, then the open-wire test.
      {"_R80_TASK_20", {"SPDC.A00_STEP", "CNFG_SPEED.RESET_OR_START", "CNFG_SPEED.WAIT4RST1",
                        "CNFG_SPEED.WAIT4RST2"}},
      {"_R160_TASK_31", {"CNFG_CHECK.OTHR_STRT", "CNFG_START.IDLE_2_ASEQ", "CNFG_START.USE_HOTCOLD",
                         "CNFG_CHECK.USE_A_CRIT", "CNFG_CHECK.NUM_IDL_CHK", "CONF_VAL_2.NO_MPU2"}},
      {"_R160_TASK_46", {"CNFG_CHECK_MAP.MODE_D_CALCS._C_FUNC", "CNFG_CHECK_MAP.MODE1_ERROR_AND",
                         "CNFG_CHECK_MAP.MODE3_D4_NOT"}},
      {"_R160_TASK_47", {"CNFG_CHECK_MAP.MODE3_D5", "CNFG_CHECK_MAP.MAP_VLV_ERROR", "CNFG_CHECK_MAP.ALT_MODE_ERR"}},
      {"_R160_TASK_48", {"CRIT_CHECK_IDLE1.IDLE1_IN_CRIT", "CRIT_CHECK_IDLE3.IDLE3_IN_CRIT"}},
      {"_R160_TASK_49", {"CNFG_SPEED.SPD2_USED", "CNFG_SPEED.CONFIG_B", "MPU.OST_LIM_GT_MAX_SPD1", "MPU.SP2_MINERR"}},
      {"_R160_TASK_50", {"CONF_CHK_3.CRIT_IDLE", "CONF_CHK_5.CRIT_MINMAX"}},
      {"_R160_TASK_51", {"SPDC.RATED_SELD", "CNFG_CHECK_SPEED.MIN_SPD1_ER", "CNFG_CHECK_SPEED.OS_OSTSP_ER"}},
      {"_R160_TASK_53", {"CNFG_CHECK_HC.OTHR_STRT", "CNFG_CHECK_HC.RST_TIMER_ERR"}},
      {"_R160_TASK_54", {"CNFG_CHECK_TEMP.TEMP_CFG", "CNFG_CHECK_EXT.MAP_ENTRY_ERR"}},
      {"_R160_TASK_64", {"CNFG_CHECK_EXT.HPA_HPC", "CNFG_CHECK_EXT.HPB_LT_HPD"}},
      {"_R160_TASK_65", {"CNFG_CHECK_EXT.SA_SC", "CNFG_CHECK_EXT.EXT_ADM_ERR2", "CNFG_CHECK_MAP.MODE0_ERROR",
                         "CNFG_CHECK_EXT.ERROR", "CNFG_CHECK_EXT.HP_D"}},
      {"_R160_TASK_66", {"CNFG_CHECK_EXT.SC_SB", "CNFG_CHECK_EXT.S_D", "CNFG_CHECK_MAP.CNFG_MAP_OK",
                         "CNFG_CHECK_MAP.ONLINE_MAP_ERR", "CNFG_DRIVER.HP2_OFFSET"}},
      {"_R160_TASK_69", {"CNFG_SPEED.OWT_AT_START", "CNFG_SPEED.SPD2_MINSPD"}},
  });
  // The probe range checks left _R160_TASK_2.
  EXPECT_EQ(at.at("MPU.BUFFER").first, "_R160_TASK_49");

  // The rest of the ready-step task: the stop flags, the condition monitor's
  // capture, the cascade copy, the message flags and the data-log commands
  // follow the open-wire test, in this order, as far as their sheets exist.
  int last = at.at("CNFG_SPEED.WAIT4RST2").second;
  for (const char* step : {"CNTRL_STOP.CSD_SEQ", "CNTRL_STOP.STP_CPLT", "COND_MON.PWRUPOS", "COND_MON.NV_MEM_LOG",
                           "IFACE_OUT_CASC.RMT_CAS_EN", "DATALOG_FAST.DLOG_CMDS"}) {
    const auto it = at.find(step);
    if (it == at.end()) continue;
    EXPECT_EQ(it->second.first, "_R80_TASK_20") << step;
    EXPECT_GT(it->second.second, last) << step;
    last = it->second.second;
  }
}

// The board's speed-probe process reads the probe type, the test request and
// the proximity threshold of this sheet, not stubs.
TEST_F(Cfg4Whole, TheBoardProcessReadsTheSheetsPins) {
  ASSERT_TRUE(report.ok());
  for (const char* pin : {"CNFG_SPEED.SPD1_TYPE.I_SW", "CNFG_SPEED.SPD2_TYPE.I_SW", "CNFG_SPEED.WAIT4RST1.DELAY",
                          "CNFG_SPEED.WAIT4RST2.DELAY", "CNFG_SPEED.SPD1_PROX_V.A_NAME",
                          "CNFG_SPEED.SPD2_PROX_V.A_NAME"}) {
    SCOPED_TRACE(pin);
    EXPECT_EQ(loaded_app()->pins.count(pin), 1u);
    for (const StubCell& s : report.stubs) EXPECT_NE(s.source, pin);
  }
}

}  // namespace

namespace {

constexpr RateGroup R80 = RateGroup::R80;

// The board's speed-probe process of channel 0, every 250 ms of the bench's
// time, on the sheet's pins it takes by name and the speed channel's stubs
// (its voltage readings, which nothing here reads, in cells of its own).
class ProbeProcess {
 public:
  explicit ProbeProcess(CfgBench& b) : b_(b) {
    VantaTssProcessReset();
    auto real = [&](const char* n) { return static_cast<float*>(b.bench().address(n)); };
    auto word = [&](const char* n) { return static_cast<std::int32_t*>(b.bench().address(n)); };
    pins_ = {word("CNFG_SPEED.SPD1_TYPE.I_SW"),   word("CNFG_SPEED.WAIT4RST1.DELAY"),
             real("CNFG_SPEED.SPD1_PROX_V.A_NAME"), &vrms_,
             real("VANTAT92_IO.TSS_01.MONITOR"),  word("VANTAT92_IO.TSS_01.MPU_OPENW_STATUS"),
             &vmax_, &vmin_, &thrsh_flt_};
  }
  // Runs the bench for `ms`, the process at each 250 ms.
  void run_ms(int ms) {
    for (int t = 0; t < ms; t += 5) {
      b_.run_ms(5);
      if ((elapsed_ += 5) % 250 == 0) VantaTssProcessPass(0, pins_);
    }
  }

 private:
  CfgBench& b_;
  VantaTssPins pins_{};
  float vrms_ = 0, vmax_ = 0, vmin_ = 0;
  std::int32_t thrsh_flt_ = 0;
  int elapsed_ = 0;
};

struct Cfg4Probe : ::testing::Test {
  Cfg4Bench b;
  void SetUp() override {
    b.power_up();
    b.run_ms(3000);
  }
  double get(const std::string& pin) const { return b.get("CNFG_SPEED." + pin); }
  void pulse_chart_reset() {
    b.set("SPDC.Z00_STEP.TRAN_1", 1);
    b.run_passes(R80, 1);
    b.set("SPDC.Z00_STEP.TRAN_1", 0);
  }
};

// The chart leaves its shutdown step with the probe at standstill: the request
// latches, the fault reset pulses for 0.5 s, the board is asked after 1 s, and
// its process applies the test current (state 2) and ends the test (state 3),
// which resets the request.
TEST_F(Cfg4Probe, AutomaticTestRunsOnTheBoardProcess) {
  ProbeProcess process(b);
  b.set("VANTAT92_IO.TSS_01.MPU_OPENW_STATUS", VANTA_OPENW_ARMED);  // the speed channel at standstill
  pulse_chart_reset();
  EXPECT_EQ(get("OPEN_CHK1.B_ACTION"), 1);
  EXPECT_EQ(get("OW1_FLT_RST.OR"), 1);
  EXPECT_EQ(get("RST1_OR.OR"), 1);
  EXPECT_EQ(get("WAIT4RST1.DELAY"), 0);
  EXPECT_EQ(get("OPEN_CHK2.B_ACTION"), 0) << "probe 2 is not used";

  int requested_at = -1, testing_at = -1, done_at = -1;
  for (int ms = 0; ms < 3000 && done_at < 0; ms += 5) {
    process.run_ms(5);
    if (requested_at < 0 && get("WAIT4RST1.DELAY") == 1) requested_at = ms;
    if (testing_at < 0 && b.get("VANTAT92_IO.TSS_01.MPU_OPENW_STATUS") == VANTA_OPENW_TESTING) testing_at = ms;
    if (b.get("VANTAT92_IO.TSS_01.MPU_OPENW_STATUS") == VANTA_OPENW_DONE) done_at = ms;
  }
  ASSERT_GE(requested_at, 0);
  EXPECT_NEAR(requested_at, 1000, 100);
  EXPECT_EQ(get("OW1_FLT_RST.OR"), 0) << "the fault reset is over before the board is asked";
  ASSERT_GT(testing_at, requested_at);
  EXPECT_LE(testing_at - requested_at, 250);
  ASSERT_GT(done_at, testing_at);
  EXPECT_LE(done_at - testing_at, 250);

  b.run_passes(R80, 2);
  EXPECT_EQ(get("MPU1_STATUS.OUT_3"), 1);
  EXPECT_EQ(get("TST1_OS.ONE_SHOT"), 1);
  EXPECT_EQ(get("OPEN_CHK1.B_ACTION"), 0);
  b.run_ms(200);
  EXPECT_EQ(get("WAIT4RST1.DELAY"), 0);
}

// A turning probe cancels the request and holds the fault reset; a proximity
// probe is never tested.
TEST_F(Cfg4Probe, TurningOrProximityProbeHoldsTheRequestReset) {
  b.set("CNFG_SPEED.OPEN_CHK1.IN_3", 1);  // request held
  b.run_passes(R80, 1);
  ASSERT_EQ(get("OPEN_CHK1.B_ACTION"), 1);
  b.set("VANTAT92_IO.TSS_01.MONITOR", 1.0);  // at the disabling speed
  b.run_passes(R80, 2);
  EXPECT_EQ(get("OPEN_CHK1.B_ACTION"), 0);
  EXPECT_EQ(get("OW1_FLT_RST.OR"), 1);
  EXPECT_EQ(get("AUTOOWF1_R.NOT"), 0);
  b.set("VANTAT92_IO.TSS_01.MONITOR", 0.99);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("OPEN_CHK1.B_ACTION"), 1);
  b.set("CNFG_SPEED.SPD1_PROX.IN", 1);
  b.run_ms(100);
  EXPECT_EQ(get("OPEN_CHK1.B_ACTION"), 0);
  EXPECT_EQ(get("SPD1_TYPE.I_SW"), 2);
}

// The request block's qualifiers with the request held for 14 passes and
// then released for 2: its output after the 1st, 13th, 14th and 16th pass.
TEST(Cfg4ProbeRequest, Qualifiers) {
  const struct {
    int q;
    std::vector<int> out;  // after passes 1, 13, 14, 16
  } cases[] = {
      {1, {1, 1, 1, 0}},  // non-stored
      {2, {1, 1, 1, 1}},  // set
      {3, {1, 1, 0, 0}},  // time limited: 13 passes (1.04 s)
      {4, {0, 0, 1, 0}},  // time delayed
      {5, {1, 0, 0, 0}},  // pulse
      {6, {0, 0, 1, 1}},  // stored and delayed
      {7, {0, 0, 1, 1}},  // delayed and stored
      {8, {1, 1, 0, 0}},  // stored and time limited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    Cfg4Bench fresh;
    fresh.power_up();
    fresh.run_ms(3000);
    fresh.set("CNFG_SPEED.OPEN_CHK1.ACT_Q", c.q);
    fresh.set("CNFG_SPEED.OPEN_CHK1.IN_3", 1);
    std::vector<int> out;
    for (int pass = 1; pass <= 16; ++pass) {
      if (pass == 15) fresh.set("CNFG_SPEED.OPEN_CHK1.IN_3", 0);
      fresh.run_passes(R80, 1);
      if (pass == 1 || pass == 13 || pass == 14 || pass == 16)
        out.push_back(static_cast<int>(fresh.get("CNFG_SPEED.OPEN_CHK1.B_ACTION")));
    }
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(fresh.get("CNFG_SPEED.OPEN_CHK1.ACT_OUT"), c.q);
  }
  // Outside 1 ... 8: ACT_OUT 0 and the output keeps its value.
  Cfg4Bench last;
  last.power_up();
  last.run_ms(3000);
  last.set("CNFG_SPEED.OPEN_CHK1.IN_3", 1);
  last.run_passes(R80, 1);
  last.poke("CNFG_SPEED.OPEN_CHK1.ACT_Q", 9);
  last.set("VANTAT92_IO.TSS_01.MONITOR", 5);  // a reset the block no longer sees
  last.run_passes(R80, 2);
  EXPECT_EQ(last.get("CNFG_SPEED.OPEN_CHK1.ACT_OUT"), 0);
  EXPECT_EQ(last.get("CNFG_SPEED.OPEN_CHK1.B_ACTION"), 1);
}

// With probe 2 not configured an open wire on probe 1 trips (a 1 s pulse) and
// does not alarm; with probe 2 configured it alarms and only both trip.
TEST_F(Cfg4Probe, AlarmAndTripFollowTheConfiguredProbes) {
  b.set("VANTAT92_IO.TSS_01.MPU_OPENW_FAULT", 1);
  int trip_passes = 0;
  for (int pass = 0; pass < 20; ++pass) {
    b.run_passes(R80, 1);
    trip_passes += static_cast<int>(get("OWT_TRIP_OS.ONE_SHOT"));
    EXPECT_EQ(get("OWT1_ALM.B_SW"), 0);
  }
  EXPECT_EQ(trip_passes, 13);
  EXPECT_EQ(get("OWT_TRIP.B_SW"), 1);

  b.enter_config();
  b.set("CNFG_SPEED.SPD2_USED.IN", 1);
  b.run_passes(RateGroup::R160, 2);
  b.leave_config();
  b.run_ms(CfgBench::kModeTailMs + 400);
  EXPECT_EQ(get("OWT1_ALM.B_SW"), 1);
  EXPECT_EQ(get("OWT_TRIP.B_SW"), 0);
  b.set("VANTAT92_IO.TSS_02.MPU_OPENW_FAULT", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("OWT_TRIP.B_SW"), 1);
  EXPECT_EQ(get("OWT_TRIP_OS.ONE_SHOT"), 1);
  // Taken outside configuration mode, probe 2's use reaches the selection only
  // through the list at the next configuration-mode pass.
  b.set("CNFG_SPEED.SPD2_USED.IN", 0);
  b.run_ms(1000);
  EXPECT_EQ(get("OWT1_ALM.B_SW"), 1);
  EXPECT_EQ(get("SPD2_USED.B_NAME"), 0);
}

// The operator's command holds for 13 passes (1.04 s), then clears itself.
TEST_F(Cfg4Probe, OperatorCommandIsMomentary) {
  b.set("CNFG_SPEED.OPENWIRE1.IN_1", 1);
  int on = 0;
  for (int pass = 0; pass < 20; ++pass) {
    b.run_passes(R80, 1);
    on += static_cast<int>(get("OPENWIRE1.OUT_1"));
  }
  EXPECT_EQ(on, 13);
  EXPECT_EQ(get("OPENWIRE1.IN_1"), 0);
  EXPECT_EQ(get("OPEN_CHK1.B_ACTION"), 1) << "the request stays until the test ends";
}

// Zero speed: below the measurable minimum speed with no tooth for the delay
// time, or (once slow) a tooth in every pass for the delay time; reported
// only while the check is enabled, and not for a proximity probe.
TEST_F(Cfg4Probe, ZeroSpeedFromTheToothState) {
  b.poke("CNFG_SPEED.TOOTH1_OFF.DLY_TIME", 30);
  b.poke("CNFG_SPEED.TOOTH1_ON.DLY_TIME", 30);
  b.set("VANTAT92_IO.TSS_01.MIN_SPEED", 1);
  b.run_ms(29000);
  EXPECT_EQ(get("NO_MOVE1.OR"), 0);
  EXPECT_EQ(get("T1_SLOW.LATCH_R"), 1) << "set at once";
  b.run_ms(1100);
  EXPECT_EQ(get("TOOTH1_OFF.DELAY"), 1);
  EXPECT_EQ(get("SPEED_ZERO1.B_NAME"), 1);
  EXPECT_EQ(get("MPU2_ZERO.B_SW"), 1) << "probe 2 unused: the saved default";
  EXPECT_EQ(get("ZERO_SPEED.AND"), 0) << "the check is off by default";
  b.set("CNFG_SPEED.ENA_ZERO_CHK.IN", 1);
  b.run_ms(100);
  EXPECT_EQ(get("ZERO_SPEED.AND"), 1);

  // Teeth in every pass while slow: the second path after its delay.
  b.set("VANTAT92_IO.TSS_01.TOOTH_DET", 1);
  b.run_ms(100);
  EXPECT_EQ(get("NO_MOVE1.OR"), 0);
  b.run_ms(30100);
  EXPECT_EQ(get("TOOTH1_ON.DELAY"), 1);
  EXPECT_EQ(get("ZERO_SPEED.AND"), 1);

  // A proximity probe reports no zero speed; measurable speed clears the latch.
  b.set("CNFG_SPEED.SPD1_PROX.IN", 1);
  b.run_ms(100);
  EXPECT_EQ(get("ZERO_SPEED.AND"), 0);
  b.set("VANTAT92_IO.TSS_01.MIN_SPEED", 0);
  b.run_ms(100);
  EXPECT_EQ(get("T1_SLOW.LATCH_R"), 0);
  EXPECT_EQ(get("NO_MOVE1.OR"), 0);
}

}  // namespace
