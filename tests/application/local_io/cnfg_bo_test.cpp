// Board relays: the relay blocks' readback check against the board model, the
// board relay channels with their defaults, and relay 1 of sheet CNFG_BO.
#include <gtest/gtest.h>

#include <string>

#include "board/VantaDiscretes.h"
#include "platform/app_running.h"
#include "support/recording_port.h"
#include "executive/io_gather.h"
#include "host/board_model.h"
#include "tests/application/relay_out/relay_out.h"

using rly2::RelayBench;
using rly2::relay_block;

namespace {

constexpr RateGroup R10 = RateGroup::R10;
constexpr RateGroup R160 = RateGroup::R160;

// The 10 ms I/O gather on the board model: before every 10 ms pass the relay
// readbacks are read and the commands of the previous pass written.
class BoardRelayReadback : public ::testing::Test {
 protected:
  void SetUp() override {
    host::board_model_reset();
    exec_port.board.ReadBooleanInput = ReadBooleanInput;
    exec_port.board.WriteBooleanOutput = WriteBooleanOutput;
    b.run_ms(200);  // the saved functions have reached the 10 ms group
  }
  void TearDown() override {
    record_exec_port();
    host::board_model_reset();
  }
  // One 10 ms frame: the gather, then the pass.
  void frame() {
    R10_iogather();
    b.run_passes(R10);
  }
  RelayBench b;
};

TEST_F(BoardRelayReadback, FaultFollowsAStuckContactTwoPassesLate) {
  // Relay 1 with its default function follows the trip-relay drive.
  const std::string r1 = relay_block(1);
  for (int k = 0; k < 3; ++k) frame();
  ASSERT_EQ(b.get(r1 + "DISPLAY"), 0);
  // A contact that follows its command: never a fault.
  b.set("SHUTDOWNS.RELY_NOT.NOT", 1);
  for (int k = 0; k < 5; ++k) {
    frame();
    EXPECT_EQ(b.get(r1 + "DISPLAY"), 1);
    EXPECT_EQ(b.get(r1 + "RDBK_FAULT"), 0) << k;
  }
  b.set("SHUTDOWNS.RELY_NOT.NOT", 0);
  for (int k = 0; k < 3; ++k) frame();
  EXPECT_EQ(b.get(r1 + "READBACK"), 0);

  // Stuck open: commanded on in pass k, the fault shows from pass k + 2; the
  // command off in pass m clears it in pass m + 2.
  host::board_model_set_relay_contact(0, host::RelayContact::stuck_open);
  b.set("SHUTDOWNS.RELY_NOT.NOT", 1);
  const int faults_on[] = {0, 0, 1, 1, 1};
  for (int k = 0; k < 5; ++k) {
    frame();
    EXPECT_EQ(b.get(r1 + "RDBK_FAULT"), faults_on[k]) << "pass k + " << k;
  }
  b.set("SHUTDOWNS.RELY_NOT.NOT", 0);
  const int faults_off[] = {1, 1, 0, 0};
  for (int m = 0; m < 4; ++m) {
    frame();
    EXPECT_EQ(b.get(r1 + "DISPLAY"), 0);
    EXPECT_EQ(b.get(r1 + "RDBK_FAULT"), faults_off[m]) << "pass m + " << m;
  }
  // Nothing else reacts: the command is unchanged by the fault.
  EXPECT_EQ(b.get("CNFG_BO.RLY_OUT.B_SW"), 0);
}

TEST_F(BoardRelayReadback, EachRelayHasItsOwnChannels) {
  // Stuck closed on relay 5's contact: only its block sees the readback.
  host::board_model_set_relay_contact(4, host::RelayContact::stuck_closed);
  for (int k = 0; k < 3; ++k) frame();
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(b.get(relay_block(n) + "READBACK"), n == 5 ? 1 : 0) << n;
    EXPECT_EQ(b.get(relay_block(n) + "RDBK_FAULT"), n == 5 ? 1 : 0) << n;
  }
}

