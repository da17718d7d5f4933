// Control messages on the bench: every text byte for byte with its message
// number, the priority of the chains, the ratio-mode and steam-map texts, the
// ratio-limiter code, the transfer-inhibit latch and the timers.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/application/display/display.h"

namespace {

// Steps of the 10 ms group are driven alone with run_passes(R10), while frame() moves the whole
// bench on by one 160 ms frame. Where a test changes the input of a fast step, it runs a fast pass
// first, so that the slower message step finds the new result in the frame that follows.
constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

struct Case {
  // The number is checked as well as the text because two numbers can share a text: 0 and 19 both
  // read "Ready to Start", and only the number tells which one was chosen.
  int number;
  const char* text;
  std::vector<const char*> on;  // stubs set to 1 (nothing else)
};

// Fresh bench, the stubs of `on` set, three 160 ms frames so that values
// passing through the faster groups and back have arrived.
void run_case(Disp1Bench& b, const std::vector<const char*>& on) {
  // All stubs are set before the first frame, so no pass sees half a combination. Message 3 needs
  // five words; without the ratio enable the other four give message 4.
  for (const char* pin : on) b.set(pin, 1);
  for (int k = 0; k < 3; ++k) b.frame();
}

// Rows 3, 4, 34 and 35 build on this word. Alone it gives 35, with kDyn 34, with kXfer and kMap
// added 4, and with the ratio enable on top 3. Row 3 therefore also holds every stub of row 34,
// and the lower number has to win.
constexpr const char* kSel1 = "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME";
constexpr const char* kDyn = "SPD_DYN.SW_DYN.B_SW";
constexpr const char* kXfer = "IFACE_OUT_RATIO.TRANSFERING.B_NAME";
// Beside kOnRatio this word selects message 29, whose text is the ratio-limiter control text;
// beside kXfer it belongs to the two transfer messages, 3 and 4.
constexpr const char* kMap = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
// This word also changes which input drives the HP limiter message, as the Prompts test at the end
// shows.
constexpr const char* kOnRatio = "IFACE_OUT_RATIO.ON_RATIO.B_NAME";
constexpr const char* k1Vlv = "IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME";
constexpr const char* kStarted = "IFACE_OUT_START.STARTED.B_NAME";

// The control message: each condition alone (driven through its inputs where
// the sheet computes it) gives its number and its text, byte for byte.
const Case kControl[] = {
    {0, "Ready to Start", {}},
    {1, "Shutdown", {"SHUTDOWNS.ANY_SD.B_NAME"}},
    {2, "Controlled Shutdown", {"SPDC.Z01_STEP.SFC_STEP"}},
    {3, "Transferring to Ratio Limiter Control", {"IFACE_OUT_RATIO.RATIO_EN.B_NAME", kSel1, kDyn, kXfer, kMap}},
    {4, "Transferring to Speed Only Controll", {kSel1, kDyn, kXfer, kMap}},
    {5, "LP Limiter Ramping",
     {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME",
      "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME"}},
    {6, "Max Actuator", {"IFACE_OUT_VLV.HP_LSS_HI_LIM_I.B_NAME"}},
    {7, "HP Valve Limiter and LP Valve Limiter",
     {kOnRatio, "IFACE_OUT_RATIO.HP_LMTR_CTRL.B_NAME", "IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME"}},
    {8, "HP Valve Limiter", {"IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"}},
    {9, "Acceleration Limiter", {"IFACE_OUT_VLV.ACT_LSS_SEL_5.B_NAME"}},
    {10, "Manual Demand", {"IFACE_OUT_VLV.HP_LSS_SEL_3.B_NAME"}},
    {11, "Remote Auxiliary", {"IFACE_OUT_AUX.RMT_AUX_IN_CONTROL.B_NAME"}},
    {12, "Auxiliary Control", {"IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME"}},
    {13, "Remote Inlet", {k1Vlv, "IFACE_OUT_INL.RMT_INL_IN_CONTROL.B_NAME"}},
    {14, "Inlet in Control", {k1Vlv, "IFACE_OUT_VLV.ACT_LSS_SEL_3.B_NAME"}},
    {15, "Remote Exhaust", {k1Vlv, "IFACE_OUT_EXH.RMT_EXH_IN_CONTROL.B_NAME"}},
    {16, "Exhaust in Control", {k1Vlv, "IFACE_OUT_VLV.ACT_LSS_SEL_4.B_NAME"}},
    {17, "Configuration Error", {"CNFG_LATCH.ANY.LATCH_AE"}},
    {18, "Start Perm Not Met", {"IFACE_OUT_START.STRT_INH.B_NAME"}},
    {19, "Ready to Start", {"SPDC.A00_STEP.SFC_STEP"}},
    {20, "Manual Start", {"START.MAN_START.B_NAME", kStarted}},
    {21, "Auto Start", {"START.AUTO_START.AND", kStarted}},
    {22, "Semi Auto Start", {"START.SEMI_AUTO.AND", kStarted}},
    {23, "Idle / Rated Start", {"CNFG_CHECK.IDLE_RTD.B_NAME", "IDLE_RTD.IDL_OR_RTD.OR"}},
    {24, "Auto Start Sequence", {"RMT_ENBL.ENBL_AUTO.AND", "CNFG_CHECK.AUTO_SEQX.AND"}},
    {25, "Synchronizing", {"SYNC_SEL.SYNC_CTRL.AND"}},
    {26, "Load Share / Speed", {"LOAD_SHARE.LS_CTRL.AND"}},
    {27, "Frequency / Speed", {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"}},
    {28, "Full Decoupled - Speed/Extraction", {"EXT_DMD_ACTIVE.FULL_DECUP_ON_MSG.AND"}},
    {29, "No Ratio Limit Control", {kOnRatio, kMap}},
    {30, "Remote Cascade/Speed", {"SPDC.B03_STEP.SFC_STEP"}},
    {31, "Cascade / Speed", {"SPDC.B02_STEP.SFC_STEP"}},
    {32, "Remote Speed", {"IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME"}},
    {33, "Remote / KW", {"IFACE_OUT_SPEED.RMT_KW_ACTIVE.B_NAME"}},
    {34, "Speed / On-Line", {kSel1, kDyn}},
    {35, "Speed / Off-Line", {kSel1}},
};

// Each row gets its own bench, since the sheet holds a latch and timers whose state would
// otherwise carry over from one condition to the next.
TEST(ControlMessage, EachConditionAloneGivesItsNumberAndText) {
  for (const Case& c : kControl) {
    SCOPED_TRACE(c.number);
    Disp1Bench b;
    run_case(b, c.on);
    EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), c.number);
    EXPECT_EQ(b.text("CONT_MESS.CNTRL_MESS.B_TO_STR"), c.text);
    // The copies for the display, the Modbus map and the code conversion.
    EXPECT_EQ(b.text("CONT_MESS.CONT_PARA.S_NAME"), c.text);
    // The copies run after CNTRL_MESS in the same 160 ms task, so they show the number chosen in
    // that very pass. If they ran before it, they would be one frame behind.
    EXPECT_EQ(b.get("CONT_MESS.CONT_PARA_INT.I_NAME"), c.number);
    EXPECT_EQ(b.get("CONT_MESS.CNTRL_PARAMTR.OUT_1"), c.number);
  }
}

// Every stub of the table is on at once, so the order of the chain alone decides the result.
TEST(ControlMessage, ShutdownWinsOverEveryOtherCondition) {
  Disp1Bench b;
  std::vector<const char*> all;
  // Words shared by several rows, such as kSel1, are appended more than once. That does no harm,
  // because setting a stub to 1 again changes nothing.
  for (const Case& c : kControl) all.insert(all.end(), c.on.begin(), c.on.end());
  run_case(b, all);
  EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 1);
  EXPECT_EQ(b.text("CONT_MESS.CNTRL_MESS.B_TO_STR"), "Shutdown");
  // Without the shutdown the next condition in line wins.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.frame();
  // The stub of message 2 is still 1 from the merged list, so taking away the shutdown word is
  // enough to bring it forward.
  EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 2);
}

