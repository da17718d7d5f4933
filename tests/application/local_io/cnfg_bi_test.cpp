// The board and node channels in their pass: initial functions and texts,
// the raw node bits, the node lists and the contact multiplexer's routing by
// function (the later writer wins), and the node analog-input fault list.
//
// Board contact inputs: first-edge capture with the driver's stamps, re-arm
// under the reset, captures disabled; the emergency-stop signal of input 1 and
// its function selection.
//
// The board channels' settings: gains, offsets and wizard functions copied
// every pass, the clamped forcing rate, the power-up window and the invert
// latch of discrete input 1 with its texts.
//
// The configuration-mode, reset and board-settings sheets in the link: the
// exact stubs they leave, the runtime's status words resolved to their pins,
// and the order of their pieces in each task function.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "support/link_checks.h"
#include "tests/application/discrete_in/discrete_in.h"
#include "tests/application/local_io/local_io.h"
#include "tests/application/sequencing/sequencing.h"

namespace {

using di::bin;
using di::board;
using di::node;
using di::slot;

TEST(DiRouting, BoardChannelsAfterStartWithTheirInitialValues) {
  di::DiBench b;
  b.sample();
  const struct {
    int n, function;
    const char *text, *usage;
  } rows[] = {
      {2, 2, "Reset Command", "Reset Command"},
      {3, 3, "Speed Raise Command", "Raise Speed"},
      {4, 4, "Speed Lower Command", "Lower Speed"},
      {5, 1, "---Not Used---", "Not Used"},
      {20, 1, "---Not Used---", "Not Used"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(b.get(board(r.n, "FUNCT_INT_OUT")), r.function) << r.n;
    EXPECT_EQ(b.text(board(r.n, "FUNCT_STRING_OUT")), r.text) << r.n;
    EXPECT_EQ(b.text(board(r.n, "USAGE_OUT")), r.usage) << r.n;
    EXPECT_EQ(b.text(board(r.n, "TAG_OUT")), "Contact BI" + std::string(r.n < 10 ? "0" : "") + std::to_string(r.n));
  }
  EXPECT_EQ(b.text(node(16, "TAG_OUT")), "Contact KO4_BI16");
  EXPECT_EQ(b.text(node(16, "USAGE_OUT")), "Not Used");

  // Input 2 closing: its signal and slot 2 of the multiplexer in that pass.
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(slot(2)), 0);
  b.set("CNFG_BI.BI_02_VANTA.RAW_IN", 1);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(board(2, "SIGNAL_OUT")), 1);
  EXPECT_EQ(b.get(slot(2)), 1);
}

// A function configured twice: the higher board input wins over the lower,
// any node input over every board input, the higher node input over the lower.
TEST(DiRouting, LaterWriterWinsAFunctionConfiguredTwice) {
  di::DiBench b;
  b.set(di::kNodeActive, 1);
  b.set(board(5, "FUNCT.IN"), 20);
  b.set(board(12, "FUNCT.IN"), 20);
  b.sample(3);
  b.set("CNFG_BI.BI_05_VANTA.RAW_IN", 1);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(slot(20)), 0);
  b.set("CNFG_BI.BI_05_VANTA.RAW_IN", 0);
  b.set("CNFG_BI.BI_12_VANTA.RAW_IN", 1);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(slot(20)), 1);

  b.set(node(2, "FUNCT.IN"), 20);
  b.set(node(4, "FUNCT.IN"), 16);
  b.set(node(9, "FUNCT.IN"), 16);
  b.sample(3);
  EXPECT_EQ(b.get("KORV_OUTS.KO_BINS_FUN.LIST_2"), 20);
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(slot(20)), 0);  // node input 2 is open, board input 12 closed
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 1 << 3);  // node input 4 closed
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(slot(16)), 0);  // input 9 wins
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 1 << 8);  // node input 9 closed
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(slot(16)), 1);
}

