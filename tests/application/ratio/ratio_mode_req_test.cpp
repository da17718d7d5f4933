// The ratio-mode request and the active-mode flags on the bench: mode
// availability, the request pulses, the forced return to mode 0 and the entry
// and exit pulses of the controllers.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/ratio/ratio.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80;

// Everything available on a generator set in mode 0, settled.
struct Modes : ::testing::Test {
  // gtest builds a new fixture for each test, so nothing written here carries over to another
  // test; the rows of a loop inside one test do share the bench.
  Tc5Bench b;
  void SetUp() override {
    for (const char* pin : {"IFACE_IN_RATIO.USE_ALT_MODES.B_NAME", "CNFG_CHECK.GEN_SET.B_NAME",
                            "CNFG_INLET.USE_INL.B_NAME", "AI_MUX.INLET_PRESS_USED.B_NAME", "CNFG_EXHAUST.USE_EXH.B_NAME",
                            "AI_MUX.EXH_PRESS_USED.B_NAME", "CNFG_EXT_DMD.USE_EXT_DMD.B_NAME",
                            "IFACE_IN_INL.USE_INL.B_NAME", "IFACE_IN_INL.INL_CTRL_EN.B_NAME",
                            "IFACE_IN_EXH.USE_EXH.B_NAME", "IFACE_IN_EXH.EXH_CTRL_EN.B_NAME",
                            "IFACE_IN_EXT.EXT_CTRL_EN.B_NAME", "IFACE_OUT_RATIO.MODE_0_ENABLED.B_NAME"})
      b.set(pin, 1);
    for (int n = 1; n <= 5; ++n) b.set("CNFG_CHECK_MAP.MODE" + std::to_string(n) + "_MAP_OK.NOT", 1);
    mode(0);
    // One second outlasts the 33-pass (0.33 s) entry and exit pulses, so a pulse started by this
    // setup is over before a test begins to count.
    b.run_ms(1000);
  }
  // Writes the mode straight to the pins instead of going through a request, and runs no pass, so
  // the caller picks the first pass that sees the change. The two pins must agree: mode 3 is
  // written as 4 in the offset and as 3 in MODE_Z.
  void mode(int m) {
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", m + 1);
    b.set("IFACE_OUT_RATIO.MODE_Z.I_NAME", m);
  }
  // Transfer-request pulses (80 ms passes) while `pin` is held for 1.6 s.
  int pulses_while_held(const char* pin) {
    b.set(pin, 1);
    int n = 0;
    // 20 passes of 80 ms make the 1.6 s. The sum counts passes in which the request reads 1, so a
    // result of 1 also means the pulse lasted a single pass.
    for (int k = 0; k < 20; ++k) {
      b.run_passes(R80);
      n += static_cast<int>(b.get("RATIO_MODE_REQ.MODE_XFER_REQ.B_NAME"));
    }
    // Released and settled for six 80 ms passes, so the next call starts from a fresh rising edge.
    b.set(pin, 0);
    b.run_ms(480);
    return n;
  }
};