// The word is written through its address as a full 32-bit integer, which gives the step a raw
// value other than 0 and 1. The condition must hold for the value 1 and for none of these.
TEST(ControlMessage, OnlyAWordOfExactlyOneSelects) {
  Disp1Bench b;
  // Each value catches a different shortcut: 2 is nonzero, -1 has every bit set, and 65537 is
  // 0x10001, so its low 16 bits alone would read as 1.
  for (std::int32_t word : {2, -1, 65537}) {
    SCOPED_TRACE(word);
    *static_cast<std::int32_t*>(b.bench().address("SHUTDOWNS.ANY_SD.B_NAME")) = word;
    b.frame();
    EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 0);
    EXPECT_EQ(b.text("CONT_MESS.CNTRL_MESS.B_TO_STR"), "Ready to Start");
  }
}

// Reads the raw slot of 40 bytes instead of the text, because bytes behind the end of the text do
// not show in a plain text comparison.
TEST(ControlMessage, TextSlotsAreZeroFilledAfterTheText) {
  Disp1Bench b;
  b.frame();
  std::string slot = b.slot("CONT_MESS.CNTRL_MESS.B_TO_STR");
  // "Ready to Start" has 14 characters, so 26 zero bytes must follow. The comparison of two
  // std::string values covers the zeros too.
  EXPECT_EQ(slot, std::string("Ready to Start") + std::string(40 - 14, '\0'));
  // A longer text replaced by a shorter one leaves no trace of it.
  b.set("SPDC.Z01_STEP.SFC_STEP", 1);
  // "Controlled Shutdown" has 19 characters and fills bytes 0 to 18. "Shutdown" then covers only
  // bytes 0 to 7, so bytes 8 to 18 must be cleared when it is written.
  b.frame();
  b.set("SPDC.Z01_STEP.SFC_STEP", 0);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.frame();
  slot = b.slot("CONT_MESS.CNTRL_MESS.B_TO_STR");
  EXPECT_EQ(slot, std::string("Shutdown") + std::string(40 - 8, '\0'));
}

