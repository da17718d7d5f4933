// The RTD node on the bench: channel-word decoding, substitutes while the node
// is lost, the filter, the range latches and their reset, the unit switch, the
// sensor set-up words, and the channel block's function, texts and Modbus
// multiplier.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "application/analog_in/rtd_channel.h"
#include "application/links/mod_link1.h"
#include "blocks/rtd_node.h"
#include "tests/application/ai3_bench.h"

namespace {

// Sets cells of the RTD node and its channel blocks on a bench, runs one rate group at a time and
// reads the outputs back. A raw word passes through decoding, the filter, the range latches and
// the unit switch in R80 passes; the sensor set-up words are built in R20 and the Modbus map in
// R160, so a test must run the group that owns the step it looks at. Latches and the filter keep
// their state between passes, which makes the order of sets and passes part of each test. The
// decoding functions are also called directly, without a bench.
constexpr RateGroup R20 = RateGroup::R20, R80 = RateGroup::R80, R160 = RateGroup::R160;

Text40 text(const char* s) {
  Text40 t{};
  // Copies at most one character less than the field holds; strncpy adds no terminator to a longer
  // text, so the zeroed last byte ends it.
  std::strncpy(t.c, s, sizeof t.c - 1);
  return t;
}

TEST(RtdWord, Decoding) {
  struct Case {
    std::int32_t word;
    float celsius;
    bool fault;
  };
  // Bit 15 is the fault and the low 15 bits are a signed count of sixteenths. 0x3E80 is 16000 / 16
  // = 1000; 0x4000 has the sign bit set, so -16384 / 16 = -1024; 0xFFF0 is -16 / 16 = -1 with the
  // fault set.
  const Case cases[] = {{0x3E80, 1000.0f, false}, {0x4000, -1024.0f, false}, {0x7FFF, -0.0625f, false},
                        {0x8000, 0.0f, true},     {0xFFF0, -1.0f, true},     {0x8190, 25.0f, true}};
  for (const Case& c : cases) {
    const RtdWord r = decode_rtd_word(c.word);
    // Exact comparison works because sixteenths have an exact float form.
    EXPECT_EQ(r.celsius, c.celsius) << std::hex << c.word;
    EXPECT_EQ(r.fault, c.fault) << std::hex << c.word;
  }
}

TEST(RtdWord, SensorWordFromTheSettingTexts) {
  struct Case {
    const char *curve, *ohms;
    std::uint32_t word;
  };
  // Starting from 0x100, bit 0 is set unless the curve is A, in either case, and bit 1 unless the
  // resistance reads exactly "100". So "E" with "100" gives 0x101, and "1000" counts as not 100.
  const Case cases[] = {{"A", "100", 0x100}, {"E", "100", 0x101}, {"A", "200", 0x102}, {"E", "200", 0x103},
                        {"a", "100", 0x100}, {"A", "1000", 0x102}, {"", "", 0x103}};
  for (const Case& c : cases) EXPECT_EQ(rtd_sensor_word(text(c.curve), text(c.ohms)), c.word) << c.curve << "/" << c.ohms;
  EXPECT_EQ(rtd_substitute(0x100), 850.0f);
  EXPECT_EQ(rtd_substitute(0x101), 850.0f);
  EXPECT_EQ(rtd_substitute(0x102), 550.0f);
  // A word of 0, as before the first initialisation, yields 550 like the 200-ohm word.
  EXPECT_EQ(rtd_substitute(0), 550.0f);
}

// Channel 1 with the node delivering.
struct RtdChannel : ::testing::Test {
  Ai3Bench b;
  const std::string n = "KO3_RTD.RTD_1.";
  const std::string c = "KO3_RTD.CNFG_RTD_1.";
  // Without this the channel would take its substitute value and ignore the raw word.
  void SetUp() override { b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1); }
  // The raw input counts sixteenths of a degree, so 100 degrees are 1600.
  void word(double celsius) { b.set(n + "RAW_IN", celsius * 16); }
};