TEST(DiRouting, NodeBitsOfTheInputWord) {
  di::DiBench b;
  b.set(di::kNodeActive, 1);
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 0x5AA5);
  b.run_passes(RateGroup::R20);
  const int low[8] = {1, 0, 1, 0, 0, 1, 0, 1};  // 0xA5, least significant bit first
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(b.get(bin(n) + ".KO_BIN"), low[n - 1]) << n;
    EXPECT_EQ(b.get(bin(n + 8) + ".KO_BIN"), 1 - low[n - 1]) << n + 8;  // 0x5A
  }
  // Not active: every bit reads 0; active again: the stored word in that pass.
  b.set(di::kNodeActive, 0);
  b.run_passes(RateGroup::R20);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(b.get(bin(n) + ".KO_BIN"), 0) << n;
  b.set(di::kNodeActive, 1);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get(bin(1) + ".KO_BIN"), 1);
  EXPECT_EQ(b.get(bin(16) + ".KO_BIN"), 0);
}

// A node input's raw state, signal and list entry belong to one 20 ms pass;
// the multiplexer routes the entry one 20 ms frame later.
TEST(DiRouting, NodeListInTheSamePassAndTheMultiplexerAFrameLater) {
  di::DiBench b;
  b.set(di::kNodeActive, 1);
  b.set(node(6, "FUNCT.IN"), 24);
  b.sample(3);
  EXPECT_EQ(b.get("KORV_OUTS.KO_BINS_FUN.LIST_6"), 24);
  b.run_passes(RateGroup::R20);
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 1 << 5);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get(node(6, "SIGNAL_OUT")), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KO_BINS.LIST_6"), 1);
  EXPECT_EQ(b.get(slot(24)), 0);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get(slot(24)), 1);
}

// While node 4 is not active every raw bit is 0, so each signal is the input's
// invert latch, routed to its function like any other.
TEST(DiRouting, InactiveNodeGivesTheInvertLatch) {
  di::DiBench b;
  b.set(node(3, "FUNCT.IN"), 22);
  b.set(node(3, "INVRT.IN"), 1);
  b.set(node(8, "FUNCT.IN"), 23);
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 0xFFFF);
  b.sample(3);
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(node(3, "SIGNAL_OUT")), 1);
  EXPECT_EQ(b.get(node(8, "SIGNAL_OUT")), 0);
  EXPECT_EQ(b.get(slot(22)), 1);
  EXPECT_EQ(b.get(slot(23)), 0);
}

// The node channels take a new function whenever their configuration enable
// is on (the live setting opens it while the control runs): within two
// 160 ms passes; with it off the setting is stored but not taken.
TEST(DiRouting, NodeFunctionTakenOnlyWhileNodeConfigurationIsEnabled) {
  di::DiBench b;
  b.sample();
  b.set(node(11, "FUNCT.IN"), 30);
  b.set(board(11, "FUNCT.IN"), 31);
  for (int k = 0; k < 4; ++k) {
    b.set(di::kBoardEnable, 0);
    b.set(di::kBoardPulse, 0);
    b.set(di::kNodeEnable, 0);
    b.set(di::kNodePulse, k % 2 == 0);
    b.run_passes(RateGroup::R160);
  }
  EXPECT_EQ(b.get(node(11, "FUNCT_INT_OUT")), 1);
  EXPECT_EQ(b.get(node(11, "FUNCT.I_NAME")), 30);
  for (int k = 0; k < 2; ++k) {
    b.set(di::kNodeEnable, 1);
    b.set(di::kNodePulse, k % 2 == 0);
    b.run_passes(RateGroup::R160);
  }
  EXPECT_EQ(b.get(node(11, "FUNCT_INT_OUT")), 30);
  EXPECT_EQ(b.get(board(11, "FUNCT_INT_OUT")), 1);  // the board gate stayed closed
}

TEST(DiRouting, NodeAnalogFaultList) {
  di::DiBench b;
  b.set("KO2_AIO.CNFG_AI_8.CHNL_FLT.B_NAME", 1);
  b.set("KO1_AIO.CNFG_AI_3.CHNL_FLT.B_NAME", 1);
  b.run_passes(RateGroup::R20);
  for (int k = 1; k <= 16; ++k)
    EXPECT_EQ(b.get("KORV_OUTS.KO_AI_FLTS.LIST_" + std::to_string(k)), k == 16 || k == 3) << k;
}

}  // namespace

