// The node value and Modbus multiplier lists, the board relays' Modbus
// commands, the genset controller's selectable values and the synchronizer
// link's 160 ms settings: their values on the bench and their places in the
// whole application.
//
// The genset-controller zeros, the board temperature copy, where the device
// links run, and the exact pins of other sheets that they still read as stubs.
//
// Synchronizer link on the bench: scaled registers, state words and their
// texts, flag words, the held power after a link loss, the fault count and
// time, and the command words.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "blocks/device_link.h"
#include "executive/registry.h"
#include "support/app_bench.h"
#include "support/link_checks.h"
#include "tests/application/links/links.h"

namespace {

// Tests sheets by setting pins, running passes of a rate group and reading pins back, since a pin
// shows a new input only after its group has run. Small benches load just the named sheets and let
// the tests drive the missing neighbours as stubs; Links2Bench carries the device links with their
// Modbus tables, and the whole application is used for run order alone. The synchronizer tests
// share one fixture: they write raw registers or a status code into its tables, then run passes
// that also advance the port's progress count. State carries over from step to step within a test,
// so the order of steps matters.
AppBench bench_of(std::initializer_list<std::string_view> sheets) {
  return AppBench(sheets_named(sheets), {.allow_stubs = true, .runtime_pins = false});
}

TEST(IntKoLists, NodeValuesAndMultipliersFollowTheirChannelsInListOrder) {
  // Only the list sheet is loaded, so the KO1_AIO and KO2_AIO channel pins are stubs that the test
  // can write directly.
  AppBench b = bench_of({"KORV_OUTS"});
  b.start();
  // Node 1 channel n is element n, node 2 channel n element 8 + n.
  const std::pair<const char*, int> rows[] = {{"KO1_AIO.CNFG_AI_1", 1}, {"KO1_AIO.CNFG_AI_8", 8},
                                              {"KO2_AIO.CNFG_AI_1", 9}, {"KO2_AIO.CNFG_AI_3", 11},
                                              {"KO2_AIO.CNFG_AI_8", 16}};
  for (const auto& [chan, k] : rows) {
    // Each channel gets a value of its own, so a swapped element shows up: KO2_AIO channel 1 has k
    // = 9 and must put 19.5 in LIST_9. The multipliers go by parity, 0.01 for elements 1, 9 and 11
    // and 100 for 8 and 16.
    b.set(std::string(chan) + ".VALUE.A_NAME", 10.5 + k);
    b.set(std::string(chan) + ".MOD_MULT.A_NAME", k % 2 ? 0.01 : 100);
  }
  // This one 160 ms pass has to bring both lists up to date, the 20 ms value list included.
  b.run_passes(RateGroup::R160);
  for (const auto& [chan, k] : rows) {
    const std::string n = std::to_string(k);
    // Compared as floats because the pins are read as double, and 0.01 held as a float differs
    // from 0.01 as a double. The -4.25 further down is exact in both, so it is compared directly.
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("KORV_OUTS.KO_AINS.LIST_" + n)), static_cast<float>(10.5 + k)) << chan;
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("KORV_OUTS.KO_AI_MODMULT.LIST_" + n)), k % 2 ? 0.01f : 100.0f) << chan;
  }
  // The value list is a 20 ms list: it follows the next 20 ms pass.
  b.set("KO2_AIO.CNFG_AI_3.VALUE.A_NAME", -4.25);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AINS.LIST_11"), -4.25);
}

// Coils of each board relay: latch on, latch off, momentary.
struct RelayCoils {
  int relay, on, off, momentary;
};
// Relays 2 to 7 follow a pattern: on-coil 39 + 2 * relay, off-coil one higher, momentary coil 73 +
// relay. Relay 5 gives 49, 50 and 78. Relay 8 breaks it with 94 to 96, so the coils are listed and
// not calculated.
constexpr RelayCoils kRelays[] = {{2, 43, 44, 75}, {3, 45, 46, 76}, {4, 47, 48, 77}, {5, 49, 50, 78},
                                  {6, 51, 52, 79}, {7, 53, 54, 80}, {8, 94, 95, 96}};