TEST_F(Modes, AvailabilityNeedsTheAlternativeModesAndForModesWithoutSAGeneratorSet) {
  // Modes 1 and 3 keep S and are available without a generator set; 2 and 5 need one. The last two
  // rows show that a generator set does not help once the alternative modes are off.
  const struct {
    int sel;
    bool gen_set, alt_modes, available;
  } cases[] = {
      {1, false, true, true}, {2, false, true, false}, {3, false, true, true}, {4, false, true, false},
      {5, false, true, false}, {2, true, true, true},  {5, true, true, true}, {1, true, false, false},
      {3, true, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE("mode " + std::to_string(k.sel) + (k.gen_set ? " gen set" : "") + (k.alt_modes ? "" : " no alt"));
    // The bench keeps its pins between rows, so each row writes all three inputs.
    b.set("IFACE_IN_RATIO.MODE_SEL.I_NAME", k.sel);
    b.set("CNFG_CHECK.GEN_SET.B_NAME", k.gen_set);
    b.set("IFACE_IN_RATIO.USE_ALT_MODES.B_NAME", k.alt_modes);
    b.run_ms(480);
    EXPECT_EQ(b.get("RATIO_MODE_REQ.MODE_UNAVAIL.B_NAME"), !k.available);
    EXPECT_EQ(b.get("RATIO_MODE_REQ.INH_MODE_XFER.B_NAME"), !k.available);
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.AVAIL_MODE_" + std::to_string(k.sel) + ".B_NAME"), k.available);
    EXPECT_EQ(pulses_while_held("IFACE_IN_RATIO.ALT_MODE_REQ.B_NAME"), k.available ? 1 : 0);
  }
  // Read with the last row still applied: mode 0 stays available with the alternative modes off.
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.AVAIL_MODE_0.B_NAME"), 1);
}

TEST_F(Modes, HeldContactGivesOnePulseAndNoneWhileRemote) {
  b.set("IFACE_IN_RATIO.MODE_SEL.I_NAME", 1);
  b.run_ms(480);
  EXPECT_EQ(pulses_while_held("BI_MUX.DECOUPLE_ENBL.B_NAME"), 1);
  EXPECT_EQ(b.get("RATIO_MODE_REQ.EXT_CTRL_MODE.B_MUX_N_1"), 0);  // mode 1 uses S and the inlet
  EXPECT_EQ(b.get("RATIO_MODE_REQ.INL_CTRL_MODE.B_MUX_N_1"), 1);
  // The contact was released by the first call, so this second hold is a new edge, and the 0 comes
  // from REMOTE.
  b.set("IFACE_IN_EXT.REMOTE.B_NAME", 1);
  EXPECT_EQ(pulses_while_held("BI_MUX.DECOUPLE_ENBL.B_NAME"), 0);
}

TEST_F(Modes, InAnAlternativeModeOnlyMode0IsRequested) {
  b.set("IFACE_IN_RATIO.MODE_SEL.I_NAME", 3);
  b.set("RATIO_LIM.RATIO_LIM2.ALT_MODE_ACT", 1);
  b.set("IFACE_OUT_RATIO.MODE_0_ENABLED.B_NAME", 0);
  b.run_ms(480);
  // The selector input still asks for mode 3; the 0 follows from the two active-mode flags written
  // above.
  EXPECT_EQ(b.get("RATIO_MODE_REQ.MODE_SEL.I_NAME"), 0);
  EXPECT_EQ(pulses_while_held("IFACE_IN_RATIO.MODE_0_REQ.B_NAME"), 1);
}

TEST_F(Modes, FailedInletInputForcesMode0OnlyWhileTheInletControls) {
  for (const auto& [m, forced] : {std::pair{1, true}, std::pair{0, false}, std::pair{3, false}}) {
    SCOPED_TRACE("mode " + std::to_string(m));
    mode(m);
    b.run_ms(200);
    // Shows that the flag rises because of the failure below and, from the second row on, that the
    // force of the mode 1 row has gone.
    ASSERT_EQ(b.get("RATIO_MODE_REQ.FORCE_MODE_0.B_NAME"), 0);
    b.set("AI_MUX.SIM_INL_FLT_SW.B_SW", 1);
    b.run_ms(40);
    EXPECT_EQ(b.get("RATIO_MODE_REQ.FORCE_MODE_0.B_NAME"), forced);
    EXPECT_EQ(b.get("RATIO_MODE_REQ.INH_MODE_XFER.B_NAME"), m == 0 && forced);
    b.set("AI_MUX.SIM_INL_FLT_SW.B_SW", 0);
    b.run_ms(200);
  }
}

TEST_F(Modes, Mode0To3PulsesTheExtractionExitAndTheExhaustEntryOnly) {
  // Both modes use S and neither uses the inlet, so only the extraction and exhaust pins may
  // pulse. No pass may run between this change and the counting loop, or the count would miss the
  // start of the pulse.
  mode(3);
  const char* pins[] = {"S_CRLT_EN", "S_CRLT_DIS", "EXT_CTRL_EN", "EXT_CTRL_DIS",
                        "INL_CTRL_EN", "INL_CTRL_DIS", "EXH_CTRL_EN", "EXH_CTRL_DIS"};
  int count[8] = {};
  // 60 passes of 10 ms cover the whole 33-pass pulse and leave 27 passes in which a longer one
  // would show.
  for (int pass = 0; pass < 60; ++pass) {
    b.run_passes(R10);
    for (int k = 0; k < 8; ++k)
      count[k] += static_cast<int>(b.get(std::string("IFACE_OUT_RATIO.") + pins[k] + ".B_NAME"));
  }
  for (int k = 0; k < 8; ++k) {
    // The std::string conversion compares the text; == on two char pointers would compare
    // addresses.
    const bool pulsed = std::string(pins[k]) == "EXT_CTRL_DIS" || std::string(pins[k]) == "EXH_CTRL_EN";
    EXPECT_EQ(count[k], pulsed ? 33 : 0) << pins[k];
  }
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.EXH_CTRL_MODE.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.NO_EXT_CTRL.B_NAME"), 1);
}

}  // namespace
