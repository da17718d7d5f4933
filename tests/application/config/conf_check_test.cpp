// The channel and valve-driver checks on the bench: each check against the
// clean baseline (the change that raises it and the entries that result, each
// row on a fresh bench), the tables' shape, and the rule that a function number
// outside a table keeps the check's last finding.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "application/config/config_check_io.h"
#include "tests/application/config/config.h"

namespace {

// Tunables by their list entries.
constexpr const char* kUseGen = "CNFG_OPERATE.CONFIG_B.IN_1";      // QT_USE_GEN
constexpr const char* kKwDroop = "CNFG_OPERATE.CONFIG_B.IN_4";     // QT_USE_KW_DROOP
constexpr const char* kMaxLoad = "CNFG_OPERATE.CONFIG_A.IN_1";     // QT_KW_MAX_LOAD
constexpr const char* kKwSrc1 = "CNFG_OPERATE.CONFIG_I.IN_2";      // QT_KW_SRC1
constexpr const char* kRmtSel = "CNFG_SETPT.CONFIG_I.IN_1";        // QT_RMT_SP_SEL (2: remote speed)
constexpr const char* kUseExt = "CNFG_EXTRACT.CONFIG_B.IN_1";      // QT_USE_EXT
// The flag counts only together with kUseExt: with channel 5 on function 30, the flag alone raises
// entry 27 and both together raise nothing. The exhaust and inlet pairs below work the same way.
constexpr const char* kExtRmt = "CNFG_EXTRACT.CONFIG_B.IN_7";      // QT_USE_RMT_SP
constexpr const char* kUseExh = "CNFG_EXHAUST.CONFIG_B.IN_1";      // QT_USE_EXH
constexpr const char* kExhRmt = "CNFG_EXHAUST.CONFIG_B.IN_7";      // QT_USE_RMT_SP
constexpr const char* kUseInl = "CNFG_INLET.CONFIG_B.IN_1";        // QT_USE_INL
constexpr const char* kInlRmt = "CNFG_INLET.CONFIG_B.IN_7";        // QT_USE_RMT_SP
constexpr const char* kDmdRmt = "CNFG_EXT_DMD.CONFIG_B.IN_7";      // QT_USE_RMT_SP
// Analog output 1 counts as a valve driver only while this is 1. With actuator 1 unused and the
// output on function 19, 0 here gives entry 45 and 1 clears it.
constexpr const char* kAo1AsAct = "CNFG_DRIVER.CONFIG_B.IN_8";     // QT_USE_AO01_HP2
// A positioner counts as used only when both its own tunable and this network tunable are 1, so
// rows that want a working positioner set both.
constexpr const char* kCan1 = "CNFG_CAN1.CAN1_USED.IN_1";          // QT_CAN1
constexpr const char* kQkt1 = "CNFG_CAN1.CNFG_B_QKT1.IN_1";        // QT_QKT1
constexpr const char* kQkt2 = "CNFG_CAN1.CNFG_B_QKT2.IN_1";        // QT_QKT2
// Stubs of sheets not built yet.
constexpr const char* kAct1 = "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME";
// In the rows below an actuator on 1 is unused, 2 drives HP, 3 drives HP2 and 5 drives LP; on 4 it
// is a readout whose own function number is checked.
constexpr const char* kAct2 = "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME";
// Positioners are numbered differently from actuators: 2 is HP here too, but LP is 4, not 5.
constexpr const char* kQkt1Funct = "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME";
constexpr const char* kQkt2Funct = "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME";
constexpr const char* kSteamMap = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
// Neither this stub nor kSteamMap follows the other, so a row has to set whichever one its check
// reads.
constexpr const char* kSingleValve = "IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME";
constexpr const char* kIsoUsed = "IFACE_IN_ISOL.ISO_USED.B_NAME";
constexpr const char* kIsoRmt = "IFACE_IN_ISOL.USE_ISO_RMTSP.B_NAME";
constexpr const char* kKwLoadUsed = "AI_MUX.KW_LOAD_USED.B_NAME";
constexpr const char* kKwRangeMax = "AI_MUX.KW_UNIT_LOAD_MAX.A_NAME";
constexpr const char* kSyncLsUsed = "AI_MUX.SYNC_LS_USED.B_NAME";

// One change to the bench. The value is a double for every kind of pin; the bench converts it to a
// boolean, a real or an integer when it goes through the service write path.
struct Write {
  // Must be a full pin or stub name; a misspelt one throws std::out_of_range instead of being
  // ignored.
  std::string pin;
  double value;
};

// One table case: the writes are applied in order and the result is compared as a whole vector, so
// an unexpected extra entry fails the row just as a missing one does.
struct Row {
  const char* what;
  std::vector<Write> delta;
  // Has to be in the order errors() lists them, which is ascending entry number.
  std::vector<int> entries;
};

// Writes the changes in a configuration period (outputs locked, so any value
// within the limits) and runs on past it.
void configure(Cfg3Bench& b, const std::vector<Write>& delta) {
  // Must come before the writes: with the outputs locked the step rule does not hold, so a tunable
  // can jump straight to its new value. A refused write would throw out of the test.
  b.enter_config();
  for (const Write& w : delta) b.set(w.pin, w.value);
  b.run_ms(500);
  b.leave_config();
  // Configuration mode lasts another 2000 ms after leave_config(), so 2500 ms leaves 500 ms for
  // the checks to run outside it.
  b.run_ms(2500);
  // ASSERT needs a function returning void, and a failure only leaves configure(): the caller
  // carries on and still reads the bench.
  ASSERT_FALSE(b.config_mode());
}

// The bench is built anew for each row because a check can keep an earlier finding, which would
// otherwise leak into the next row.
std::vector<int> run_row(const Row& r) {
  Cfg3Bench b;
  b.power_up_checks();
  configure(b, r.delta);
  return b.errors();
}

void run_rows(const std::vector<Row>& rows) {
  // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
  // failed.
  for (const Row& r : rows) EXPECT_EQ(run_row(r), r.entries) << r.what;
}

// A relay used as a level switch with level-switch function `lvl`.
std::vector<Write> level_switch(int relay, int lvl, std::vector<Write> more = {}) {
  std::vector<Write> v = {{cfg3_relay(relay, "USE_LVL_SW.B_NAME"), 1},
                          {cfg3_relay(relay, "OUT_USE_LVL_SW.B_NAME"), 1},
                          {cfg3_relay(relay, "OUT_LVL_SW_FUNCT.I_NAME"), static_cast<double>(lvl)}};
  // The extra writes go last, so one that names a pin already listed above overrides it.
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// The empty change still goes through a whole configuration period, so this also shows that
// entering and leaving the mode raises no entry by itself.
TEST(Cfg3Checks, TheCleanBaselineRaisesNothing) { EXPECT_EQ(run_row({"clean", {}, {}}), std::vector<int>{}); }

// Tables are indexed from 0 while function numbers start at 1, hence the "- 1". An entry names the
// pin that must be 1 for the function to be valid; a null pointer marks a function that needs no
// feature.
TEST(Cfg3Checks, TablesCoverEveryFunction) {
  // Spot checks of the expanded tables against the feature groups.
  EXPECT_EQ(cfg::ai_function_flags()[0], nullptr);
  EXPECT_STREQ(cfg::ai_function_flags()[31 - 1], "CNFG_CHECK_AI.USE_RMT_P.AND");
  EXPECT_STREQ(cfg::relay_function_flags()[20 - 1], "CNFG_CHECK.USE_LDSHAR.B_NAME");
  EXPECT_EQ(cfg::relay_function_flags()[73 - 1], nullptr);
  EXPECT_STREQ(cfg::level_function_flags()[30 - 1], "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME");
  EXPECT_STREQ(cfg::out_function_flags()[27 - 1], "CNFG_CHECK.RMT_ISO_CONF.AND");
  EXPECT_EQ(cfg::out_function_flags()[55 - 1], nullptr);
  // Counts of always-valid functions per table.
  const auto always = [](const auto& t) {
    int n = 0;
    // The comparison adds 1 for a null entry and 0 for a named flag.
    for (const char* f : t) n += f == nullptr;
    return n;
  };
  // The counts catch an entry that changes between null and a flag anywhere in the table,
  // including those not spot-checked above. A function added on purpose may need its count
  // updated.
  EXPECT_EQ(always(cfg::ai_function_flags()), 28);
  EXPECT_EQ(always(cfg::relay_function_flags()), 34);
  EXPECT_EQ(always(cfg::level_function_flags()), 22);
  EXPECT_EQ(always(cfg::out_function_flags()), 24);
}

// All channels start on function 1, which raises neither the duplicate entry nor a channel entry.
// Sharing function 20 between channels 1 and 2 raises only 22, as that function itself needs no
// feature.
TEST(Cfg3Checks, AnalogInputFunctionsNeedTheirFeature) {
  // The entry is 22 plus the channel: function 2 on channel 1 gives 23, function 31 on channel 8
  // gives 30. Steam-map rows also put actuator 2 on LP, since entry 52 would otherwise appear in
  // the result.
  run_rows({
      {"not used, spares and vibration never", {{cfg3_ai(1), 1}, {cfg3_ai(2), 10}, {cfg3_ai(3), 41}, {cfg3_ai(8), 50}},
       {}},
      {"remote speed setpoint without it", {{cfg3_ai(1), 2}}, {23}},
      {"remote speed setpoint with it", {{cfg3_ai(1), 2}, {kRmtSel, 2}}, {}},
      {"HP2 feedback without an HP2 driver", {{cfg3_ai(4), 21}}, {26}},
      {"HP2 feedback with actuator 2 on HP2", {{cfg3_ai(4), 21}, {kAct2, 3}}, {}},
      {"remote extraction setpoint without extraction", {{cfg3_ai(5), 30}, {kExtRmt, 1}}, {27}},
      {"remote extraction setpoint with extraction", {{cfg3_ai(5), 30}, {kExtRmt, 1}, {kUseExt, 1}}, {}},
      {"remote exhaust setpoint without exhaust control", {{cfg3_ai(6), 32}, {kExhRmt, 1}}, {28}},
      {"remote exhaust setpoint with exhaust control", {{cfg3_ai(6), 32}, {kExhRmt, 1}, {kUseExh, 1}}, {}},
      {"remote inlet setpoint without inlet control", {{cfg3_ai(7), 33}, {kInlRmt, 1}}, {29}},
      {"remote inlet setpoint with inlet control", {{cfg3_ai(7), 33}, {kInlRmt, 1}, {kUseInl, 1}}, {}},
      {"remote manual demand on a single-valve turbine", {{cfg3_ai(8), 31}, {kDmdRmt, 1}}, {30}},
      {"remote manual demand on a steam-map turbine", {{cfg3_ai(8), 31}, {kDmdRmt, 1}, {kSteamMap, 1}, {kAct2, 5}}, {}},
      {"remote manual demand not configured", {{cfg3_ai(8), 31}, {kSteamMap, 1}, {kAct2, 5}}, {30}},
      {"isolated remote setpoint, neither flag", {{cfg3_ai(2), 23}}, {24}},
      {"isolated remote setpoint, PID only", {{cfg3_ai(2), 23}, {kIsoUsed, 1}}, {24}},
      {"isolated remote setpoint, setpoint only", {{cfg3_ai(2), 23}, {kIsoRmt, 1}}, {24}},
      {"isolated remote setpoint, both", {{cfg3_ai(2), 23}, {kIsoUsed, 1}, {kIsoRmt, 1}}, {}},
      {"LP feedback needs an LP driver", {{cfg3_ai(3), 34}}, {25}},
      {"two channels on one function", {{cfg3_ai(1), 20}, {cfg3_ai(2), 20}}, {22}},
  });
}

TEST(Cfg3Checks, RelayFunctionsNeedTheirFeature) {
  // The entry is 30 plus the relay, so relay 6 gives 36. A relay is judged by its level-switch
  // function when it is a level switch and by its relay function otherwise; the two "ignores" rows
  // set the unused number to one that would fail.
  run_rows({
      {"relay 1's slot is its tunable", {{"CNFG_CHECK_BO.RLY1ER.IN", 1}}, {31}},
      {"loadshare relay without load sharing", {{cfg3_relay(2, "FUNCT_INT.I_NAME"), 20}}, {32}},
      {"loadshare relay with load sharing", {{cfg3_relay(2, "FUNCT_INT.I_NAME"), 20}, {kSyncLsUsed, 1}}, {}},
      {"extraction relay without extraction", {{cfg3_relay(5, "FUNCT_INT.I_NAME"), 51}}, {35}},
      {"a level switch ignores its relay function",
       level_switch(5, 1, {{cfg3_relay(5, "FUNCT_INT.I_NAME"), 51}}), {}},
      {"kW level switch without a load input", level_switch(6, 4), {36}},
      {"kW level switch with a load input", level_switch(6, 4, {{kKwLoadUsed, 1}}), {}},
      {"loadshare level switch without load sharing", level_switch(8, 5), {38}},
      {"an ordinary relay ignores its level-switch function",
       {{cfg3_relay(7, "OUT_LVL_SW_FUNCT.I_NAME"), 5}}, {}},
      {"steam-map relay on a single-valve turbine", {{cfg3_relay(3, "FUNCT_INT.I_NAME"), 68}}, {33}},
      {"always-valid relay functions", {{cfg3_relay(4, "FUNCT_INT.I_NAME"), 73}, {cfg3_relay(3, "FUNCT_INT.I_NAME"), 80}},
       {}},
  });
}

TEST(Cfg3Checks, AnalogOutputAndReadoutFunctionsNeedTheirFeature) {
  // Outputs give 38 plus the output number, so output 4 gives 42; actuator readouts 1 and 2 have
  // entries 48 and 49. A readout number matters only when the actuator itself is on function 4, as
  // the last row shows with actuator 1 on HP.
  run_rows({
      {"remote speed setpoint output without it", {{cfg3_ao(4), 4}}, {42}},
      {"remote speed setpoint output with it", {{cfg3_ao(4), 4}, {kRmtSel, 2}}, {}},
      {"HP valve demand output is always valid", {{cfg3_ao(1), 19}}, {}},
      {"isolated PID output without the PID", {{cfg3_ao(6), 24}}, {44}},
      {"actuator 2 reads out the remote speed setpoint without it", {{kAct2, 4}, {cfg3_readout(2), 4}}, {49}},
      {"actuator 2 reads out the remote speed setpoint with it", {{kAct2, 4}, {cfg3_readout(2), 4}, {kRmtSel, 2}}, {}},
      {"an HP actuator's readout function is not checked", {{cfg3_readout(1), 4}}, {}},
  });
}

TEST(Cfg3Checks, ValveDrivers) {
  // Actuator 1 already drives HP in the baseline. Setting only actuator 2 to HP therefore makes a
  // duplicate (46), and a row that wants another HP driver alone must first set actuator 1 to 1.
  run_rows({
      {"no HP driver", {{kAct1, 1}}, {45}},
      {"actuator 2 alone on HP", {{kAct1, 1}, {kAct2, 2}}, {}},
      {"both actuators on HP", {{kAct2, 2}}, {46}},
      {"analog output 1 on HP as an actuator", {{kAct1, 1}, {cfg3_ao(1), 19}, {kAo1AsAct, 1}}, {}},
      {"actuator 1 and analog output 1 on HP", {{cfg3_ao(1), 19}, {kAo1AsAct, 1}}, {46}},
      {"analog output 1 on HP without the actuator setting", {{kAct1, 1}, {cfg3_ao(1), 19}}, {45}},
      // An unused positioner (or network) set to HP writes last and reports
      // the HP valve missing although actuator 1 drives it.
      {"positioner 1 on HP while unused", {{kQkt1Funct, 2}}, {45}},
      {"positioner 1 on HP, network A unused", {{kQkt1Funct, 2}, {kQkt1, 1}}, {45}},
      {"positioner 1 on HP and used", {{kQkt1Funct, 2}, {kQkt1, 1}, {kCan1, 1}}, {}},
      {"two positioners on HP are no duplicate",
       {{kAct1, 1}, {kQkt1Funct, 2}, {kQkt2Funct, 2}, {kQkt1, 1}, {kQkt2, 1}, {kCan1, 1}}, {}},
      {"two HP2 drivers", {{kAct2, 3}, {cfg3_ao(1), 20}, {kAo1AsAct, 1}}, {47}},
      {"two LP drivers",
       {{kAct2, 5}, {cfg3_ao(1), 37}, {kAo1AsAct, 1}, {kSteamMap, 1}}, {57}},
      {"steam-map turbine without an LP driver", {{kSteamMap, 1}}, {52}},
      {"steam-map turbine with actuator 2 on LP", {{kSteamMap, 1}, {kAct2, 5}}, {}},
      {"steam-map turbine with a used LP positioner", {{kSteamMap, 1}, {kQkt2Funct, 4}, {kQkt2, 1}, {kCan1, 1}}, {}},
      {"steam-map turbine, LP positioner on an unused network", {{kSteamMap, 1}, {kQkt2Funct, 4}, {kQkt2, 1}}, {52}},
      {"single-valve turbine with actuator 2 on LP", {{kSingleValve, 1}, {kAct2, 5}}, {53}},
      {"single-valve turbine with a used LP positioner",
       {{kSingleValve, 1}, {kQkt1Funct, 4}, {kQkt1, 1}, {kCan1, 1}}, {53}},
  });
}

TEST(Cfg3Checks, MaximumLoadAgainstTheLoadInputRange) {
  // Everything the load check needs except the maximum load itself. The last two rows each leave
  // out one of these conditions and expect no entry even at 5000 kW against 4000 kW.
  const std::vector<Write> droop = {{kUseGen, 1}, {kKwDroop, 1}, {kKwLoadUsed, 1}, {kKwRangeMax, 4000}};
  // Works on a copy, so the shared list stays unchanged from row to row.
  const auto with = [&](std::vector<Write> more) {
    std::vector<Write> v = droop;
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  run_rows({
      {"5000 kW against a 4000 kW range", with({{kMaxLoad, 5000}}), {50}},
      {"4000 kW against a 4000 kW range", with({{kMaxLoad, 4000}}), {}},
      {"3000 kW against a 4000 kW range", with({{kMaxLoad, 3000}}), {}},
      {"without kW droop", {{kUseGen, 1}, {kKwLoadUsed, 1}, {kKwRangeMax, 4000}, {kMaxLoad, 5000}}, {}},
      {"without a load input", {{kUseGen, 1}, {kKwDroop, 1}, {kKwRangeMax, 4000}, {kMaxLoad, 5000}}, {}},
  });
  // A bench that stays alive after its configuration period, because the next steps need the
  // comparison's earlier result still stored.
  Cfg3Bench b;
  b.power_up_checks();
  configure(b, with({{kMaxLoad, 4000}}));
  // Confirms the starting point: a load of 4000 against a range of 4000 counts as equal, which is
  // not too high.
  EXPECT_EQ(b.get("CONF_CHECK.KW_SCL_CHK.A_EQUAL"), 1);
  // A range that is not a number leaves the comparison as it was.
  b.set(kKwRangeMax, std::nan(""));
  // One pass is needed for the check to see the new range. The range is a stub, so the NaN was
  // written directly and met no tunable limits.
  b.run_passes();
  EXPECT_EQ(b.get("CONF_CHECK.KW_SCL_CHK.A_COMPARE"), 1);
  // This is the pin of entry 50. Ordered comparisons with NaN are false, so a result computed
  // afresh from it could not be relied on to stay at 1 above.
  EXPECT_EQ(b.get("CONF_CHECK.KW_TOO_HI.AND"), 0);
}

TEST(Cfg3Checks, LoadSourceFiveIsFlagged) {
  // The neighbours 4 and 6 show that the flag answers to exactly 5 and not to a range of sources.
  for (const auto& [source, flag] : {std::pair{5, 1}, std::pair{4, 0}, std::pair{6, 0}}) {
    Cfg3Bench b;
    b.power_up_checks();
    configure(b, {{kKwSrc1, static_cast<double>(source)}});
    EXPECT_EQ(b.get("CONF_CHECK.TRAX2_AI_BKUP.B_NAME"), flag) << source;
    // The three comparison outputs must add up to 1 whatever the source, so the comparison reports
    // a single outcome.
    EXPECT_EQ(b.get("CONF_CHECK.REDUND_KW.GT") + b.get("CONF_CHECK.REDUND_KW.LT") + b.get("CONF_CHECK.REDUND_KW.EQ"), 1);
  }
}

// A function number outside a table stores nothing: the check keeps its last
// finding, and on a fresh start (nothing stored yet) reports an error.
TEST(Cfg3Checks, OutOfRangeFunctionsKeepTheLastFinding) {
  // The upper values lie just past the tables: functions 50 and 80 are accepted in the rows above,
  // so 51 and 81 are the first outside. 0 and -1 cover the low side.
  const struct {
    std::string pin;
    double bad;
    const char* error;
  } cases[] = {{cfg3_ai(3), 0, "CNFG_CHECK_AI.AI_03_CFG_ER.B_NAME"},
               {cfg3_ai(3), 51, "CNFG_CHECK_AI.AI_03_CFG_ER.B_NAME"},
               {cfg3_relay(4, "FUNCT_INT.I_NAME"), 81, "CNFG_CHECK_BO.RLY4ER.B_NAME"},
               {cfg3_relay(4, "OUT_LVL_SW_FUNCT.I_NAME"), 36, "CNFG_CHECK_BO.BO_04_LVL_CNFG_ERR.NOT"},
               {cfg3_ao(2), 56, "CNFG_CHECK_AO.AO02CFG_ER.B_NAME"},
               {cfg3_ao(2), -1, "CNFG_CHECK_AO.AO02CFG_ER.B_NAME"},
               {cfg3_readout(1), 0, "CNFG_CHECK_ACT.ACT_01_CNFG_ERR.NOT"}};
  for (const auto& c : cases) {
    Cfg3Bench b;
    b.power_up_checks();
    // Lets the checks store a good finding for function 1 first; without it there would be nothing
    // to keep when the bad number arrives.
    configure(b, {});
    b.set(c.pin, c.bad);
    b.run_passes(RateGroup::R160, 2);
    // Still 0 after two passes with the bad number, so the stored good finding was neither cleared
    // nor replaced.
    EXPECT_EQ(b.get(c.error), 0) << c.pin << " = " << c.bad;

    Cfg3Bench fresh;
    fresh.power_up_checks();
    // Written before the clock has run, so the check meets the bad number on its first pass and
    // never stores a finding for a valid one.
    fresh.set(c.pin, c.bad);
    configure(fresh, {});
    // The same number that was ignored above reads as an error here; only the earlier history
    // differs.
    EXPECT_EQ(fresh.get(c.error), 1) << c.pin << " = " << c.bad;
  }
}

// The positioner flags follow their tunables only in configuration mode.
TEST(Cfg3Checks, PositionerFlagsChangeOnlyInConfigurationMode) {
  Cfg3Bench b;
  b.power_up_checks();
  // Gives positioner 1 the LP function while it and its network stay unused, so the function is
  // decoded but must not count as an LP driver.
  configure(b, {{kQkt1Funct, 4}});
  EXPECT_EQ(b.get("CNFG_CAN1.QKT2_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.CNFG_B_QKT2.LIST_2"), 1);  // QT_QKT2_A_BKUP defaults to true
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_QKT1_NOT_USED.OR"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.FUNCT_QKT1.OUT_4"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.LP_CAN.OR"), 0);

  // poke() sets the pin directly, without the service write path, so the tunables change while
  // configuration mode is off.
  b.poke(kCan1, 1);
  b.poke(kQkt1, 1);
  // Several passes run with the new tunables, so a flag that followed them outside configuration
  // mode would show up here.
  b.run_passes(RateGroup::R160, 3);
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_USE.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.LP_CAN.OR"), 0);

  // No writes are needed: the period itself makes the flags take up the tunables poked earlier.
  configure(b, {});
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_USE.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_NOT_USED.NOT"), 0);
  // Needs the LP function and the used flag together; the function was set from the start, so the
  // used flag is what changed.
  EXPECT_EQ(b.get("CNFG_CAN1.LP_QKT1.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.LP_CAN.OR"), 1);
}

}  // namespace