TEST_F(RtdChannel, DefaultFilterStep) {
  word(100);
  // The numbers follow y += 0.43978 x (x + previous x - 2y): first 0.43978 x 100 = 43.98, then
  // 43.98 + 0.43978 x (200 - 87.96) = 93.25.
  const float want[] = {43.98f, 93.25f, 99.19f, 99.90f};
  for (float w : want) {
    b.run(R80);
    EXPECT_NEAR(b.get(n + "KO_RTD"), w, 0.005);
  }
  // Enough passes for the filter to settle, so the next lines can compare exactly; 100 x 1.8 + 32
  // = 212.
  b.run(R80, 40);
  EXPECT_EQ(b.get(c + "TEMP_C_OUT"), 100);
  EXPECT_EQ(b.get(c + "TEMP_F_OUT"), 212);
  EXPECT_EQ(b.get("KO3_RTD.RTD1.A_SW"), 100) << "degrees Celsius while the unit selection is off";
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 1);
  b.run(R80);
  EXPECT_EQ(b.get("KO3_RTD.RTD1.A_SW"), 212);
  EXPECT_EQ(b.text(c + "ENG_UNIT_OUT"), "Deg F");
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 0);
  b.run(R80);
  EXPECT_EQ(b.text(c + "ENG_UNIT_OUT"), "Deg C");
}

TEST(RtdLatchDelay, CountsMilliseconds) {
  const std::string n = "KO3_RTD.RTD_1.";
  const std::string c = "KO3_RTD.CNFG_RTD_1.";
  // One pass starts the delay and each further one adds 80 ms: 0.2 ms has run out at pass 2, 160
  // ms at pass 3. Counted in seconds, 160 would not run out within the ten passes allowed.
  const std::pair<double, int> cases[] = {{0, 1}, {0.2, 2}, {160, 3}};
  for (const auto& [delay, passes] : cases) {
    // A new bench for each case, because the latch would stay set from the one before.
    Ai3Bench fresh;
    fresh.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1);
    fresh.set(n + "LATCH_DLY", delay);
    fresh.set(c + "RANGE_HI.IN", 50);
    fresh.set(n + "RAW_IN", 60 * 16);
    int k = 0;
    // The bound of 10 turns a latch that never sets into a failed comparison and not an endless
    // loop.
    while (fresh.get(n + "HI_LATCH") == 0 && k < 10) {
      fresh.run(R80);
      ++k;
    }
    EXPECT_EQ(k, passes) << delay;
  }
}

TEST_F(RtdChannel, LatchesClearOnlyOnAResetOnceTheValueIsBack) {
  b.set(c + "RANGE_HI.IN", 50);
  b.set(c + "RANGE_LO.IN", 10);
  word(60);
  // Two passes, since the default delay of 0.2 ms latches on the second one.
  b.run(R80, 2);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1);
  EXPECT_EQ(b.get(n + "LATCH_OR"), 1);
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run(R80);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1) << "a reset while still above";
  // The reset drops before the value returns, so the next pass shows that a good value alone
  // doesn't clear the latch.
  b.set("RESET.RST.ONE_SHOT", 0);
  word(20);
  b.run(R80);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1) << "back inside, no reset yet";
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run(R80);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 0);
  b.set("RESET.RST.ONE_SHOT", 0);
  // Low latch, and the override that suppresses it (the high one still works).
  word(5);
  b.run(R80, 2);
  EXPECT_EQ(b.get(n + "LO_LATCH"), 1);
  b.set(n + "OVRD", 1);
  // The value is still 5, below the limit of 10; the latch can clear only because the override
  // removes the condition that holds it.
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run(R80);
  EXPECT_EQ(b.get(n + "LO_LATCH"), 0);
  b.set("RESET.RST.ONE_SHOT", 0);
  word(-500);
  // One pass more than a latch needs, so the 0 below is not just the delay still running.
  b.run(R80, 3);
  EXPECT_EQ(b.get(n + "LO_LATCH"), 0);
  word(70);
  b.run(R80, 2);
  EXPECT_EQ(b.get(n + "HI_LATCH"), 1);
}