// The number stays 6 throughout and only the text changes. The text is chosen in the 10 ms group
// and picked up by the control message in the next frame, so each case checks both places in that
// order.
TEST(ControlMessage, MaxSProtectionTextFollowsTheFastGroup) {
  Disp1Bench b;
  b.set("IFACE_OUT_VLV.HP_LSS_HI_LIM_I.B_NAME", 1);
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  const struct {
    float rate;
    // The equality flag and the text are separate results: at 50 the flag is 0 and the text is
    // still the protection text, while at 100 the flag is 0 and the text is "Max Actuator".
    bool equal;
    const char* text;
  } cases[] = {{99.9f, true, "Max S Protection"}, {50, false, "Max S Protection"}, {100, false, "Max Actuator"}};
  // The three cases run in this order on one bench, with no reset between them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    b.set("HP_DRIVER.MAX_HP_RATE_LIM.RATE_LIMIT", c.rate);
    // One fast pass brings the new rate limit through the comparison and the text switch before
    // any 160 ms step reads them.
    b.run_passes(R10);
    EXPECT_EQ(b.get("CONT_MESS.MAX_S_LIM_ON.A_EQUAL"), c.equal);
    EXPECT_EQ(b.text("CONT_MESS.MAX_ACT.S_SW"), c.text);
    b.frame();
    EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 6);
    EXPECT_EQ(b.text("CONT_MESS.CNTRL_MESS.B_TO_STR"), c.text);
  }
}

// With the first stub alone, message 28 ends in "Speed/Extraction", as the table above shows. The
// second stub changes only the text and leaves the number at 28.
TEST(ControlMessage, FullDecoupledTextNamesTheExhaustVariant) {
  Disp1Bench b;
  run_case(b, {"EXT_DMD_ACTIVE.FULL_DECUP_ON_MSG.AND", "IFACE_IN_VLV.F_DCLP_EXH.AND"});
  EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 28);
  EXPECT_EQ(b.text("CONT_MESS.CNTRL_MESS.B_TO_STR"), "Full Decoupled - Speed/Exhaust");
}

// Ratio-mode texts: (mode, stubs) -> the mode text block's number and text.
struct ModeCase {
  // Name of the text block without its sheet prefix; the test adds "CONT_MESS_XT." in front and
  // the pin name behind.
  const char* block;
  int mode;
  std::vector<const char*> on;
  // The numbering starts again in each block: 0 is the inactive text, 1 to 3 are the texts with a
  // remote setpoint and 4 is the text with both controllers in control.
  int number;
  const char* text;
};

constexpr const char* kSpdPid = "IN_CNTL_PID.SPD_PID_CTRL.B_NAME";
constexpr const char* kExtPid = "IN_CNTL_PID.EXT_PID_CTRL.B_NAME";
constexpr const char* kInlPid = "IN_CNTL_PID.INL_PID_CTRL.B_NAME";
constexpr const char* kExhPid = "IN_CNTL_PID.EXH_PID_CTRL.B_NAME";
// A 1 here means that no map limit is acting. Text 4 needs it beside the two controllers, while
// texts 1 to 3 appear without it. The last row leaves it out with both controllers in control and
// gets the inactive text.
constexpr const char* kNoMap = "RATIO_LIM.NOT_MAP_LIMITD.NOT";
constexpr const char* kRSpd = "IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME";
// Remote KW counts as remote speed in the mode 0 text: this word alone gives "Remote Speed /
// Extraction".
constexpr const char* kRKw = "IFACE_OUT_SPEED.RMT_KW_ACTIVE.B_NAME";
// In the _CASC blocks this word takes the place that remote speed has in the plain blocks.
constexpr const char* kRCasc = "IFACE_OUT_CASC.RMT_CAS_EN.B_NAME";
constexpr const char* kRExt = "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME";
constexpr const char* kRInl = "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME";
constexpr const char* kRExh = "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME";

