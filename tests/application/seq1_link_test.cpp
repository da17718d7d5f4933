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

#include "tests/application/seq1_bench.h"
#include "tests/application/link_checks.h"

namespace {

// Checks how the sheets are joined by the linker, not what their blocks compute. The first test
// compares the stubs left by a link of the bench's sheets alone, and the second links the whole
// application and looks for pins that are still stubs. The third goes back to the bench and
// compares the linker's listing of each task function with a fixed table. No test here runs a
// pass, so a failure points at the declarations, the link or the tables below.
TEST(Seq1Link, StubsLeftBySheetsNotBuiltYet) {
  Seq1Bench b;
  // Stubs read by these sheets' blocks (the runtime's own readers aside, and
  // the analog-input blocks and channels of CNFG_AI, whose stubs their own
  // tests list); the other user-block instances here are CNFG_AO's channels.
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  // Each prefix ends in a dot and is matched at the start of the reader's name only. That keeps
  // RESET. from taking in readers on X_RESET, and MASTER. from taking in those on _MASTER.
  std::vector<std::string> sheets = {"_MASTER.", "CALMODE.", "CNFG_AO.", "CNFG_BI.",
                                     "MASTER.",  "RESET.",   "VANTAT92_IO.", "X_RESET."};
  // The blocks inside an analog-output channel are named under the category of that user-block
  // instance and not under CNFG_AO, so the six categories are looked up and added as further
  // prefixes. The at() throws if a channel is not in the map, which ends the test instead of
  // silently narrowing the search.
  for (int n = 1; n <= 6; ++n) sheets.push_back(app->instance_cats.at("CNFG_AO.AO_0" + std::to_string(n)) + ".");
  // A set, because one source can have several readers on these sheets and must count once. A stub
  // is taken as soon as one of its readers matches, whoever else reads it.
  std::set<std::string> stubs;
  for (const StubCell& s : b.bench().report().stubs)
    for (const std::string& reader : s.readers)
      for (const std::string& sheet : sheets)
        if (reader.rfind(sheet, 0) == 0) stubs.insert(s.source);
  // The fixed names come first and the numbered families are added by the loops below. Channel
  // numbers under 10 are padded to two digits, so n = 2 gives CNFG_BI.BI_02 and n = 10 gives
  // CNFG_BI.BI_10. Input 1 is left out of that loop, which starts at 2.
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
  // Equality works both ways: a new stub fails, and so does a listed one that is no longer left
  // over. When a sheet that drives one of these pins joins the bench, its names have to come off
  // the list.
  EXPECT_EQ(stubs, expected);
}

// The pins the scheduler writes and reads by name are the sheets' pins, not
// stubs, once the whole application is linked.
TEST(Seq1Link, StatusWordsReachTheirPins) {
  // The bench would not do here, since it links only its own sheets. Everything is linked
  // together, and the report is kept because its stub list is needed below.
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  // Full pin names, spelled as the lookup expects them. The loop below adds the pins of
  // _MASTER._SYS_INFO, which share one prefix.
  std::vector<std::string> pins = {"CALMODE.CALPERM.B_NAME", "MASTER.EE_UPDATE.B_NAME", "MASTER.IOLOCK_CMD.B_NAME",
                                   "RESET.PWR_UP_RST.ONE_SHOT", "X_RESET.BLINK_RST2.ONE_SHOT"};
  for (const char* p : {"SYS_FLT", "S_PWD", "C_PWD", "EE_BUSY", "RG_SLIP", "SYS_ALM", "ALM_RST", "RG10_LOAD",
                        "RG20_LOAD", "RG40_LOAD", "RG80_LOAD", "RG160_LOAD", "RG5_LOAD", "RG1_LOAD", "SYS_LOAD",
                        "M_TOT_LOAD", "M_TOT_LOAD_C2", "IDLE_TIME"})
    pins.push_back(std::string("_MASTER._SYS_INFO.") + p);
  for (const std::string& p : pins) {
    CellRef c{};
    // Finding the cell is not enough, because a stub has a cell of its own and can be found by
    // name too; the cycle tests set stubbed pins that way. Only the second check, against the
    // stubs in the report, shows that a sheet really drives the pin.
    EXPECT_TRUE(find_cell(p, c)) << p;
    EXPECT_TRUE(std::none_of(r.stubs.begin(), r.stubs.end(), [&](const StubCell& s) { return s.source == p; }))
        << p << " is still a stub";
  }
}

// Each task function's steps of these sheets, in the order of the pass.
TEST(Seq1Link, PiecesRunInTheirOrder) {
  Seq1Bench b;
  // Keyed by task function, with the pieces in the order they are listed. The map sorts its keys
  // by name, so the order of the task functions among themselves is not checked, only the order
  // inside each one.
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  // One line per piece, with fields separated by tabs: task function, index, name. The index is
  // read only to get past it, so pieces can be renumbered without a failure as long as their order
  // holds.
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    // The analog-output channels and output blocks (listed by their own tests).
    const bool channel = what.rfind("CNFG_AO.AO_0", 0) == 0 && what.size() > 13 && what[13] == '.';
    // The prefix CNFG_AO.AO_0 is 12 characters long, so character 12 is the channel digit and
    // character 13 tells the two kinds apart: a dot for a block inside a channel, an underscore
    // for a setting such as CNFG_AO.AO_01_GAIN, which is kept. The size test must come before the
    // index. In the 10 ms task functions every piece with this prefix is dropped.
    if (channel || (what.rfind("CNFG_AO.AO_0", 0) == 0 && task.rfind("_R10_", 0) == 0)) continue;
    // The analog inputs (their own tests check their order); the gains stay.
    if (what.rfind("CNFG_AI.", 0) == 0 && what.find("_GAIN") == std::string::npos &&
        what.find("_OFFSET") == std::string::npos)
      continue;
    // Reached only by pieces that are kept, so a task function whose pieces were all skipped gets
    // no entry and needs none in the table.
    listed[task].push_back(what);
  }
  // The order inside a list is what makes results arrive in the same pass. In _R160_TASK_63, for
  // example, PWRUP_OS and IOLOCK_PWRUP come before ENBL_RST, INV_INH and INVERTED, so an output
  // lock reaches the invert latch of input 1 within one pass, as the board-settings tests expect.
  // A sheet's pieces may be split over task functions: the gain of CNFG_AI.AI_03 closes one list
  // and its offset opens the next.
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
  // Compares whole maps, so an added, dropped, moved or swapped piece fails, and so does a task
  // function that appears in only one of them. Adding a block to one of these sheets therefore
  // means adding it to the table at its place in the pass, unless the filters above skip it.
  EXPECT_EQ(listed, expected);
  // No read of a pin written later in the same task function (the gaps in
  // the numbering are other sheets' task functions).
  for (const std::string& w : b.bench().report().warnings)
    if (w.find("missing") == std::string::npos) ADD_FAILURE() << w;
}

}  // namespace