namespace {

constexpr const char* kEnable4 = "CNFG_BI.BI_04.DI_TS_FUNC_RANGE_AND";
constexpr const char* kReset = "RESET.TS_RESET.B_NAME";
constexpr std::uint32_t kBit4 = 1u << 3;  // board input 3

TimerValue at_ms(int ms) { return {ms / 1000, static_cast<std::uint32_t>(ms % 1000) * 1000u}; }

// Two off/on cycles between re-arms: the first falling and the first rising
// edge stay captured with their times.
TEST(Lio1Inputs, FirstEdgesOfTwoCyclesAreKept) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(3, true, {{103, false}, {131, true}, {157, false}, {181, true}});
  b.set(kEnable4, 1);
  b.set(kReset, 1);  // re-armed while the contact stays closed
  b.run_ms(50);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.HI_TSEVENT"), 0);  // the power-up edge is behind the re-arm
  b.set(kReset, 0);
  b.run_ms(250);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.HI_TSEVENT"), 1);
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(103));
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(131));
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.BI_VANTA"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.BI_NOT"), 0);
}

// An edge latched just before the reset is captured in the first reset pass
// (the gather's copy predates the re-arm) and not again in the next ones.
TEST(Lio1Inputs, EdgeLatchedBeforeTheResetIsCapturedOnce) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(3, true, {{211, false}});
  b.set(kEnable4, 1);
  b.set(kReset, 1);
  b.run_ms(100);
  b.set(kReset, 0);
  b.run_ms(100);                            // to 200 ms: nothing new
  b.run_passes(RateGroup::R10);            // the pass at 210 ms
  b.run_ms(5);                             // 215 ms: the driver latches the edge at 211 ms
  b.set(kReset, 1);
  b.run_passes(RateGroup::R10);            // first reset pass, copy taken with the bit set
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 1);
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(211));
  EXPECT_EQ(LoEventLatch & kBit4, 0u);     // re-armed in the driver
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 0);
  b.set(kReset, 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 0);
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(211));
}

// Captures disabled: no event, the driver's bits cleared on every pass, the
// times kept; enabled again, the next edges are captured from a clean latch.
TEST(Lio1Inputs, DisabledCapturesClearTheDriverBitsEveryPass) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(3, false, {{52, true}, {104, false}, {153, true}, {307, false}, {402, true}});
  b.set(kEnable4, 1);
  b.set(kReset, 1);
  b.run_ms(20);
  b.set(kReset, 0);
  b.run_ms(80);  // 100 ms: the closing at 52 ms captured
  ASSERT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(52));
  b.set(kEnable4, 0);
  for (int k = 0; k < 15; ++k) {  // to 250 ms, through the edges at 104 and 153 ms
    b.run_passes(RateGroup::R10);
    EXPECT_EQ((LoEventLatch | HiEventLatch) & kBit4, 0u) << k;
    EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 0);
    EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.HI_TSEVENT"), 0);
  }
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(52));
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), TimerValue{});  // nothing captured ever
  b.set(kEnable4, 1);
  b.run_ms(160);  // to 410 ms: the opening at 307 ms and the closing at 402 ms
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(307));
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(402));
}

// Input 1 captures without an enable, and only once re-armed by the reset.
TEST(Lio1Inputs, InputOneCapturesOnceRearmed) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(0, false, {{63, true}, {141, false}});
  b.run_ms(100);
  EXPECT_EQ(b.get("CNFG_BI.BI_01_VANTA.HI_TSEVENT"), 0);  // never re-armed
  b.set(kReset, 1);
  b.run_passes(RateGroup::R10);
  b.set(kReset, 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("CNFG_BI.BI_01_VANTA.HI_TSEVENT"), 1);  // latched before the reset pass
  EXPECT_EQ(b.timer("CNFG_BI.BI_01_VANTA.HI_TIME"), at_ms(63));
  EXPECT_EQ(b.get("CNFG_BI.BI_01_VANTA.LO_TSEVENT"), 1);
  EXPECT_EQ(b.timer("CNFG_BI.BI_01_VANTA.LO_TIME"), at_ms(141));
}