// The rows go through each block from number 0 to 4. The remote rows of a block run from both
// remote, through one, to the other, so each pair of flags is tried in all its combinations.
const ModeCase kModeTexts[] = {
    {"MODE_0_MSG", 0, {}, 0, "Mode 0 Inactive"},
    {"MODE_0_MSG", 0, {kRSpd, kRExt}, 1, "Remote Speed / Remote Extraction"},
    {"MODE_0_MSG", 0, {kRKw}, 2, "Remote Speed / Extraction"},
    {"MODE_0_MSG", 0, {kRExt}, 3, "Speed / Remote Extraction"},
    {"MODE_0_MSG", 0, {kSpdPid, kExtPid, kNoMap}, 4, "Speed / Extraction"},
    {"MODE_0_MSG_CASC", 0, {}, 0, "Mode 0 Inactive"},
    {"MODE_0_MSG_CASC", 0, {kRCasc, kRExt}, 1, "Remote Cascade / Remote Extraction"},
    {"MODE_0_MSG_CASC", 0, {kRCasc}, 2, "Remote Cascade / Extraction"},
    {"MODE_0_MSG_CASC", 0, {kRExt}, 3, "Cascade / Remote Extraction"},
    {"MODE_0_MSG_CASC", 0, {kSpdPid, kExtPid, kNoMap}, 4, "Cascade / Extraction"},
    {"MODE_1_MSG", 1, {}, 0, "Mode 1 Inactive"},
    {"MODE_1_MSG", 1, {kRSpd, kRInl}, 1, "Remote Speed / Remote Inlet"},
    {"MODE_1_MSG", 1, {kRSpd}, 2, "Remote Speed / Inlet"},
    {"MODE_1_MSG", 1, {kRInl}, 3, "Speed /Remote Inlet"},
    {"MODE_1_MSG", 1, {kSpdPid, kInlPid, kNoMap}, 4, "Speed / Inlet"},
    {"MODE_1_MSG_CASC", 1, {}, 0, "Mode 1 Inactive"},
    {"MODE_1_MSG_CASC", 1, {kRCasc, kRInl}, 1, "Remote Cascade / Remote Inlet"},
    {"MODE_1_MSG_CASC", 1, {kRCasc}, 2, "Remote Cascade / Inlet"},
    {"MODE_1_MSG_CASC", 1, {kRInl}, 3, "Cascade /Remote Inlet"},
    {"MODE_1_MSG_CASC", 1, {kSpdPid, kInlPid, kNoMap}, 4, "Cascade / Inlet"},
    {"MODE_2_MSG", 2, {}, 0, "Mode 2 Inactive"},
    {"MODE_2_MSG", 2, {kRExt, kRInl}, 1, "Remote Extraction / Remote Inlet"},
    {"MODE_2_MSG", 2, {kRInl}, 2, "Extraction / Remote Inlet"},
    {"MODE_2_MSG", 2, {kRExt}, 3, "Remote Extraction / Inlet"},
    {"MODE_2_MSG", 2, {kExtPid, kInlPid, kNoMap}, 4, "Extraction / Inlet"},
    {"MODE_3_MSG", 3, {}, 0, "Mode 3 Inactive"},
    {"MODE_3_MSG", 3, {kRSpd, kRExh}, 1, "Remote Speed / Remote Exhaust"},
    {"MODE_3_MSG", 3, {kRSpd}, 2, "Remote Speed / Exhaust"},
    {"MODE_3_MSG", 3, {kRExh}, 3, "Speed / Remote Exhaust"},
    {"MODE_3_MSG", 3, {kSpdPid, kExhPid, kNoMap}, 4, "Speed / Exhaust"},
    {"MODE_3_MSG_CASC", 3, {}, 0, "Mode 3 Inactive"},
    {"MODE_3_MSG_CASC", 3, {kRCasc, kRExh}, 1, "Remote Cascade / Remote Exhaust"},
    {"MODE_3_MSG_CASC", 3, {kRCasc}, 2, "Remote Cascade / Exhaust"},
    {"MODE_3_MSG_CASC", 3, {kRExh}, 3, "Cascade / Remote Exhaust\""},
    {"MODE_3_MSG_CASC", 3, {kSpdPid, kExhPid, kNoMap}, 4, "Cascade / Exhaust\""},
    {"MODE_4_MSG", 4, {}, 0, "Mode 4 Inactive"},
    {"MODE_4_MSG", 4, {kRExt, kRExh}, 1, "Remote Extraction / Remote Exhaust"},
    {"MODE_4_MSG", 4, {kRExh}, 2, "Extraction / Remote Exhaust"},
    {"MODE_4_MSG", 4, {kRExt}, 3, "Remote Extraction / Exhaust"},
    {"MODE_4_MSG", 4, {kExtPid, kExhPid, kNoMap}, 4, "Extraction / Exhaust"},
    {"MODE_5_6_MSG", 5, {}, 0, "Mode 5 and 6 Inactive"},
    {"MODE_5_6_MSG", 5, {kRInl, kRExh}, 1, "Remote Inlet / Remote Exhaust"},
    {"MODE_5_6_MSG", 5, {kRInl}, 2, "Inlet / Remote Exhaust"},
    {"MODE_5_6_MSG", 5, {kRExh}, 3, "Remote Inlet / Exhaust"},
    {"MODE_5_6_MSG", 5, {kInlPid, kExhPid, kNoMap}, 4, "Inlet / Exhaust"},
    // Mode 6 is never compared: its controllers in control leave the text inactive.
    {"MODE_5_6_MSG", 6, {kInlPid, kExhPid, kNoMap}, 0, "Mode 5 and 6 Inactive"},
    // A map limit acting ends every mode's own text.
    {"MODE_0_MSG", 0, {kSpdPid, kExtPid}, 0, "Mode 0 Inactive"},
};