// One bench serves all the relays, so each round has to end with its relay off. A command left on
// would fail others_off in the next relay's round.
TEST(IntKoModRelay, LatchMomentaryCoilAndSavedInputSwitchTheirRelayOnly) {
  AppBench b = bench_of({"MOD_RELAY"});
  b.start();
  const auto coil = [&](int n, int v) { b.set("MOD_BW.BW_CMD.SEL_" + std::to_string(n), v); };
  const auto cmd = [&](int relay) { return b.get("MOD_RELAY.RELAY" + std::to_string(relay) + "_ON.OR"); };
  // Goes through the whole table except the given relay, so a coil wired to two relays is caught
  // whichever relay is under test.
  const auto others_off = [&](int relay) {
    for (const RelayCoils& o : kRelays)
      if (o.relay != relay) {
        EXPECT_EQ(cmd(o.relay), 0) << "relay " << o.relay << " with relay " << relay;
      }
  };
  for (const RelayCoils& r : kRelays) {
    SCOPED_TRACE("relay " + std::to_string(r.relay));
    const std::string k = std::to_string(r.relay);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    // The on-coil latches the command; it stays after the coil drops.
    coil(r.on, 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    others_off(r.relay);
    coil(r.on, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    // On and off together: on wins.
    coil(r.on, 1);
    coil(r.off, 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    // The off-coil is still set here. Once the on-coil no longer overrides it, the next pass
    // clears the latch, and releasing the off-coil afterwards must not bring the command back.
    coil(r.on, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    coil(r.off, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    // The momentary coil holds the command only while it is set.
    coil(r.momentary, 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    others_off(r.relay);
    coil(r.momentary, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    // The saved inputs: the on-block's latches, the command's own holds.
    b.set("MOD_RELAY.RLY" + k + "_ON.IN_2", 1);
    b.run_passes(RateGroup::R80);
    b.set("MOD_RELAY.RLY" + k + "_ON.IN_2", 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    b.set("MOD_RELAY.RLY" + k + "_OFF.IN_2", 1);
    b.run_passes(RateGroup::R80);
    b.set("MOD_RELAY.RLY" + k + "_OFF.IN_2", 0);
    // No pass has run since the off input was dropped, so this reads the result of the pass in
    // which it was still 1.
    EXPECT_EQ(cmd(r.relay), 0);
    b.set("MOD_RELAY.RELAY" + k + "_ON.IN_2", 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    b.set("MOD_RELAY.RELAY" + k + "_ON.IN_2", 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
  }
}

// Writes 7 over pins that the sheet drives itself. 7 is neither of the expected values, so finding
// 0 and 50 after one pass shows that the blocks ran and wrote their own constants back.
TEST(IntKoTolm, SelectableValuesAreHeld) {
  AppBench b = bench_of({"IFACE_TOLM"});
  b.start();
  b.set("IFACE_TOLM.REAL_POWER.A_NAME", 7);
  b.set("IFACE_TOLM.SPEED_BIAS.A_NAME", 7);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get("IFACE_TOLM.REAL_POWER.A_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_TOLM.SPEED_BIAS.A_NAME"), 50);
  EXPECT_EQ(b.get("IFACE_TOLM.COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_TOLM.KW_FAULT.OR"), 0);
}

TEST(IntKoTrax2, SettingsGiveUnitMultipliersAndOneAmpPerCount) {
  AppBench b = bench_of({"IFACE_TRAX2"});
  b.start();
  // The 160 ms group runs first so that its settings are in place when the 80 ms pass works out
  // I_ADD and the amp scale from them. Scale code 0 gives I_ADD 2, which selects 1 A per count.
  b.run_passes(RateGroup::R160);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(b.get("IFACE_TRAX2.POWER_SCAL.A_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_TRAX2.VOLT_SCAL.A_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_TRAX2.SCAL_TO_INT.OUT_3"), 0);
  EXPECT_EQ(b.get("IFACE_TRAX2.ADD2A.I_ADD"), 2);
  EXPECT_EQ(b.get("IFACE_TRAX2.AMP_SCAL.A_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_TRAX2.ARST_OR.OR"), 0);
}

// The base fixture supplies the link report and the step positions, report_ and at_, that the test
// below reads.
struct IntKoWhole : test_support::WholeAppLinkOnce {};

TEST_F(IntKoWhole, RunsBeforeItsReaders) {
  // An assert and not an expect, because the positions are of no use for an order check if the
  // link failed.
  ASSERT_TRUE(report_->ok());
  // Each entry names a task and steps that must run in the given order within it. A source placed
  // after its reader would hand over the value of the pass before, so node values come ahead of
  // their list and multipliers ahead of both their list and MOD.MOD1.
  test_support::expect_in_order(*at_, {
                                          {"_R20_TASK_29", {"KO2_AIO.CNFG_AI_8.VALUE", "KORV_OUTS.KO_AINS"}},
                                          {"_R160_TASK_56", {"KO2_AIO.CNFG_AI_8.MOD_MULT", "KORV_OUTS.KO_AI_MODMULT",
                                                             "MOD.MOD1"}},
                                          {"_R20_TASK_7", {"IFACE_TOLM.SPEED_BIAS", "AI_MUX.SYNC_BCKUP"}},
                                          {"_R80_TASK_1", {"MOD_BW.BW_CMD_EN", "MOD_RELAY.RLY2_ON",
                                                           "MOD_RELAY.RELAY8_ON"}},
                                      });
}

}  // namespace

namespace {

constexpr RateGroup R20 = RateGroup::R20;

// The genset values expected to be zero. SPEED_BIAS is left out because it is held at 50, and
// REAL_POWER because the bench test above covers it.
const char* const kTolm[] = {"BUS_FREQ",    "BUS_VOLTAGE", "CURRENT_1",   "CURRENT_2",  "CURRENT_3",
                             "GEN_FREQ",    "POWER_FACTR", "REACTIV_POWER", "VOLTS_L1_L2", "VOLTS_L1_N",
                             "VOLTS_L2_L3", "VOLTS_L2_N",  "VOLTS_L3_L1", "VOLTS_L3_N"};

TEST(Links2Pieces, GensetValuesAreZeroAndTheBoardTemperatureIsCopied) {
  Links2Bench b;
  float board = 41.5f;
  // The pointer is static and outlives this test while board is a local variable, so it has to be
  // set back to null before the test returns. The unbound check at the end does that.
  ChassisStatus::temperature = &board;
  for (const char* name : kTolm) b.set(std::string("IFACE_TOLM.") + name + ".A_NAME", 7);
  b.run_passes(R20);
  for (const char* name : kTolm) EXPECT_EQ(b.get(std::string("IFACE_TOLM.") + name + ".A_NAME"), 0) << name;
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.CHASS_STATUS.CELSIUS")), 41.5f);
  // Changes the variable without binding it again: the block has to read through the pointer on
  // each pass, not keep the first value.
  board = -3.0f;
  b.run_passes(R20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.CHASS_STATUS.CELSIUS")), -3.0f);
  ChassisStatus::temperature = nullptr;
  b.run_passes(R20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.CHASS_STATUS.CELSIUS")), -3.0f) << "unbound: kept";
}

// The task functions and the order the device links run in.
TEST(Links2Pieces, RunInTheirTaskFunctionsInStepOrder) {
  Links2Bench b;
  const std::string listing = link_listing_pass_order();
  const auto position = [&](const std::string& task, const std::string& step) {
    // The tabs on both sides make the step match as a whole field, so a name that is only part of
    // a longer one is not taken for it.
    const std::size_t found = listing.find("\t" + step + "\t");
    EXPECT_NE(found, std::string::npos) << step;
    // Finds the start of the step's line. On the first line rfind returns npos, and adding 1 wraps
    // that to 0, the start of the listing. The task is compared with its closing tab, so
    // _R20_TASK_1 would not pass for _R20_TASK_12.
    const std::size_t line = listing.rfind('\n', found) + 1;
    EXPECT_EQ(listing.compare(line, task.size() + 1, task + "\t"), 0) << step << " runs in " << task;
    return found;
  };
  // Only the relative order of the named steps is checked; others may stand between them. A step
  // that moves to another task function fails in position, even if the order still holds.
  const std::vector<std::pair<std::string, std::vector<std::string>>> order = {
      {"_R20_TASK_7",
       {"IFACE_VELMO.RSET_VELMO_LINK", "IFACE_VELMO.TCP_RSET", "IFACE_VELMO.ADDR_IP", "IFACE_VELMO.MBUS_M_TCP",
        "IFACE_VELMO.LINK_FLT", "IFACE_VELMO.COMM_FLT", "IFACE_VELMO.IL1_ADDRS", "IFACE_VELMO.IL1_VAL",
        "IFACE_VELMO.FLOAT_320128", "IFACE_VELMO.FREQ", "IFACE_VELMO.GEN_FREQ", "IFACE_VELMO.REACTIV_POWER",
        "IFACE_VELMO.BUS_VOLTAGE", "IFACE_VELMO.RANGE_CHK", "IFACE_VELMO.KW_FAULT"}},
      {"_R20_TASK_12", {"VANTAT92_IO.CHASS_STATUS", "IFACE_TOLM.BUS_FREQ", "IFACE_TOLM.VOLTS_L3_N"}},
      {"_R80_TASK_25",
       {"IFACE_TRAX2.ADD2A", "IFACE_TRAX2.AMP_SCAL", "IFACE_TRAX2.ADDR_IP", "IFACE_TRAX2.TCP_RSET",
        "IFACE_TRAX2.TCP_LINK", "IFACE_TRAX2.ALARM_MSGS", "IFACE_TRAX2.ALLOW_DI_CMDS", "IFACE_TRAX2.CHECK_DLY"}},
      {"_R80_TASK_26",
       {"IFACE_TRAX2.PERM_DLY", "IFACE_TRAX2.DI_CMDS", "IFACE_TRAX2.AW_TO_TRAX2", "IFACE_TRAX2.COND_FLAGS",
        "IFACE_TRAX2.COMM_FLT", "IFACE_TRAX2.COMMFLT_SEC", "IFACE_TRAX2.COMM_ERRS", "IFACE_TRAX2.FLAG_STATUS",
        "IFACE_TRAX2.LNKFLT_DLY", "IFACE_TRAX2.HOLD12", "IFACE_TRAX2.REAL_POWER", "IFACE_TRAX2.KW_FAULT",
        "IFACE_TRAX2.SYNC_STATUS", "IFACE_TRAX2.SYNC_STR"}},
  };
  for (const auto& [task, steps] : order) {
    // Starts again for each task, so the order of the tasks in the listing does not matter. 0 is
    // low enough for the first step, whose tab comes after the task name and so has an offset
    // above 0.
    std::size_t last = 0;
    for (const std::string& step : steps) {
      const std::size_t at = position(task, step);
      EXPECT_GT(at, last) << step << " follows the step before it in " << task;
      last = at;
    }
  }
  // No read of a pin written later in the same task function.
  for (const std::string& w : b.bench().report().warnings) EXPECT_EQ(w.find("IFACE_"), std::string::npos) << w;
}

// Pins of sheets not built yet that the device links read: exactly these, so a
// misspelt source never hides as a stub.
TEST(Links2Pieces, ReadExactlyTheseStubs) {
  Links2Bench b;
  // A set, because several blocks may read the same source and each source counts once.
  std::set<std::string> stubs;
  for (const StubCell& s : b.bench().report().stubs) stubs.insert(s.source);
  const std::set<std::string> expected = {
      // Configuration of the two links.
      "CNFG_COM_VLMO.SLAV_ADDR.I_NAME", "CNFG_COM_VLMO.IP_1.I_NAME", "CNFG_COM_VLMO.IP_2.I_NAME",
      "CNFG_COM_VLMO.IP_3.I_NAME", "CNFG_COM_VLMO.IP_4.I_NAME", "CNFG_COM_VLMO.USE_VLMO.B_NAME",
      "CNFG_COM_TRAX.SLAV_ADDR.I_NAME", "CNFG_COM_TRAX.IP_1.I_NAME", "CNFG_COM_TRAX.IP_2.I_NAME",
      "CNFG_COM_TRAX.IP_3.I_NAME", "CNFG_COM_TRAX.IP_4.I_NAME", "CNFG_COM_TRAX.USE_TRAX2.B_NAME",
      "CNFG_COM_TRAX.TRAX2_WRT_ENBL.B_NAME",
      // Other sheets.
      "VLMOTEC.BW_22020.B_NAME", "IFACE_IN_SPEED.MAX_LOAD.A_NAME", "CNFG_OPERATE.KW_MAX_LOAD.A_NAME",
      "GENERAL_MESS.SEL_MW.B_NAME", "SYNC.SYNC_ENABLED.B_NAME",
      "ALARMS.ALARM_LED.B_NAME", "IFACE_MODE.BLINK_ALMLED.AND", "IFACE_MODE.BOOT_CMPLT.NOT",
      // The speed channels' settings.
      "CNFG_SPEED.SPD1_TEETH.I_NAME", "CNFG_SPEED.SPD1_GEAR.A_NAME", "CNFG_SPEED.SPD1_MAXSPD.A_NAME",
      "CNFG_SPEED.SPD1_TYPE.I_SW", "CNFG_SPEED.OW1_FLT_RST.OR", "CNFG_SPEED.SPD2_TEETH.I_NAME",
      "CNFG_SPEED.SPD2_GEAR.A_NAME", "CNFG_SPEED.SPD2_MAXSPD.A_NAME", "CNFG_SPEED.SPD2_TYPE.I_SW",
      "CNFG_SPEED.OW2_FLT_RST.OR",
      // The I/O power-up window of the board sheet, and its clock's sync contact.
      "MASTER.IO_LOCK.B_NAME", "BI_MUX.TIME_SYNC.B_NAME",
      // The display reboot command.
      "MASTER.COMMANDS.OUT_6"};
  // Equality works both ways: a new or misspelt source fails, and so does a listed one that is no
  // longer a stub. The list has to change together with the sheets.
  EXPECT_EQ(stubs, expected);
}

}  // namespace

namespace {

constexpr RateGroup R80 = RateGroup::R80;

// Table index of register k (1-based).
constexpr int reg(int k) { return k - 1; }

struct Trax : ::testing::Test {
  Links2Bench b;
  // Refers to tables reached through b, so b has to be declared first: members are initialized in
  // order of declaration.
  ModbusMasterTables& t = b.trax();
  void SetUp() override {
    b.set("IFACE_TRAX2.POWER_SCAL.IN", 1);
    b.set("IFACE_TRAX2.VOLT_SCAL.IN", 10);
    b.run_passes(RateGroup::R160, 2);  // the settings reach the 80 ms group
  }
  // Moves the port's progress count before each 80 ms pass, so the link looks alive. Running
  // passes without it would imitate a stalled port, which the supervision can turn into a link
  // error.
  void pass(int n = 1) {
    for (int k = 0; k < n; ++k) {
      ++b.trax_count;
      b.run_passes(R80);
    }
  }
  // Returns double even for float pins, which is why scaled values are cast back to float before
  // they are compared.
  double get(const std::string& pin) { return b.get("IFACE_TRAX2." + pin); }
};

TEST_F(Trax, RegistersAreSignedAndScaled) {
  struct Case {
    int reg;
    std::int16_t raw;
    const char* pin;
    float value;
  };
  // Each row fixes one scale: 5000 becomes 50.0 Hz at 0.01, -850 becomes -0.85 at 0.001, and 1100
  // becomes 11000 through the voltage multiplier of 10 from SetUp. The last two rows read the link
  // block's outputs directly, with 3 giving 300 and 7 giving 0.7.
  const Case cases[] = {
      {11, 5000, "GEN_FREQ.A_NAME", 50.0f},     {14, -850, "POWER_FACTR.A_NAME", -0.85f},
      {13, -1200, "REACTIV_POWER.A_NAME", -1200.0f}, {15, 1100, "VOLTS_L1_L2.A_NAME", 11000.0f},
      {18, 635, "VOLTS_L1_N.A_NAME", 6350.0f},    {24, 4990, "BUS_FREQ.A_NAME", 49.9f},
      {25, 1090, "BUS_VOLTAGE.A_NAME", 10900.0f}, {49, -150, "SPEED_BIAS.A_NAME", -1.5f},
      {50, 3, "TCP_LINK.AR_V_1_50", 300.0f},      {33, 7, "TCP_LINK.AR_V_1_33", 0.7f},
  };
  // The cast keeps the bit pattern: -850 is stored as 64686, and the link must read it as signed
  // to get -850 back.
  for (const Case& c : cases) b.put(t, reg(c.reg), static_cast<std::uint16_t>(c.raw));
  pass(2);
  for (const Case& c : cases) EXPECT_FLOAT_EQ(static_cast<float>(get(c.pin)), c.value) << c.pin;
  // One request covers the whole device: 76 registers, so reg(76), index 75, is the last one a
  // test may fill. The shortest cycle equals the 80 ms of the group's own pass.
  EXPECT_EQ(t.records.size(), 1u);
  EXPECT_EQ(t.records[0].start, 50000);
  EXPECT_EQ(t.records[0].count, 76);
  EXPECT_EQ(*t.min_cycle_ms, 80);
}

TEST_F(Trax, CurrentScaleFollowsTheScaleCode) {
  b.put(t, reg(21), 1234);
  b.set("IFACE_TRAX2.SCAL_TO_INT.IN_3", -1);  // I_ADD 1: 0.1 A per count
  // The code goes through I_ADD and the amp scale before it reaches the current, so several passes
  // are allowed for it.
  pass(4);
  EXPECT_EQ(get("ADD2A.I_ADD"), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(get("CURRENT_1.A_NAME")), 123.4f);
  b.set("IFACE_TRAX2.SCAL_TO_INT.IN_3", 0);  // I_ADD 2: 1 A per count
  pass(4);
  EXPECT_FLOAT_EQ(static_cast<float>(get("CURRENT_1.A_NAME")), 1234.0f);
  b.set("IFACE_TRAX2.SCAL_TO_INT.IN_3", 5);  // any other code keeps the scale
  pass(4);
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
  // Values just outside the range (0, 8, -1, 12) must give the No LINK text and no flag at all.
  // The rows share one bench, so each also checks that the flag of the row before has gone.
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
    // For an out-of-range value no k matches, so every flag is expected to be 0.
    for (int k = 1; k <= c.flags; ++k)
      EXPECT_EQ(get(std::string(c.status) + ".OUT_" + std::to_string(k)), k == c.value ? 1 : 0)
          << c.status << " " << c.value << " flag " << k;
  }
}

TEST_F(Trax, AlarmAndConditionWordsSplitInOppositeBitOrders) {
  // Alarm output k is bit k - 1: 5 has bits 0 and 2 set and gives outputs 1 and 3. Condition
  // output k is bit 16 - k: 0x1000 is bit 12 and gives output 4.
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
  // Status 23 on group 1 is a link error and status 0 clears it. The error shows in the same pass,
  // while the measurements drop to zero one pass later.
  b.status(t, 1, 23);
  pass();
  EXPECT_EQ(get("TCP_LINK.L_ERR_1_1"), 1);
  EXPECT_EQ(get("COMM_FLT.B_NAME"), 1);
  EXPECT_EQ(get("KW_FAULT.OR"), 0);
  pass();
  EXPECT_EQ(get("GEN_FREQ.A_NAME"), 0) << "measurements go at once";
  EXPECT_FLOAT_EQ(static_cast<float>(get("REAL_POWER.A_NAME")), 700.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(get("SPEED_BIAS.A_NAME")), 1.2f);
  // 5 s at 0.08 s a pass: the delay ends in the 63rd pass of the fault.
  int held = 1;
  // held starts at 1 for the pass already run after the one that raised the fault. 62 passes make
  // 4.96 s, still short of 5 s, and 63 make 5.04 s. The bound of 200 ends the loop if the delay
  // does not come, and the count check then fails.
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
  // Selecting MW divides the shown power by 1000, so the test power of 5000 reads 5.0.
  b.set("GENERAL_MESS.SEL_MW.B_NAME", 1);
  pass();
  EXPECT_FLOAT_EQ(static_cast<float>(get("REAL_POWER.A_NAME")), 5.0f);
}

TEST_F(Trax, FaultsAreCountedAndTimed) {
  b.set("CNFG_COM_TRAX.USE_TRAX2.B_NAME", 1);
  // Each round is one faulted and one good pass, because the counter counts the start of a fault
  // and not its length. The output must stay 0 through round 99 and come on at 100.
  for (int k = 1; k <= 100; ++k) {
    b.status(t, 1, 23);
    pass();
    b.status(t, 1, 0);
    pass();
    EXPECT_EQ(get("COMM_ERRS.CMP_OUT"), k >= 100 ? 1 : 0) << k;
  }
  EXPECT_EQ(get("COMM_ERRS.COUNTER"), 100);
  // Passes without a fault must leave the reached count and its output alone; only the reset
  // clears them.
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
  // OUT_1 is within 1 ms of 8.0 while the seconds still read 7, so the rest sits in the
  // microseconds, just below a full second.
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
  // Check mode contributes 1 and permissive mode 2, so both together give 3. With the synchronizer
  // disabled further down only the 2 remains.
  EXPECT_EQ(get("ALLOW_DI_CMDS.OUT_1"), 3);
  EXPECT_EQ(get("DI_CMDS.OUT_1"), 0);
  // 12 passes are 0.96 s, so the 13th is the first to go past the 1 s delay. Until then the modes
  // are allowed but the command word stays 0.
  pass(13);  // 1 s at 0.08 s a pass
  EXPECT_EQ(get("DI_CMDS.OUT_1"), 3);
  EXPECT_EQ(get("AW_TO_TRAX2.LIST_11"), 3);
  EXPECT_EQ(get("AW_TO_TRAX2.LIST_12"), 3);
  b.set("SYNC.SYNC_ENABLED.B_NAME", 0);
  pass();
  EXPECT_EQ(get("ALLOW_DI_CMDS.OUT_1"), 2) << "permissive mode counts without the synchronizer enabled";
  // The switch puts its NO input into word 12 in place of the commands. 40000 is above 32767, so
  // this also checks that the word is not limited to the signed 16-bit range.
  b.set("IFACE_TRAX2.A_SW12.CTRL", 1);
  b.set("IFACE_TRAX2.A_SW12.NO", 40000);
  pass();
  EXPECT_EQ(get("AW_TO_TRAX2.LIST_12"), 40000);
}

}  // namespace