TEST(Lio1Inputs, EmergencyStopFollowsInputOneAndTheInvert) {
  struct Case {
    int input, invert, esd;
  };
  for (const Case c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{1, 1, 1}, Case{0, 1, 0}}) {
    Lio1Bench b;
    b.set("SPEED_SIM.ENA__SIM.B_NAME", c.invert);  // simulation inverts like the invert latch
    b.set("CNFG_BI.BI_01_VANTA.RAW_IN", c.input);
    b.run_passes(RateGroup::R160, 2);  // through the 160-to-10 ms transfer
    b.run_passes(RateGroup::R10);
    EXPECT_EQ(b.get("CNFG_BI.ESD_BI01.B_NAME"), c.esd) << c.input << c.invert;
    EXPECT_EQ(b.get("CNFG_BI.BI01_ACTIV.XOR"), c.esd);
  }
}

// The function of input 1 changes only at a sample pulse while the I/O is locked.
TEST(Lio1Inputs, InputOneFunctionIsSampledWhileLocked) {
  Lio1Bench b;
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.SAMP_ITUNE"), 1);  // the saved function from the start
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.EQ"), 1);
  b.set("CNFG_BI.BI_FUNCT.IN", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.LT"), 0);  // no pulse yet
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.LO_LIM_OUT"), -10000000);
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.HI_LIM_OUT"), 10000000);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_passes(RateGroup::R160);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.LT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.EQ"), 0);
  EXPECT_EQ(b.get("CNFG_BI.BI_FUNCT.I_NAME"), 0);
  // Unlocked, a new request and a pulse change nothing.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  b.set("CNFG_BI.BI_FUNCT.IN", 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.LT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.SAMP_ITUNE"), 0);
}

TEST(Lio1Inputs, WizardFunctionsCopyTheirTunables) {
  Lio1Bench b;
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH02.I_NAME"), 2);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH03.I_NAME"), 3);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH20.I_NAME"), 1);
  b.set("CNFG_BI.WIZFUN_BI_CH11.IN", 42);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH11.I_NAME"), 42);
}

}  // namespace

namespace {

constexpr RateGroup R160 = RateGroup::R160;

// The declaration of pin `pin` of block `block` on sheet `sheet`.
const PinDecl* declared_pin(const std::string& sheet, const std::string& block, const std::string& pin) {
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
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->init, r.init);
    ASSERT_TRUE(p->extra);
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
    AllRgExecutedwMMM = 0;
    b.set("CNFG_AO.AO_FORCE_RATE.TUNE", r.write);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.SAMP_TUNE"), static_cast<float>(r.write)) << r.write;
    EXPECT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.LIMITED"), 0) << r.write;
    AllRgExecutedwMMM = 1;
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_FORCE_RATE.SAMP_TUNE"), static_cast<float>(r.value)) << r.write;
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
  EXPECT_EQ(open, 126);
  EXPECT_EQ(b.get("VANTAT92_IO.PWRUP_OS.R_TIME"), 0);
  // Raised to 30 s: still below the parked time (40 s), the window stays shut.
  b.set("VANTAT92_IO.PWRUP_OS.DLY_TIME", 30);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("VANTAT92_IO.PWRUP_OS.ONE_SHOT"), 0);

  Seq1Bench c;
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
  b.run_passes(R160, 20);  // window and power-up enable over
  ASSERT_EQ(b.get("VANTAT92_IO.IOLOCK_PWRUP.OR"), 0);
  b.set("CNFG_BI.BI01_INVRT.IN", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CNFG_BI.BI01_INVRT.B_NAME"), 1);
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
  b.run_passes(R160, 15);
  ASSERT_EQ(b.get("VANTAT92_IO.IOLOCK_PWRUP.OR"), 0);
  b.set("CNFG_BI.BI01_INVRT.IN", 0);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CNFG_BI.INVERTED.LATCH"), 1);
  EXPECT_EQ(b.get("CNFG_BI.ENBL_RST.AND"), 0);
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160);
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