TEST(RatioModeTexts, EveryTextByteForByte) {
  for (const ModeCase& c : kModeTexts) {
    SCOPED_TRACE(c.block);
    SCOPED_TRACE(c.text);
    Disp1Bench b;
    // The mode is set before run_case, so all three frames run with the mode and the stubs
    // together.
    b.set("IFACE_OUT_RATIO.MODE.I_NAME", c.mode);
    run_case(b, c.on);
    std::string block = "CONT_MESS_XT.";
    block += c.block;
    EXPECT_EQ(b.get(block + ".MSG_SEL"), c.number);
    // The whole slot: the text, then zero bytes.
    std::string want = c.text;
    // Padding with zeros to TEXT_LEN makes the expected string as long as the slot, so leftover
    // bytes behind the text fail the comparison.
    want.resize(TEXT_LEN, '\0');
    EXPECT_EQ(b.slot(block + ".B_TO_STR"), want);
  }
}

// The ratio-limiter control text and its code for the Modbus map.
struct RatioCase {
  // Also enters the code: in the two-parameter texts it is multiplied by 4.
  int mode;
  std::vector<const char*> on;
  // Numbers 1 to 6 are the two-parameter texts and 7 to 14 the one-parameter texts; 6 is the last
  // number whose code still depends on the mode.
  int number;
  const char* text;
  float code;
};

// Worked codes: mode 3 with text 4 gives 4 x 3 + 4 = 16, and mode 5 with text 6 gives 4 x 5 + 6 =
// 26. Text 7 gives 22 + 7 = 29 although its mode is 2, where the other rule would give 15.
const RatioCase kRatio[] = {
    {0, {}, 0, "No Ratio Limit Control", 0},
    // Cascade enabled, mode 0, both in control, only remote extraction active.
    {0, {"IFACE_OUT_CASC.ENABLED.B_NAME", kSpdPid, kExtPid, kNoMap, kRExt}, 1, "Cascade / Remote Extraction", 1},
    {0, {kSpdPid, kExtPid, kNoMap, kRExt}, 1, "Speed / Remote Extraction", 1},
    {1, {"IFACE_OUT_CASC.ENABLED.B_NAME", kSpdPid, kInlPid, kNoMap}, 2, "Cascade / Inlet", 6},
    {2, {kExtPid, kInlPid, kNoMap}, 3, "Extraction / Inlet", 11},
    {3, {"IFACE_OUT_CASC.ENABLED.B_NAME", kSpdPid, kExhPid, kNoMap}, 4, "Cascade / Exhaust\"", 16},
    {4, {kExtPid, kExhPid, kNoMap}, 5, "Extraction / Exhaust", 21},
    {5, {kInlPid, kExhPid, kNoMap}, 6, "Inlet / Exhaust", 26},
    // One-parameter texts: 22 + n whatever the mode.
    {2, {kRSpd}, 7, "Remote Speed Only", 29},
    {2, {"IN_CNTL_PID.SPD_PRIO.AND"}, 8, "Speed Only", 30},
    {0, {kRExt}, 9, "Remote Extraction Only", 31},
    {0, {"IN_CNTL_PID.EXT_PRIO.AND"}, 10, "Extraction Only", 32},
    {0, {kRInl}, 11, "Remote Inlet Only", 33},
    {0, {"IN_CNTL_PID.INL_PRIO.AND"}, 12, "Inlet Only", 34},
    {0, {kRExh}, 13, "Remote Exhaust Only", 35},
    {0, {"IN_CNTL_PID.EXH_PRIO.AND"}, 14, "Exhaust Only", 36},
    // Below the one-parameter texts the code is 4 x mode + n, even with no text.
    {7, {}, 0, "No Ratio Limit Control", 28},
};

