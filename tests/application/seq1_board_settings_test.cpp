// The board channels' settings: gains, offsets and wizard functions copied
// every pass, the clamped forcing rate, the power-up window and the invert
// latch of discrete input 1 with its texts.
#include <gtest/gtest.h>

#include <string>

#include "executive/link.h"
#include "tests/application/seq1_bench.h"

namespace {

// Writes pins by name, runs a counted number of 160 ms passes and reads the results back by name,
// so a written setting shows downstream only after a pass. Each test links its own bench, and
// timed behaviour is measured by counting passes. The first test runs no pass: it reads the
// declarations alone, through declared_pin. The forcing-rate test also switches AllRgExecutedwMMM,
// a global shared beyond the bench object, which the bench's constructor and destructor put back
// to 0.
constexpr RateGroup R160 = RateGroup::R160;

// The declaration of pin `pin` of block `block` on sheet `sheet`.
const PinDecl* declared_pin(const std::string& sheet, const std::string& block, const std::string& pin) {
  // Searches the application linked last, so a bench must exist before the call. The result points
  // into that application's declarations and is null when the sheet, block or pin is not found.
  for (const auto& c : loaded_app()->decl->categories()) {
    if (c->path() != sheet) continue;
    for (const auto& b : c->blocks())
      if (b->name == block)
        for (const PinDecl& p : b->pins)
          if (pin == p.name) return &p;
  }
  return nullptr;
}

TEST(Seq1BoardSettings, TunablesCarryTheirItemsLimitsAndLevels) {
  // Not used by name below, but linking its sheets is what gives loaded_app() the declarations to
  // search.
  Seq1Bench b;
  struct Row {
    const char *sheet, *block, *pin, *item;
    double init, min, max;
    int level;
  } rows[] = {
      {"CNFG_AI", "AI_01_GAIN", "IN", "QT_AI_01_GAIN", 1, -2, 10, 2},
      {"CNFG_AI", "AI_03_OFFSET", "IN", "QT_AI_03_OFFSET", 0, -100, 100, 2},
      {"CNFG_AI", "AI_08_GAIN", "IN", "QT_AI_08_GAIN", 1, -2, 10, 2},
      {"CNFG_AO", "AO_01_GAIN", "IN", "QT_AO_01_GAIN", 1, 0, 2, 2},
      {"CNFG_AO", "AO_06_OFFSET", "IN", "QT_AO_06_OFFSET", 0, -20, 20, 2},
      {"CNFG_AO", "AO_FORCE_RATE", "TUNE", "QT_AO_FORCE_RATE", 1, 0.1, 100, 0},
      {"CNFG_AO", "WIZFUN_AO_CH1", "IN", "", 1, 1, 55, 0},
      {"CNFG_AO", "WIZFUN_AO_CH6", "IN", "", 1, 1, 55, 0},
      {"CNFG_BI", "BI01_INVRT", "IN", "QT_BI01_INVRT", 0, 0, 1, 0},
      {"VANTAT92_IO", "PWRUP_OS", "DLY_TIME", "", 20, 1, 30, 0},
      {"MASTER", "FULL_CNFG", "NEG_DTIME", "", 7, 1, 20, 0},
      {"MASTER", "IDLE_10S_AVG", "LOG_RATE", "", 1, 1, 100000, 0},
      {"RESET", "PWR_UP_RST", "DLY_TIME", "", 2, 0, 5, 0},
      {"X_RESET", "BLNK_RST", "DLY_TIME", "", 1, 0.01, 600, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.sheet) + "." + r.block + "." + r.pin);
    const PinDecl* p = declared_pin(r.sheet, r.block, r.pin);
    // Stops the test here because the checks below dereference the pointer; the ASSERT on extra
    // guards the limits and service fields in the same way.
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->init, r.init);
    ASSERT_TRUE(p->extra);
    // Compared exactly as doubles, so a limit such as 0.1 or 0.01 rounded to single precision on
    // its way into the declaration would fail.
    EXPECT_EQ(p->extra->min, r.min);
    EXPECT_EQ(p->extra->max, r.max);
    EXPECT_EQ(p->extra->service.item, r.item);
    EXPECT_EQ(p->extra->service.write_level, r.level);
  }
  for (const char* t : {"BI01_TAG", "BI01_USAGE"}) {
    const PinDecl* p = declared_pin("CNFG_BI", t, "IN");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->extra->service.item, std::string("QT_") + t);
  }
}