namespace {

TEST(Seq1Link, StubsLeftBySheetsNotBuiltYet) {
  Seq1Bench b;
  // Stubs read by these sheets' blocks (the runtime's own readers aside, and
  // the analog-input blocks and channels of CNFG_AI, whose stubs their own
  // tests list); the other user-block instances here are CNFG_AO's channels.
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  std::vector<std::string> sheets = {"_MASTER.", "CALMODE.", "CNFG_AO.", "CNFG_BI.",
                                     "MASTER.",  "RESET.",   "VANTAT92_IO.", "X_RESET."};
  for (int n = 1; n <= 6; ++n) sheets.push_back(app->instance_cats.at("CNFG_AO.AO_0" + std::to_string(n)) + ".");
  std::set<std::string> stubs;
  for (const StubCell& s : b.bench().report().stubs)
    for (const std::string& reader : s.readers)
      for (const std::string& sheet : sheets)
        if (reader.rfind(sheet, 0) == 0) stubs.insert(s.source);
  std::set<std::string> expected = {
      "BI_MUX.EXT_TRIP_10.B_NAME",         "BI_MUX.EXT_TRIP_2.B_NAME",
      "BI_MUX.EXT_TRIP_3.B_NAME",          "BI_MUX.EXT_TRIP_4.B_NAME",
      "BI_MUX.EXT_TRIP_5.B_NAME",          "BI_MUX.EXT_TRIP_6.B_NAME",
      "BI_MUX.EXT_TRIP_7.B_NAME",          "BI_MUX.EXT_TRIP_8.B_NAME",
      "BI_MUX.EXT_TRIP_9.B_NAME",          "BI_MUX.RESET_CONT.B_NAME",
      "BI_MUX.TIME_SYNC.B_NAME",
      "CNFG_SPEED.SPD1_LOW_SP.A_NAME",     "CNFG_SPEED.SPD2_LOW_SP.A_NAME",
      "IFACE_IN_START.START_KEY.B_NAME",   "IFACE_TRAX2.AUTORST_COMMERR.ONE_SHOT",
      "MOD_BW.BW_CMD.SEL_5",               "MOD_LNK_STAT.ALL_LNK_FAIL.B_NAME",
      "MPU.TURB_SPD.A_NAME",               "RMT_LOCAL.SEL_CONT.B_SW",
      "SHUTDOWNS.ANY.LATCH_AE",            "SHUTDOWNS.ANY_SD.B_NAME",
      "SHUTDOWNS.RELY_NOT.NOT",            "SHUTDOWNS.RST_CLRTRP.B_NAME",
      "SHUTDOWNS.SD_PLS.ONE_SHOT",         "SHUTDOWNS.SD_SHOOT.ONE_SHOT",
      "SPEED_SIM.ENA__SIM.B_NAME",         "SYS_ID.CONVRT.MULTIPLY",
      "UNIT_DEMO1.DEMO_RESET.ONE_SHOT",
      // The speed channels' settings.
      "CNFG_SPEED.SPD1_TEETH.I_NAME", "CNFG_SPEED.SPD1_GEAR.A_NAME", "CNFG_SPEED.SPD1_MAXSPD.A_NAME",
      "CNFG_SPEED.SPD1_TYPE.I_SW", "CNFG_SPEED.OW1_FLT_RST.OR", "CNFG_SPEED.SPD2_TEETH.I_NAME",
      "CNFG_SPEED.SPD2_GEAR.A_NAME", "CNFG_SPEED.SPD2_MAXSPD.A_NAME", "CNFG_SPEED.SPD2_TYPE.I_SW",
      "CNFG_SPEED.OW2_FLT_RST.OR",
      // The front panel's blink source and brightness request.
      "ALARMS.ALARM_LED.B_NAME",           "IFACE_MODE.BLINK_ALMLED.AND",
      "IFACE_MODE.BOOT_CMPLT.NOT",
  };
  // The board inputs' capture enables (the channel blocks are not built).
  for (int n = 2; n <= 20; ++n)
    expected.insert(std::string("CNFG_BI.BI_") + (n < 10 ? "0" : "") + std::to_string(n) + ".DI_TS_FUNC_RANGE_AND");
  // The analog-output channels' function list and the wizard switch.
  for (int n = 1; n <= 55; ++n) expected.insert("AO_MUX.SEL_OUTS.LIST_" + std::to_string(n));
  expected.insert("CNFG_WIZ.WIZARD.B_NAME");
  EXPECT_EQ(stubs, expected);
}

// The pins the scheduler writes and reads by name are the sheets' pins, not
// stubs, once the whole application is linked.
TEST(Seq1Link, StatusWordsReachTheirPins) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  std::vector<std::string> pins = {"CALMODE.CALPERM.B_NAME", "MASTER.EE_UPDATE.B_NAME", "MASTER.IOLOCK_CMD.B_NAME",
                                   "RESET.PWR_UP_RST.ONE_SHOT", "X_RESET.BLINK_RST2.ONE_SHOT"};
  for (const char* p : {"SYS_FLT", "S_PWD", "C_PWD", "EE_BUSY", "RG_SLIP", "SYS_ALM", "ALM_RST", "RG10_LOAD",
                        "RG20_LOAD", "RG40_LOAD", "RG80_LOAD", "RG160_LOAD", "RG5_LOAD", "RG1_LOAD", "SYS_LOAD",
                        "M_TOT_LOAD", "M_TOT_LOAD_C2", "IDLE_TIME"})
    pins.push_back(std::string("_MASTER._SYS_INFO.") + p);
  for (const std::string& p : pins) {
    CellRef c{};
    EXPECT_TRUE(find_cell(p, c)) << p;
    EXPECT_TRUE(std::none_of(r.stubs.begin(), r.stubs.end(), [&](const StubCell& s) { return s.source == p; }))
        << p << " is still a stub";
  }
}