TEST(BoardRelays, DefaultsAfterStart) {
  RelayBench b;
  // The power-up window samples the saved functions.
  b.board_configuration(true);
  b.run_ms(400);
  b.board_configuration(false);
  for (int n = 2; n <= 8; ++n) {
    const std::string r = rly2::board(n);
    EXPECT_EQ(b.get(r + "FUNCT_INT.I_NAME"), n == 2 ? 4 : 1) << n;
    EXPECT_EQ(b.text(r + "RLY_TAG.S_NAME"), "Relay " + rly2::nn(n));
    EXPECT_EQ(b.get("CNFG_BO.RELAY_" + rly2::nn(n) + "_FUNCT.OUT_1"), n == 2 ? 4.0 : 1.0) << n;
  }
  EXPECT_EQ(b.text(rly2::board(2) + "FUNCT_STRNG.S_NAME"), "Summary Alarm");
  EXPECT_EQ(b.text(rly2::board(3) + "FUNCT_STRNG.S_NAME"), "--- Not Used ---");
  // Relay 2 follows the summary alarm; relays 3 to 8 stay off.
  for (int alarm : {1, 0, 1}) {
    b.set("ALARMS.BLINK.B_SW", alarm);
    b.run_ms(80);
    for (int n = 2; n <= 8; ++n) {
      const int want = n == 2 ? alarm : 0;
      EXPECT_EQ(b.get(rly2::board(n) + "ENERGIZE_CMD.B_NAME"), want) << n;
      EXPECT_EQ(b.get(relay_block(n) + "DISPLAY"), want) << n;
    }
  }
  EXPECT_EQ(b.get("CNFG_BO.RELAY_01_FUNCT.OUT_1"), 2.0);
  EXPECT_EQ(b.text("CNFG_BO.BO01_TAG.S_NAME"), "Relay 01");
}

TEST(BoardRelays, RelayEightReachesItsBlockInTheSamePass) {
  RelayBench b;
  b.run_ms(0);
  // Function 6 ("Control Status OK") is constant 1 in the relay-state list.
  b.set(rly2::board(8) + "RLY_FUNCTION.SAMP_ITUNE", 6);
  b.run_ms(170);  // through the first 160 ms transfer
  ASSERT_EQ(b.get(relay_block(8) + "DISPLAY"), 1);
  for (const char* pin : {"RLY_INVERT.XOR", "RLY_OUT.B_SW", "ENERGIZE_CMD.B_NAME"}) b.set(rly2::board(8) + pin, 0);
  b.set(relay_block(8) + "DISPLAY", 0);
  // Steps 1-6 in _R10_TASK_29, the command and the block in _R10_TASK_30.
  AppBench& a = b.bench();
  for (int fn = 24; fn <= 29; ++fn) a.run_task_function(R10, fn);
  EXPECT_EQ(b.get(rly2::board(8) + "RLY_INVERT.XOR"), 1);
  EXPECT_EQ(b.get(rly2::board(8) + "RLY_OUT.B_SW"), 0);
  EXPECT_EQ(b.get(relay_block(8) + "DISPLAY"), 0);
  ASSERT_TRUE(a.run_task_function(R10, 30));
  EXPECT_EQ(b.get(rly2::board(8) + "ENERGIZE_CMD.B_NAME"), 1);
  EXPECT_EQ(b.get(relay_block(8) + "DISPLAY"), 1);
}

// Relay 1: function, invert latch and forcing (160 ms) and the command (10 ms).
class RelayOne : public ::testing::Test {
 protected:
  void SetUp() override {
    b.set("CALMODE.NOTCALMODE.B_NAME", 1);
    b.run_ms(1500);  // past the start-up reset pulse of the forced state
  }
  double out() const { return b.get("CNFG_BO.RLY_OUT.B_SW"); }
  // Long enough for a 160 ms result to reach the 10 ms pass.
  void settle() { b.run_ms(340); }
  void calibration(bool on) {
    b.set("CALMODE.NOTCALMODE.B_NAME", !on);
    b.set("CALMODE.ADJUSTOK.OR", on);
  }
  RelayBench b;
};

TEST_F(RelayOne, FunctionsFollowTheirSourcesAndTheInvertLatch) {
  struct Row {
    int function;
    bool invert;
    int tripped, relay_energised, want;
  };
  // Function 1 follows the latched shutdown, function 2 the trip relay; the
  // invert latch reverses either.
  const Row rows[] = {
      {2, false, 0, 1, 1}, {2, false, 1, 0, 0}, {2, true, 0, 1, 0}, {2, true, 1, 0, 1},
      {1, false, 1, 0, 1}, {1, false, 0, 1, 0}, {1, true, 0, 1, 1}, {1, true, 1, 0, 0},
  };
  const char* texts[] = {"", "Summary Shutdown", "Trip Relay"};
  for (const Row& r : rows) {
    // The function is taken in calibration mode, the invert setting while the
    // outputs are locked.
    calibration(true);
    b.set("CNFG_BO.RLY_FUNCT.IN", r.function);
    b.set("CNFG_BO.INVERT_RELAY.IN", r.invert);
    b.set("VANTAT92_IO.IOLOCK_PWRUP.OR", 1);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
    b.run_passes(R160);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
    b.run_passes(R160);
    calibration(false);
    b.set("VANTAT92_IO.IOLOCK_PWRUP.OR", 0);
    b.set("SHUTDOWNS.ANY.LATCH_AE", r.tripped);
    b.set("SHUTDOWNS.RELY_NOT.NOT", r.relay_energised);
    settle();
    const std::string at = std::to_string(r.function) + (r.invert ? " inverted " : " ") + std::to_string(r.tripped);
    EXPECT_EQ(b.get("CNFG_BO.RLY_FUNCTION.SAMP_ITUNE"), r.function) << at;
    EXPECT_EQ(b.get("CNFG_BO.INVERTED.LATCH"), r.invert ? 1 : 0) << at;
    EXPECT_EQ(out(), r.want) << at;
    EXPECT_EQ(b.get(relay_block(1) + "DISPLAY"), r.want) << at;
    EXPECT_EQ(b.text("CNFG_BO.RLY_FUN_STRG1.I_TO_STR"), texts[r.function]) << at;
    EXPECT_EQ(b.text("CNFG_BO.RLY02_FDBK.B_TO_STR"), r.want ? " Energized " : " De-energized ") << at;
  }
}