TEST_F(RtdChannel, NodeLostSubstitutesBySensorWord) {
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 0);
  // Lets the filter settle on the substitute; too few passes would read a value on the way to 550.
  b.run(R80, 60);
  EXPECT_EQ(b.get(n + "FAULT"), 1);
  EXPECT_NEAR(b.get(n + "KO_RTD"), 550, 0.01) << "before the node's first initialisation";
  // The node's (re)initialisation builds the words from the channel texts
  // ("E", "100" by default: a 100-ohm sensor).
  b.set("CNFG_CAN2.CAN2_NTW1.NTW_USED", 1);
  // Network in use, permission and one-shot must all be set before the R20 pass that builds the
  // words.
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.INIT_PERM", 1);
  b.set("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT", 1);
  b.run(R20);
  EXPECT_EQ(ko3_rtd_setup_words[0], 0x101u);
  EXPECT_EQ(ko3_rtd_setup_words[14], 0x101u);
  b.run(R80, 100);
  EXPECT_NEAR(b.get(n + "KO_RTD"), 850, 0.01);
  EXPECT_EQ(b.get(n + "FAULT"), 1);
  // Later setting changes reach the word only at the next initialisation.
  b.set(c + "CURVE_C.IN", 2);
  b.set(c + "OHM_C.IN", 2);
  b.run(R80, 2);
  EXPECT_EQ(b.text(c + "CURV_OUT"), "A");
  EXPECT_EQ(b.text(c + "OHM_OUT"), "200");
  // The texts have already changed, but the word in use still describes the old sensor.
  EXPECT_EQ(ko3_rtd_setup_words[0], 0x101u);
  // The one-shot has to be seen at 0 for a pass, so that setting it again is a new pulse.
  b.set("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT", 0);
  b.run(R20);
  b.set("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT", 1);
  b.run(R20);
  EXPECT_EQ(ko3_rtd_setup_words[0], 0x102u);
  // A node fault marks the channel but keeps the node's value.
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1);
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.NODE_FLT", 1);
  word(25);
  b.run(R80, 100);
  EXPECT_EQ(b.get(n + "FAULT"), 1);
  EXPECT_NEAR(b.get(n + "KO_RTD"), 25, 0.01);
}