// Each task function's steps of these sheets, in the order of the pass.
TEST(Seq1Link, PiecesRunInTheirOrder) {
  Seq1Bench b;
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    // The analog-output channels and output blocks (listed by their own tests).
    const bool channel = what.rfind("CNFG_AO.AO_0", 0) == 0 && what.size() > 13 && what[13] == '.';
    if (channel || (what.rfind("CNFG_AO.AO_0", 0) == 0 && task.rfind("_R10_", 0) == 0)) continue;
    // The analog inputs (their own tests check their order); the gains stay.
    if (what.rfind("CNFG_AI.", 0) == 0 && what.find("_GAIN") == std::string::npos &&
        what.find("_OFFSET") == std::string::npos)
      continue;
    listed[task].push_back(what);
  }
  const std::map<std::string, std::vector<std::string>> expected = {
      {"_R160_TASK_1",
       {"MASTER.DLY_OFFDSP", "MASTER.IO_LOCK", "MASTER.PWR_UP_RST_ONE_SHOT", "MASTER.MORLAX", "MASTER.ENBL_CNFG",
        "MASTER.IO_LOCK_PWR_UP", "MASTER.IO_LOCK_OR_PWR"}},
      {"_R160_TASK_2",
       {"CALMODE.PULSER", "CALMODE.CNFG_SH_TRIG", "CALMODE.CFG_SAMPL_OK", "CALMODE.ENTER_CAL_PLS",
        "CALMODE.CAL_ENABLE", "CALMODE.MIN_SPEED", "CALMODE.LO_CHECK", "CALMODE.LO_CHECK_TEST_OVRD",
        "CALMODE.CAL_PERM", "CALMODE.ENABL", "CALMODE.EXIT_CAL_PLS", "CALMODE.LO_CHECK_NOT", "CALMODE.EXIT_CAL",
        "CALMODE.ENABLE", "CALMODE.CALMODE", "CALMODE.ADJUSTOK", "CALMODE.ADJUST_OK", "CALMODE.CALPERM",
        "CALMODE.CAL_SH_TRIG"}},
      {"_R160_TASK_11", {"RESET.AT_RST", "X_RESET.BLNK_RST", "X_RESET.BLINK_RST2"}},
      {"_R160_TASK_25",
       {"CALMODE.CAL_SAMPLOK", "CALMODE.CAL_SAMPL_OK", "CALMODE.NOCALPERM", "CALMODE.FORCE_INHI", "CALMODE.NOT_CAL",
        "CALMODE.NOTCALMODE", "CALMODE.USER_STOP", "CALMODE.STOP_APPL"}},
      {"_R160_TASK_45",
       {"MASTER.COMMANDS", "MASTER.RELEASE_FAILED", "MASTER.RELEASE_FAILED_DELAY", "MASTER.RST_FAIL_SET_OS",
        "MASTER.IO_LOCL_OS", "MASTER.ENTER_CONFIG", "MASTER.LOCK_CMD", "MASTER.LOCK_CMD_OR", "MASTER.LOCK_PERM",
        "MASTER.LOCK_OR", "MASTER.EXIT_CONFIG", "MASTER.EXIT_CONFIG_AND", "MASTER.NOT_IO_LOCK", "MASTER.LOCK_FAILED",
        "MASTER.NO_LOCK_DLY", "MASTER.SET_FAIL_RST_OS", "MASTER.EXIT_CONFIG_OR", "MASTER.LOCK_IO", "MASTER.CNFG_EXIT",
        "MASTER.OS_ON_EXIT"}},
      {"_R160_TASK_61", {"CNFG_AI.AI_01_GAIN", "CNFG_AI.AI_01_OFFSET", "CNFG_AI.AI_02_GAIN", "CNFG_AI.AI_02_OFFSET",
                         "CNFG_AI.AI_03_GAIN"}},
      {"_R160_TASK_62",
       {"CNFG_AI.AI_03_OFFSET", "CNFG_AI.AI_04_GAIN", "CNFG_AI.AI_04_OFFSET", "CNFG_AI.AI_05_GAIN",
        "CNFG_AI.AI_05_OFFSET", "CNFG_AI.AI_06_GAIN", "CNFG_AI.AI_06_OFFSET", "CNFG_AI.AI_07_GAIN",
        "CNFG_AI.AI_07_OFFSET", "CNFG_AI.AI_08_GAIN", "CNFG_AI.AI_08_OFFSET"}},
      {"_R160_TASK_63",
       {"CNFG_AO.AO_01_GAIN", "CNFG_AO.AO_01_OFFSET", "CNFG_AO.AO_02_GAIN", "CNFG_AO.AO_02_OFFSET",
        "CNFG_AO.AO_03_GAIN", "CNFG_AO.AO_03_OFFSET", "CNFG_AO.AO_04_GAIN", "CNFG_AO.AO_04_OFFSET",
        "CNFG_AO.AO_05_GAIN", "CNFG_AO.AO_05_OFFSET", "CNFG_AO.AO_06_GAIN", "CNFG_AO.AO_06_OFFSET",
        "CNFG_AO.WIZFUN_AO_CH1", "CNFG_AO.WIZFUN_AO_CH2", "CNFG_AO.WIZFUN_AO_CH3", "CNFG_AO.WIZFUN_AO_CH4",
        "CNFG_AO.WIZFUN_AO_CH5", "CNFG_AO.WIZFUN_AO_CH6", "CNFG_AO.AO_FORCE_RATE", "CNFG_BI.BI01_FUN_STRG",
        "CNFG_BI.BI01_INVRT", "CNFG_BI.BI01_TAG", "CNFG_BI.BI01_USAGE", "VANTAT92_IO.PWRUP_OS",
        "VANTAT92_IO.IOLOCK_PWRUP", "VANTAT92_IO.CHASS_ALMS", "VANTAT92_IO.BRITENESS",
        "CNFG_BI.ENA_CNFG_NOT", "CNFG_BI.INV_NOT", "CNFG_BI.ENBL_RST", "CNFG_BI.INV_INH",
        "CNFG_BI.INVERTED", "CNFG_BI.INVRT_OR_SIM", "VANTAT92_IO.TIMEZONE", "VANTAT92_IO.USE_HALF",
        "VANTAT92_IO.ADD_HALF"}},
      // The board contact inputs, the clock and input 1's function.
      {"_R10_TASK_2", {"CNFG_BI.BI_02_VANTA", "CNFG_BI.BI_03_VANTA", "CNFG_BI.BI_04_VANTA", "CNFG_BI.BI_05_VANTA"}},
      {"_R10_TASK_3",
       {"CNFG_BI.BI_06_VANTA", "CNFG_BI.BI_07_VANTA", "CNFG_BI.BI_08_VANTA", "CNFG_BI.BI_09_VANTA",
        "CNFG_BI.BI_10_VANTA", "CNFG_BI.BI_11_VANTA", "CNFG_BI.BI_12_VANTA", "CNFG_BI.BI_13_VANTA",
        "CNFG_BI.BI_14_VANTA", "CNFG_BI.BI_15_VANTA", "CNFG_BI.BI_16_VANTA", "CNFG_BI.BI_17_VANTA"}},
      {"_R10_TASK_4",
       {"CNFG_BI.BI_18_VANTA", "CNFG_BI.BI_19_VANTA", "CNFG_BI.BI_20_VANTA", "VANTAT92_IO.SET_CLOCK",
        "VANTAT92_IO.SET_TIME", "VANTAT92_IO.RTC", "CNFG_BI.BI_01_VANTA", "CNFG_BI.BI01_ACTIV", "CNFG_BI.ESD_BI01"}},
      {"_R160_TASK_15", {"CNFG_BI.WIZFUN_BI_CH02", "CNFG_BI.WIZFUN_BI_CH03"}},
      {"_R160_TASK_16",
       {"CNFG_BI.WIZFUN_BI_CH04", "CNFG_BI.WIZFUN_BI_CH05", "CNFG_BI.WIZFUN_BI_CH06", "CNFG_BI.WIZFUN_BI_CH07",
        "CNFG_BI.WIZFUN_BI_CH08", "CNFG_BI.WIZFUN_BI_CH09"}},
      {"_R160_TASK_17",
       {"CNFG_BI.WIZFUN_BI_CH10", "CNFG_BI.WIZFUN_BI_CH11", "CNFG_BI.WIZFUN_BI_CH12", "CNFG_BI.WIZFUN_BI_CH13",
        "CNFG_BI.WIZFUN_BI_CH14"}},
      {"_R160_TASK_18",
       {"CNFG_BI.WIZFUN_BI_CH15", "CNFG_BI.WIZFUN_BI_CH16", "CNFG_BI.WIZFUN_BI_CH17", "CNFG_BI.WIZFUN_BI_CH18",
        "CNFG_BI.WIZFUN_BI_CH19", "CNFG_BI.WIZFUN_BI_CH20"}},
      {"_R160_TASK_19", {"CNFG_BI.BI_FUNCT", "CNFG_BI.BI01_FUNCTION", "CNFG_BI.BI01_USED"}},
      {"_R160_TASK_88", {"MASTER.IH_SAVE_PB"}},
      {"_R10_TASK_1", {"VANTAT92_IO.TSS_01", "VANTAT92_IO.TSS_02"}},
      {"_R20_TASK_12", {"VANTAT92_IO.CHASS_STATUS"}},
      {"_R160_TASK_118",
       {"MASTER.DISABL_SS", "MASTER.DLY_IN_SEC", "MASTER.SS_OVRD", "MASTER.SAVETUNES", "MASTER.EE_UPDATE",
        "MASTER.FULL_CNFG", "MASTER.ZKP_PN", "MASTER.ZKP_REV", "MASTER.IOLOCK_CMD", "MASTER.LOGOUT_TO_OPERATOR",
        "MASTER.OPERATOR_PASSWORD", "MASTER.PART_NUMBER", "MASTER.QT_PN", "MASTER.REV"}},
      {"_R40_TASK_15",
       {"MASTER.EE_BUSY_OS", "MASTER.EE_BUSY", "MASTER.I_TO_AN", "MASTER.IDLE_10S_AVG", "MASTER.IDLE_TIME_AVG"}},
      {"_R80_TASK_1",
       {"RESET.DEBUG_RST", "RESET.RESET_DI", "RESET.RMT_LCL_RS", "VANTAT92_IO.INIT_BLINK", "VANTAT92_IO.KEYPAD_T92",
        "VANTAT92_IO.GUI_REBOOT",
        "RESET.RST_KEYPAD", "RESET.RST_M1", "RESET.RST_OPC",
        "RESET.RST_DEMO", "RESET.PWR_UP_DLY", "RESET.PWR_UP_RST", "RESET.RST_OR", "RESET.RST", "RESET.PWR_UP_N",
        "RESET.RESET", "RESET.AUTO_RESET", "RESET.RST_NOT", "RESET.RST_TRP_CI", "RESET.TRP_HDR_DY", "RESET.RUN_TRIP",
        "RESET.TRIP_HDR", "RESET.TS_RESET", "CALMODE.UNIT_OFF", "X_RESET.N_BLINK2"}},
  };
  EXPECT_EQ(listed, expected);
  // No read of a pin written later in the same task function (the gaps in
  // the numbering are other sheets' task functions).
  for (const std::string& w : b.bench().report().warnings)
    if (w.find("missing") == std::string::npos) ADD_FAILURE() << w;
}

}  // namespace