TEST(Seq1BoardSettings, WorkingCopiesEveryPass) {
  Seq1Bench b;
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_AI.AI_05_GAIN.A_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_AO.WIZFUN_AO_CH4.I_NAME"), 1);
  b.set("CNFG_AI.AI_05_GAIN.IN", 1.5);
  b.set("CNFG_AI.AI_03_OFFSET.IN", -4);
  b.set("CNFG_AO.AO_02_OFFSET.IN", 3);
  b.set("CNFG_AO.WIZFUN_AO_CH4.IN", 37);
  // 5 s is about 31 passes of 160 ms, so the copies must also hold over time and not just on the
  // pass after the write.
  b.run_ms(5000);  // configuration mode or not
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_AI.AI_05_GAIN.A_NAME"), 1.5);
  EXPECT_EQ(b.get("CNFG_AI.AI_03_OFFSET.A_NAME"), -4);
  EXPECT_EQ(b.get("CNFG_AO.AO_02_OFFSET.A_NAME"), 3);
  EXPECT_EQ(b.get("CNFG_AO.WIZFUN_AO_CH4.I_NAME"), 37);
}

TEST(Seq1BoardSettings, ForceRateClampedOnceEveryGroupHasRun) {
  Seq1Bench b;
  struct Row {
    double write, value;
    int limited;
  } rows[] = {{100, 100, 1}, {50, 50, 0}, {0.1, 0.1f, 1}, {500, 100, 1}, {0.01, 0.1f, 1}, {99.5, 99.5, 0}};
  for (const Row& r : rows) {
    // Back to 0 for each row, since the row before left it at 1. With 0 the written value goes
    // through unclamped and LIMITED stays 0, so 500 is first read back as 500 and becomes 100 only
    // in the second half of the row.
    AllRgExecutedwMMM = 0;
    b.set("CNFG_AO.AO_FORCE_RATE.TUNE", r.write);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.SAMP_TUNE"), static_cast<float>(r.write)) << r.write;
    EXPECT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.LIMITED"), 0) << r.write;
    AllRgExecutedwMMM = 1;
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.SAMP_TUNE"), static_cast<float>(r.value)) << r.write;
    // LIMITED is also 1 for a value exactly on a limit: 100 and 0.1 report it although they are
    // not changed, while 99.5 does not.
    EXPECT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.LIMITED"), r.limited) << r.write;
  }
  EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.LO_LIM_OUT"), 0.1f);
  EXPECT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.HI_LIM_OUT"), 100);
  EXPECT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.EN_ENT_OUT"), 1);
}

TEST(Seq1BoardSettings, PowerUpWindow) {
  Seq1Bench b;
  int open = 0;
  for (int k = 0; k < 200; ++k) {
    b.run_passes(R160);
    const int now = static_cast<int>(b.get("VANTAT92_IO.PWRUP_OS.ONE_SHOT"));
    open += now;
    EXPECT_EQ(b.get("VANTAT92_IO.IOLOCK_PWRUP.OR"), now);
    if (k == 0) {
      EXPECT_EQ(b.get("VANTAT92_IO.PWRUP_OS.R_TIME"), 19);
    }
  }
  // 126 passes and not 125: the one-shot compares before it steps, and the single-precision sum of
  // 125 steps of 0.16 s falls just short of 20, which lets one more pass through. pulse_passes in
  // the bench header counts the same way.
  EXPECT_EQ(open, 126);
  EXPECT_EQ(b.get("VANTAT92_IO.PWRUP_OS.R_TIME"), 0);
  // Raised to 30 s: still below the parked time (40 s), the window stays shut.
  b.set("VANTAT92_IO.PWRUP_OS.DLY_TIME", 30);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("VANTAT92_IO.PWRUP_OS.ONE_SHOT"), 0);

  Seq1Bench c;
  // Set before the first pass, so the whole window runs with 1 s. The passes at 0, 0.16 and so on
  // to 0.96 s are open, which makes 7.
  c.set("VANTAT92_IO.PWRUP_OS.DLY_TIME", 1);
  open = 0;
  for (int k = 0; k < 20; ++k) {
    c.run_passes(R160);
    open += static_cast<int>(c.get("VANTAT92_IO.PWRUP_OS.ONE_SHOT"));
  }
  EXPECT_EQ(open, 7);  // 1.12 s
  // Raised above the parked 2 s: open again until the timer reaches 3 s.
  c.set("VANTAT92_IO.PWRUP_OS.DLY_TIME", 3);
  open = 0;
  for (int k = 0; k < 20; ++k) {
    c.run_passes(R160);
    open += static_cast<int>(c.get("VANTAT92_IO.PWRUP_OS.ONE_SHOT"));
  }
  // Counts on from the parked 2 s with the block's own single-precision steps: 2.00, 2.16 and so
  // on to 2.96 give 7 open passes.
  int expected = 0;
  for (float t = 2.0f; t < 3.0f; t += 0.16f) ++expected;
  EXPECT_EQ(open, expected);
  // The outputs locked open the invert window too.
  c.set("_MASTER._SYS_INFO.C_PWD", 1);
  c.run_passes(R160);
  EXPECT_EQ(c.get("VANTAT92_IO.IOLOCK_PWRUP.OR"), 1);
}