TEST_F(RtdChannel, FunctionSampledOnlyWithNodeConfiguration) {
  b.set(c + "FUNCT.IN", 4);
  // No sample pulse has come, so the setting of 4 is ignored and the function stays at 1.
  b.run(R80, 2);
  EXPECT_EQ(b.get(c + "FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), "--- Not Used ---");
  EXPECT_EQ(b.get(c + "CH_DSBL_OUT"), 1);
  // A node latch on a channel not in use is no channel fault.
  b.set(c + "RANGE_HI.IN", 10);
  word(20);
  b.run(R80, 3);
  EXPECT_EQ(b.get(c + "CHN_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get(c + "CHN_FLT_OUT"), 0);
  // The wizard's choice at the next rising sample pulse.
  b.set(c + "WIZ_ENA.IN", 1);
  b.set(c + "WIZ_FUNCT.IN", 9);
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  // The configuration flag alone doesn't sample; the function changes only after SAMPL_LIVE rises
  // below. It then takes the wizard's 9, not the 4 from the setting.
  b.run(R80);
  EXPECT_EQ(b.get(c + "FUNCT_INT_OUT"), 1);
  b.set("CNFG_CAN2.SAMPL_LIVE.AND", 1);
  b.run(R80);
  EXPECT_EQ(b.get(c + "FUNCT_INT_OUT"), 9);
  EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), "Bearing Temperature 1");
  EXPECT_EQ(b.get(c + "CH_ENBL_OUT"), 1);
  // The range latch was set all along; it becomes a channel fault once the channel has a function.
  EXPECT_EQ(b.get(c + "CHN_FLT_OUT"), 1);
}

TEST_F(RtdChannel, FunctionTextsAndModbusMultiplier) {
  // Runs one step past both ends of the 1 to 20 range to reach the "Not Configured" text.
  for (int f = 0; f <= 21; ++f) {
    b.set(c + "FUN_NUM.SAMP_ITUNE", f);
    b.run(R80);
    const std::string want = f >= 1 && f <= 20 ? kRtdFunctionTexts[static_cast<std::size_t>(f - 1)] : "Not Configured";
    EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), want) << f;
    EXPECT_LE(want.size(), 39u);
  }
  EXPECT_EQ(b.get(c + "MOD_MULT_OUT"), 1);
  // Code n multiplies by 10 to the power n - 3, so 1 gives 0.01 and 5 gives 100; code 7 is held at
  // 5.
  const std::pair<int, float> mults[] = {{1, 0.01f}, {2, 0.1f}, {4, 10.0f}, {5, 100.0f}, {7, 100.0f}};
  for (const auto& [code, mult] : mults) {
    b.set(c + "RTD_MOD_X.IN", code);
    b.run(R80);
    EXPECT_EQ(static_cast<float>(b.get(c + "MOD_MULT_OUT")), mult) << code;
  }
}

// The default instance: curve "E", resistance "100", range 0 to 1500, gain 1,
// offset 0, function 1; tag and usage by channel.
TEST(RtdDefaults, EveryChannel) {
  Ai3Bench b;
  b.run(R80);
  for (int k = 1; k <= 8; ++k) {
    const std::string c = "KO3_RTD.CNFG_RTD_" + std::to_string(k) + ".";
    EXPECT_EQ(b.text(c + "CURV_OUT"), "E");
    EXPECT_EQ(b.text(c + "OHM_OUT"), "100");
    EXPECT_EQ(b.get(c + "LO_SP_OUT"), 0);
    EXPECT_EQ(b.get(c + "HI_SP_OUT"), 1500);
    EXPECT_EQ(b.get(c + "GAIN_OUT"), 1);
    EXPECT_EQ(b.get(c + "OFFSET_OUT"), 0);
    EXPECT_EQ(b.get(c + "QT_DECIMALS_OUT"), 1);
    EXPECT_EQ(b.text(c + "TAG_OUT"), "RTD_" + std::to_string(k));
    EXPECT_EQ(b.text(c + "USAGE_OUT"), "RTD_" + std::to_string(k) + " Description");
    EXPECT_EQ(b.text(c + "FUN_STRG_OUT"), "--- Not Used ---");
  }
}

// The Modbus map of link 1 sends an RTD temperature times its channel's
// multiplier: 123.45 with multiplier code 5 is 12345.
TEST(RtdModbus, MultiplierReachesTheMap) {
  AppBench b{sheets_named({"C_COMM", "CNFG_COMMS", "MOD", "MOD_BW", "KO3_RTD"}),
             {.allow_stubs = true, .runtime_pins = false}};
  b.start();
  ModLink1Block* m = mod_link1_block();
  ASSERT_NE(m, nullptr);
  b.set("KO3_RTD.CNFG_RTD_1.RTD_MOD_X.IN", 5);
  // KORV_OUTS is not among the sheets of this bench, so the temperature is a stub cell the test
  // can set.
  b.set("KORV_OUTS.KO_RTDS.LIST_1", 123.45);
  b.run_passes(R160, 2);
  // The array starts at register 30001, so register 30220 is element 219.
  EXPECT_EQ(m->ar[30220 - 30001], 12345);
}

}  // namespace