TEST(RatioLimitControl, TextNumberAndModbusCode) {
  for (const RatioCase& c : kRatio) {
    SCOPED_TRACE(c.text);
    Disp1Bench b;
    b.set("IFACE_OUT_RATIO.MODE.I_NAME", c.mode);
    run_case(b, c.on);
    EXPECT_EQ(b.get("CONT_MESS_XT.RATIO_LIM_CONTROL.MSG_SEL"), c.number);
    EXPECT_EQ(b.text("CONT_MESS_XT.RATIO_LIM_CONTROL.B_TO_STR"), c.text);
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("CONT_MESS_XT.RATLIM_VAL.OUT_1")), c.code);
    // The comparison has three outputs, and exactly one must be on for any number. Text 6 meets
    // the limit exactly and still takes the code with the mode in it, 26 and not 28.
    EXPECT_EQ(b.get("CONT_MESS_XT.LMT_ONE_PARAM.GT") + b.get("CONT_MESS_XT.LMT_ONE_PARAM.EQ") +
                  b.get("CONT_MESS_XT.LMT_ONE_PARAM.LT"),
              1);
  }
}

// Message 29 has no fixed text of its own. It shows whatever RATIO_LIM_CONTROL chose, so the
// table's "No Ratio Limit Control" is just the case with no controller in control.
TEST(RatioLimitControl, ControlMessageShowsTheRatioTextOnTheMap) {
  Disp1Bench b;
  b.set("IFACE_OUT_RATIO.MODE.I_NAME", 3);
  run_case(b, {"IFACE_OUT_CASC.ENABLED.B_NAME", kSpdPid, kExhPid, kNoMap, kOnRatio, kMap});
  EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 29);
  EXPECT_EQ(b.text("CONT_MESS.CNTRL_MESS.B_TO_STR"), "Cascade / Exhaust\"");
  // A ratio transfer in progress (10 ms) takes the ratio text away.
  b.set("RATIO_XFER.TRANSFERING.AND", 1);
  // The fast pass must come before the frame, because the transfer state reaches the control
  // message through the 10 ms group. No other condition is set on this bench, so the number falls
  // back to 0.
  b.run_passes(R10);
  b.frame();
  EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 0);
}

// The mode is 2 to the power 30, which matches no mode text, so the text number adds 0 and the
// code is the wrapped offset alone.
TEST(RatioLimitControl, CodeArithmeticWrapsAt32Bits) {
  Disp1Bench b;
  b.set("IFACE_OUT_RATIO.MODE.I_NAME", 0x40000000);
  b.frame();
  // 4 x 2^30 wraps to 0.
  EXPECT_EQ(b.get("CONT_MESS_XT.MESSAGE_OFFSET.I_MULTIPLY"), 0);
  EXPECT_EQ(b.get("CONT_MESS_XT.RATLIM_VAL.OUT_1"), 0);
}

// The steam-map limit text: LP limiter, the pairs, then single limits.
struct LimitCase {
  // Expected number, which is also the priority: when several conditions hold, the lowest wins.
  int number;
  const char* text;
  // Holds only the middle part of each pin name; the test puts "IFACE_OUT_RATIO." in front and
  // ".B_NAME" behind. The order within a row has no meaning.
  std::vector<const char*> limits;  // IFACE_OUT_RATIO flags
};