TEST_F(RelayOne, SettingsOutsideTheirWindowsWait) {
  b.set("SHUTDOWNS.RELY_NOT.NOT", 1);
  // Function changed outside calibration mode: kept.
  b.set("CNFG_BO.RLY_FUNCT.IN", 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.RLY_FUNCTION.SAMP_ITUNE"), 2);
  EXPECT_EQ(b.text("CNFG_BO.RLY_FUN_STRG1.I_TO_STR"), "Trip Relay");
  EXPECT_EQ(out(), 1);
  // Invert changed while the outputs run: no effect until they are locked.
  b.set("CNFG_BO.INVERT_RELAY.IN", 1);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.INVERTED.LATCH"), 0);
  EXPECT_EQ(out(), 1);
  b.set("VANTAT92_IO.IOLOCK_PWRUP.OR", 1);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.INVERTED.LATCH"), 1);
  EXPECT_EQ(out(), 0);
}

TEST_F(RelayOne, ForcingOnlyInCalibrationMode) {
  b.set("SHUTDOWNS.RELY_NOT.NOT", 0);  // the function leaves the relay off
  b.set("CNFG_BO.ENBLE_FORCING.IN", 1);
  b.set("CNFG_BO.FORCE_PROTECT.TUNE", 1);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.FORCING_ENBLD.LATCH_R"), 0);
  EXPECT_EQ(out(), 0);

  calibration(true);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.FORCING_ENBLD.LATCH_R"), 1);
  EXPECT_EQ(out(), 1);  // forced on whatever the function says
  b.set("SHUTDOWNS.RELY_NOT.NOT", 1);
  b.set("CNFG_BO.FORCE_PROTECT.TUNE", 0);
  settle();
  EXPECT_EQ(out(), 0);  // forced off
  b.set("CNFG_BO.FORCE_PROTECT.TUNE", 1);
  settle();

  // Leaving calibration mode ends forcing: back to the function at once, and
  // the forced state is cleared within the off-delay.
  calibration(false);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_BO.FORCING_ENBLD.LATCH_R"), 0);
  EXPECT_EQ(b.get("CNFG_BO.FORCE_PROTECT.TUNE"), 0);
  EXPECT_EQ(b.get("CNFG_BO.FORCE_PROTECT.SAMP_ITUNE"), 0);
  settle();
  EXPECT_EQ(out(), 1);  // the trip relay's state

  // With the enable left on, forcing resumes on the next entry, forced state 0;
  // the disable command keeps it off whatever the enable says.
  calibration(true);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.FORCING_ENBLD.LATCH_R"), 1);
  EXPECT_EQ(out(), 0);
  b.set("CNFG_BO.DISBL_FORCING.IN", 1);
  settle();
  EXPECT_EQ(b.get("CNFG_BO.FORCING_ENBLD.LATCH_R"), 0);
  EXPECT_EQ(out(), 1);
}

TEST(RelayOneTimers, OffDelayAndResetPulseCounts) {
  RelayBench b;
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.run_ms(1500);
  b.set("CNFG_BO.ENBLE_FORCING.IN", 1);
  b.set("CNFG_BO.FORCE_PROTECT.TUNE", 1);
  b.run_passes(R160);
  ASSERT_EQ(b.get("CNFG_BO.FORCE_STATE.EQ"), 1);
  b.set("CNFG_BO.DISBL_FORCING.IN", 1);
  int delay = 0, pulse = 0;
  for (int k = 0; k < 12; ++k) {
    b.run_passes(R160);
    delay += static_cast<int>(b.get("CNFG_BO.DISBL_DLY.DELAY"));
    pulse += static_cast<int>(b.get("CNFG_BO.RESET_STATE.ONE_SHOT"));
    EXPECT_EQ(b.get("CNFG_BO.FORCE_PROTECT.SAMP_ITUNE"), 0) << k;
  }
  EXPECT_EQ(delay, 4);  // 0.5 s in 0.16 s passes
  EXPECT_EQ(pulse, 7);  // 1.0 s
}

}  // namespace