TEST(Seq1BoardSettings, InputOneInvertLatchedOnlyInTheWindow) {
  Seq1Bench b;
  b.set("VANTAT92_IO.PWRUP_OS.DLY_TIME", 1);
  // 20 passes are 3.2 s, enough for the 1 s window set above and the 2 s default of
  // RESET.PWR_UP_RST.
  b.run_passes(R160, 20);  // window and power-up enable over
  ASSERT_EQ(b.get("VANTAT92_IO.IOLOCK_PWRUP.OR"), 0);
  b.set("CNFG_BI.BI01_INVRT.IN", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CNFG_BI.BI01_INVRT.B_NAME"), 1);
  // The setting has arrived, but INV_INH holds the action back and reports that on ACT_OUT, so the
  // latch stays clear.
  EXPECT_EQ(b.get("CNFG_BI.INV_INH.B_ACTION"), 0);
  EXPECT_EQ(b.get("CNFG_BI.INV_INH.ACT_OUT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.INVERTED.LATCH"), 0);
  EXPECT_EQ(b.get("CNFG_BI.INVRT_OR_SIM.OR"), 0);
  b.set("SPEED_SIM.ENA__SIM.B_NAME", 1);  // the simulator inverts anyway
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_BI.INVRT_OR_SIM.OR"), 1);
  b.set("SPEED_SIM.ENA__SIM.B_NAME", 0);
  // Outputs locked: the setting takes effect.
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_BI.INV_INH.B_ACTION"), 1);
  EXPECT_EQ(b.get("CNFG_BI.INVERTED.LATCH"), 1);
  EXPECT_EQ(b.get("CNFG_BI.INVRT_OR_SIM.OR"), 1);
  // Unlocked (after the 2 s off-delay): a change waits for the next lock.
  b.set("_MASTER._SYS_INFO.C_PWD", 0);
  // 15 passes are 2.4 s, past the off-delay; with fewer than 2 s the window would still be open
  // and the change below would be taken at once.
  b.run_passes(R160, 15);
  ASSERT_EQ(b.get("VANTAT92_IO.IOLOCK_PWRUP.OR"), 0);
  b.set("CNFG_BI.BI01_INVRT.IN", 0);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CNFG_BI.INVERTED.LATCH"), 1);
  EXPECT_EQ(b.get("CNFG_BI.ENBL_RST.AND"), 0);
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160);
  // Clearing needs both the setting at 0 and the window open, so the latch that held through the
  // three passes above drops in the first locked pass.
  EXPECT_EQ(b.get("CNFG_BI.ENBL_RST.AND"), 1);
  EXPECT_EQ(b.get("CNFG_BI.INVERTED.LATCH"), 0);

  // A saved invert setting is taken in the power-up window.
  Seq1Bench c;
  c.set("CNFG_BI.BI01_INVRT.IN", 1);
  c.run_passes(R160);
  EXPECT_EQ(c.get("CNFG_BI.INVERTED.LATCH"), 1);
}

TEST(Seq1BoardSettings, InputOneTexts) {
  Seq1Bench b;
  // Past the power-up window the sampled function keeps whatever it holds.
  b.run_passes(R160, 16);
  // Functions 0 and 2 share a text, so the row for 1 between them shows that the string is
  // rewritten when the function changes.
  const std::pair<int, const char*> rows[] = {{0, "Emergency Stop"}, {1, "Not Used"}, {2, "Emergency Stop"}};
  for (const auto& [function, text] : rows) {
    b.set("CNFG_BI.BI01_FUNCTION.SAMP_ITUNE", function);
    b.run_passes(R160);
    EXPECT_EQ(b.text("CNFG_BI.BI01_FUN_STRG.I_TO_STR"), text) << function;
  }
  EXPECT_EQ(b.text("CNFG_BI.BI01_TAG.S_NAME"), "Contact BI01");
  EXPECT_EQ(b.text("CNFG_BI.BI01_USAGE.S_NAME"), "Main Shutdown");
}

}  // namespace