// Row 1 also holds the flags of pair 2 and of the single limits 22 and 23, yet the LP limiter
// wins. In the same way row 2 satisfies 22 and 23 but must report the pair, so moving a single
// limit ahead of the pairs would hide them.
const LimitCase kLimits[] = {
    {0, "Not Limited", {}},
    {1, "LP Limiter -", {"LP_LMTR_CTRL", "MAX_HP_LMT", "MIN_LP_LMT"}},
    {2, "Map Limit - Min LP & Max HP -", {"MAX_HP_LMT", "MIN_LP_LMT"}},
    {3, "Map Limit - Min LP & Min P -", {"MIN_P_LMT", "MIN_LP_LMT"}},
    {4, "Map Limit - Min LP & Min HP -", {"MIN_LP_LMT", "MIN_HP_LMT"}},
    {5, "Map Limit - Min LP & Max P -", {"MAX_P_LMT", "MIN_LP_LMT"}},
    {6, "Map Limit - Max P & Max HP -", {"MAX_P_LMT", "MAX_HP_LMT"}},
    {7, "Map Limit - Max P & Max S -", {"MAX_P_LMT", "MAX_S_LMT"}},
    {8, "Map Limit - Max P & Max LP -", {"MAX_P_LMT", "MAX_LP_LMT"}},
    {9, "Map Limit - Max HP & Max S -", {"MAX_HP_LMT", "MAX_S_LMT"}},
    {10, "Map Limit - Max HP & Max LP -", {"MAX_LP_LMT", "MAX_HP_LMT"}},
    {11, "Map Limit - Max LP & Max S -", {"MAX_LP_LMT", "MAX_S_LMT"}},
    {12, "Map Limit - Max LP & Min P -", {"MAX_LP_LMT", "MIN_P_LMT"}},
    {13, "Map Limit - Max LP & Min HP -", {"MAX_LP_LMT", "MIN_HP_LMT"}},
    {14, "Map Limit - Min HP & Min P -", {"MIN_P_LMT", "MIN_HP_LMT"}},
    {15, "Map Limit - Min P & Max S -", {"MIN_P_LMT", "MAX_S_LMT"}},
    {16, "Map Limit - Min Flow & Min P -", {"MIN_FLW_LMT", "MIN_P_LMT"}},
    {17, "Map Limit - Min Flow & Min LP -", {"MIN_FLW_LMT", "MIN_LP_LMT"}},
    {18, "Map Limit - Max P -", {"MAX_P_LMT"}},
    {19, "Map Limit - Min P -", {"MIN_P_LMT"}},
    {20, "Map Limit - Max S -", {"MAX_S_LMT"}},
    {21, "Map Limit - Max LP -", {"MAX_LP_LMT"}},
    {22, "Map Limit - Min LP -", {"MIN_LP_LMT"}},
    {23, "Map Limit - Max HP -", {"MAX_HP_LMT"}},
    {24, "Map Limit - Min HP -", {"MIN_HP_LMT"}},
    {25, "Map Limit - Min Flow -", {"MIN_FLW_LMT"}},
};

TEST(LimitMessage, PairsBeforeSingleLimitsAndTheLpLimiterFirst) {
  for (const LimitCase& c : kLimits) {
    SCOPED_TRACE(c.text);
    Disp1Bench b;
    std::vector<std::string> names;
    for (const char* l : c.limits) names.push_back(std::string("IFACE_OUT_RATIO.") + l + ".B_NAME");
    for (const std::string& n : names) b.set(n, 1);
    // A single frame is enough, because the limit flags are read directly by steps of the 160 ms
    // task that also picks the text.
    b.frame();
    EXPECT_EQ(b.get("CONT_MESS_XT.LIMIT_MESSAGE.MSG_SEL"), c.number);
    EXPECT_EQ(b.text("CONT_MESS_XT.LIMIT_MESSAGE.B_TO_STR"), c.text);
    EXPECT_EQ(b.get("CONT_MESS_XT.MAP_LMT_INT.I_NAME"), c.number);
    EXPECT_EQ(b.get("CONT_MESS_XT.MAP_LIMIT_MESSAGE.OUT_1"), c.number);
  }
}

// Runs the whole cycle once for each reset on a fresh bench: ramp message possible, latch set by
// the pulse, message gone, latch cleared. A reset that has no effect therefore cannot hide behind
// another one.
TEST(TransferInhibit, LostSpeedPulseHidesTheRampMessageUntilReset) {
  const char* resets[] = {"SHUTDOWNS.ANY_SD.B_NAME", "RATIO_XFER.RATIO_EN.B_ACTION", "CONT_MESS.RST.IN_4",
                          "RATIO_ENBL.P_ENABLED.OR"};
  for (const char* reset : resets) {
    SCOPED_TRACE(reset);
    Disp1Bench b;
    // The permissive must be 1 from the start. Its loss is one of the resets, so at 0 the latch
    // could not hold.
    b.set("RATIO_ENBL.P_ENABLED.OR", 1);
    run_case(b, {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME",
                 "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME"});
    // Stops here if the ramp message is not ready beforehand; otherwise the 0 expected after the
    // pulse would prove nothing.
    ASSERT_EQ(b.get("CONT_MESS.PREP_XFER_AND.AND"), 1);
    // A lost-speed pulse sets the latch; it holds after the pulse.
    b.set("RATIO_ENBL.LOST_SPD_DLY.DELAY", 1);
    b.run_passes(R10);
    b.set("RATIO_ENBL.LOST_SPD_DLY.DELAY", 0);
    // Four frames are 640 ms or 64 fast passes, longer than the 33 passes of the one-shot started
    // by the same input. A 1 read afterwards comes from the latch and not from a pulse still
    // running.
    for (int k = 0; k < 4; ++k) b.frame();
    EXPECT_EQ(b.get("CONT_MESS.INH_XFER_MSG.LATCH_R"), 1);
    EXPECT_EQ(b.get("CONT_MESS.PREP_XFER_AND.AND"), 0);
    // The three stubs of message 5 are still on; only the latch keeps the message away.
    EXPECT_EQ(b.get("CONT_MESS.CNTRL_MESS.MSG_SEL"), 0);
    // The reset clears it (the loss of the permissive by falling to 0).
    b.set(reset, std::string(reset) == "RATIO_ENBL.P_ENABLED.OR" ? 0 : 1);
    b.frame();
    EXPECT_EQ(b.get("CONT_MESS.INH_XFER_MSG.LATCH_R"), 0);
  }
}

// At 10 ms a pass, 33 passes are 330 ms. That is longer than two 160 ms periods, so steps in the
// slow group can see an event that lasts a single fast pass.
TEST(Timers, LostSpeedPulseLasts33FastPasses) {
  Disp1Bench b;
  // One pass with the input at 0 comes first, so that the change to 1 is a rising edge for the
  // one-shot.
  b.run_passes(R10);
  b.set("RATIO_ENBL.LOST_SPD_DLY.DELAY", 1);
  int high = 0;
  // The input stays at 1 for all 60 passes. A count of 33 shows that the output neither follows
  // the input nor starts again while it is held.
  for (int k = 0; k < 60; ++k) {
    b.run_passes(R10);
    high += static_cast<int>(b.get("CONT_MESS.SPD_LOST_ON_MAP_OS.ONE_SHOT"));
  }
  EXPECT_EQ(high, 33);
  EXPECT_EQ(b.get("CONT_MESS.SPD_LOST_ON_MAP_OS.R_TIME"), 0);
}

// The delay is 0.5 s and a pass takes 0.16 s. Counting from 0 in the first pass, the fourth stands
// at 0.48 s and the fifth at 0.64 s, so the fifth is the first to reach the setting.
TEST(Timers, SpeedInControlDelayFollowsOnTheFifthPass) {
  Disp1Bench b;
  b.frame();
  // Rising and falling have separate time settings, both 0.5 s, so the same pass count is expected
  // in both directions. The falling case needs the output left at 1 by the rising one.
  for (double level : {1.0, 0.0}) {
    SCOPED_TRACE(level);
    b.set("SPD_MESS.TYPE_SW.B_SW", level);
    for (int k = 1; k <= 4; ++k) {
      b.frame();
      // Until the delay is over the output keeps its former state, which is the opposite of the
      // new level.
      EXPECT_EQ(b.get("CONT_MESS.DELAY.DELAY"), 1 - level) << k;
    }
    b.frame();
    EXPECT_EQ(b.get("CONT_MESS.DELAY.DELAY"), level);
  }
}

// Off ratio the valve selection drives the message; on ratio that selection is ignored and the
// ratio limiter's own flag counts. In the last case the A00 step suppresses a message that would
// otherwise be on.
TEST(Prompts, HpLimiterMessageComesFromTheRatioLimiterOnlyOnRatio) {
  const struct {
    std::vector<const char*> on;
    int hp_msg;
  } cases[] = {
      {{"IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"}, 1},
      {{kOnRatio, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"}, 0},
      {{kOnRatio, "IFACE_OUT_RATIO.HP_LMTR_CTRL.B_NAME"}, 1},
      {{"IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", "SPDC.A00_STEP.SFC_STEP"}, 0},
  };
  for (const auto& c : cases) {
    Disp1Bench b;
    run_case(b, c.on);
    EXPECT_EQ(b.get("CONT_MESS.HP_VLV_LIM_MESS.AND"), c.hp_msg);
  }
}

}  // namespace
