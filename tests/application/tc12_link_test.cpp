// The process controllers' and the extraction demand's entered-setpoint and
// interface sheets in the whole application: every pin of their tables with
// its type, rate group, source, initial value and limits; no stub left among
// their pins; the stubs their files still read; and where their pieces run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "application/ratio/process_iface_table.h"
#include "executive/link.h"
#include "executive/registry.h"
#include "pass_order.h"
#include "tests/application/stubs_read_by.h"

namespace {

// These paths serve two checks in the stub test: they pick out the stubs read by these files, and
// they are searched for as plain text in every link warning. A warning that names a file left out
// of this list passes unnoticed.
const std::vector<std::string> kOwnFiles = {
    "ratio/iface_in_ext_tables.cpp", "ratio/iface_in_inl_tables.cpp", "ratio/iface_in_exh_tables.cpp",
    "ratio/iface_in_ext_dmd.cpp",    "ratio/iface_out_ext.cpp",       "ratio/iface_out_inl.cpp",
    "ratio/iface_out_exh.cpp",       "ratio/iface_out_ext_dmd.cpp",   "ratio/process_iface.cpp",
    "ratio/entered_setpoint.h",      "ratio/ext_entrd.cpp",           "ratio/inl_entrd.cpp",
    "ratio/exh_entrd.cpp",           "ratio/ext_dmd_entrd.cpp"};

// Compared whole with the part of a stub's source before its first dot, so IFACE_IN_EXT does not
// cover IFACE_IN_EXT_DMD and both must stand here.
const std::set<std::string> kSheets = {"IFACE_IN_EXT",  "IFACE_IN_INL",  "IFACE_IN_EXH",  "IFACE_IN_EXT_DMD",
                                       "IFACE_OUT_EXT", "IFACE_OUT_INL", "IFACE_OUT_EXH", "IFACE_OUT_EXT_DMD",
                                       "EXT_ENTRD",     "INL_ENTRD",     "EXH_ENTRD",     "EXT_DMD_ENTRD"};

// The declaration is borrowed from the loaded application, not owned. The sheet's path is kept
// beside it because a source within the same sheet may be written without it.
struct Block {
  const BlockDecl* decl;
  std::string sheet;
};

// Links the whole application anew for each test and flattens its categories, blocks and pins into
// two maps by full name. Each test asserts the report first, since the lookups mean little after a
// failed link.
struct Tc12Whole : ::testing::Test {
  LinkReport report;
  std::map<std::string, Block> blocks;          // "SHEET.BLOCK"
  // The pointers lead into the blocks' own pin lists, so they hold only while the loaded
  // declaration stays in place and unchanged.
  std::map<std::string, const PinDecl*> pins;  // "SHEET.BLOCK.PIN"
  void SetUp() override {
    // Stubs are allowed so that the link can succeed while some sources have no sheet behind them;
    // they are then listed in report.stubs, which the stub test goes through.
    report = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& blk : c->blocks()) {
        blocks[c->path() + "." + blk->name] = {blk.get(), c->path()};
        for (const PinDecl& p : blk->pins) pins[c->path() + "." + blk->name + "." + p.name] = &p;
      }
  }
  // Cuts at the last dot: "IFACE_IN_EXT.OPID_PRC_MV.IN" gives "IFACE_IN_EXT.OPID_PRC_MV", the key
  // used in the block map. A name with no dot comes back whole.
  static std::string block_of(const std::string& pin) { return pin.substr(0, pin.rfind('.')); }
  // The period is in seconds. The half added before the cast rounds to the nearest millisecond;
  // without it a product just under 160 would be cut to 159 and fail the comparison.
  static int group_ms(RateGroup g) { return static_cast<int>(rate_group_period(g) * 1000.0f + 0.5f); }
  // The source of a block's input pin, as a full name.
  std::string source_of(const std::string& block, const char* in = "IN") const {
    // A block or pin that does not exist makes at() throw, so a misspelt name fails the test
    // instead of comparing an empty source.
    std::string src = pins.at(block + "." + in)->source;
    // First and last dot are the same when the source has only block and pin, which means the
    // block's own sheet. In IFACE_IN_EXT, "RSE_LWR.OUT_1" becomes "IFACE_IN_EXT.RSE_LWR.OUT_1"; a
    // name with two dots is left alone.
    if (src.find('.') == src.rfind('.')) src = blocks.at(block).sheet + "." + src;
    return src;
  }
};

VarType type_of(char t) { return t == 'R' ? VarType::Real : t == 'I' ? VarType::Int : VarType::Bool; }

// The loop holds the linked sheets against the table. The names written out after it do not depend
// on the table, so a mistake made alike in table and sheet still fails here.
TEST_F(Tc12Whole, EveryCopyOfTheTablesWithItsTypeGroupAndSource) {
  ASSERT_TRUE(report.ok());
  for (const process_iface::CopyPin& c : process_iface::kCopies) {
    const auto it = pins.find(c.pin);
    ASSERT_NE(it, pins.end()) << c.pin;
    EXPECT_EQ(it->second->type, type_of(c.type)) << c.pin;
    EXPECT_EQ(group_ms(blocks.at(block_of(c.pin)).decl->group), c.group_ms) << c.pin;
    // Copies that landed earlier may be computed in place (a switch), the
    // table's own copies take their source unchanged.
    if (!c.landed) {
      // The row's pin only identifies the block; the source to compare is the one on that block's
      // IN pin.
      EXPECT_EQ(source_of(block_of(c.pin)), c.source) << c.pin;
    }
  }
  // Fixes the table's size, because a row lost from it would only shorten the loop and go unseen.
  // Adding or removing a copy means changing this number too.
  EXPECT_EQ(std::size(process_iface::kCopies), 319u);
  // Rows of the name rule and the instances' differences.
  EXPECT_EQ(source_of("IFACE_IN_INL.INL_RATE"), "CNFG_INLET.SP_RATE.A_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXH.MOD_EXH_DIS"), "MOD_BW.BW_CMD.SEL_98");
  EXPECT_EQ(source_of("IFACE_IN_INL.MOD_INL_ENTRD_GO_TO"), "MOD_BW.BW_CMD.SEL_87");
  EXPECT_EQ(source_of("IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE"), "MOD_SCALE.EXT_MOD1.DIVIDE");
  // The exhaust and inlet enables come from differently named pins, so neither row can be made
  // from the other by exchanging EXH and INL.
  EXPECT_EQ(source_of("IFACE_IN_EXH.ENBL_CONT_USED"), "BI_MUX.EXH_CNTL_ENBL_USED.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_INL.ENBL_CONT_USED"), "BI_MUX.INL_PRES_CNTL_ENBL.B_NAME");
  // The exhaust fault passes through a switch on its own sheet, which lets simulation hold it at
  // 0; taking it straight from the input would lose that.
  EXPECT_EQ(source_of("IFACE_IN_EXH.RMT_EXH_FLT"), "IFACE_IN_EXH.SIM_FLT_SW.B_SW");
  EXPECT_EQ(source_of("IFACE_IN_INL.MAN_ENABLED"), "IFACE_OUT_MAN.ENABLED.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT_DMD.MOD_ENTRD_SCALE"), "MOD.MOD1.AW_V_9");
  EXPECT_EQ(source_of("IFACE_OUT_INL.RMT_INL_IN_CONTROL"), "RMT_INL_EN.RMTINL_CTL.AND");
  // The computed pins beside the tables.
  EXPECT_EQ(source_of("IFACE_IN_EXT.LP_RL_CNTRL"), "LP_DRIVER.LP_LIM_CTRL_B_SW.B_SW");
  EXPECT_STREQ(blocks.at("IFACE_IN_EXT.LP_RL_CNTRL").decl->type_name, "B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT.RATIO_MODE_TRACK", "IN_3"), "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT.PV_FLD_LP_MAX", "IN_1"), "IFACE_IN_EXT.PV_FLD_LP_OPN.B_NAME");
  // NO is the input a switch passes while its control is true, NC the one while it is false.
  // Exchanging them would keep every type right and yet reverse the choice.
  EXPECT_EQ(source_of("IFACE_IN_INL.INL_CNTL_SW", "NO"), "IN_CNTL_PID.INL_PID_CTRL.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXH.INL_CNTL_SW", "NC"), "IFACE_OUT_VLV.ACT_LSS_SEL_4.B_NAME");
  // The link is crossed on purpose: the exhaust sheet takes the inlet's enable pulse and the inlet
  // sheet the exhaust's.
  EXPECT_EQ(source_of("IFACE_IN_EXH.FROM_INL", "NO"), "INL_ENBL.PLS_ENABL.B_ACTION");
  EXPECT_EQ(source_of("IFACE_IN_INL.FROM_EXH", "NO"), "EXH_ENBL.PLS_ENABL.B_ACTION");
  EXPECT_EQ(source_of("IFACE_IN_INL.SIM_SW", "NO"), "EXTRACT_SIM.SIM_INL.A_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE"), "IFACE_IN_EXT_DMD.EXT_ACTIVE.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_EXT_DMD.EXT_ADM_NO_FLT"), "IFACE_IN_EXT_DMD.EXT_ADM_PV_FLT.B_NAME");
  for (const char* x : {"EXT", "INL", "EXH"}) {
    const std::string i = std::string("IFACE_IN_") + x;
    // Output 1 is the raise and output 2 the lower. Both are Bool, so an exchange would pass the
    // type check and move the setpoint the wrong way.
    EXPECT_EQ(source_of(i + "." + x + "_RSE"), i + ".RSE_LWR.OUT_1") << x;
    EXPECT_EQ(source_of(i + "." + x + "_LWR"), i + ".RSE_LWR.OUT_2") << x;
  }
}

TEST_F(Tc12Whole, EveryStoredValueWithItsInitialValueAndLimits) {
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(std::size(process_iface::kStored), 85u);
  for (const process_iface::StoredPin& s : process_iface::kStored) {
    const auto it = pins.find(s.stored);
    ASSERT_NE(it, pins.end()) << s.stored;
    const PinDecl& p = *it->second;
    EXPECT_TRUE(p.tunable && p.saved) << s.stored;
    EXPECT_EQ(p.type, type_of(s.type)) << s.stored;
    // Both sides are brought to float, since a value such as 0.1 differs between a float widened
    // to double and a double literal.
    EXPECT_FLOAT_EQ(static_cast<float>(p.init), static_cast<float>(s.init)) << s.stored;
    // Bool rows have no limits to compare. For the others the assertion on extra must come first,
    // as the next lines dereference it.
    if (s.type != 'B') {
      ASSERT_TRUE(p.extra) << s.stored;
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->min), static_cast<float>(s.min)) << s.stored;
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), static_cast<float>(s.max)) << s.stored;
    }
    EXPECT_EQ(group_ms(blocks.at(block_of(s.stored)).decl->group), s.group_ms) << s.stored;
    // An empty name marks a stored value with no published pin; only a name that is given must
    // exist.
    if (s.published[0] != '\0') {
      ASSERT_TRUE(pins.count(s.published)) << s.published;
    }
  }
  // The instances' differences: the exhaust tuner's process limit, the
  // settings only the extraction controller has.
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_EXH.OPID_PRC_MV.IN")->init), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_INL.OPID_PRC_MV.IN")->init), 5);
  EXPECT_TRUE(pins.count("IFACE_IN_EXT.MIN_SPD_ENBL.IN"));
  EXPECT_FALSE(pins.count("IFACE_IN_INL.MIN_SPD_ENBL.IN"));
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_INL.ENA_MIN_PROTECT.IN")->init), 1);
  // The entered sheets' tunables and fixed inputs.
  const struct {
    const char* sheet;
    const char* entered;
  } entered_sheets[] = {{"EXT_ENTRD", "ENTR_EXT_SP"},
                        {"INL_ENTRD", "ENTR_INL_SP"},
                        {"EXH_ENTRD", "ENTR_EXH_SP"},
                        {"EXT_DMD_ENTRD", "ENTR_EXT_SP"}};
  // The four sheets share their block names apart from the entry block, so one loop serves them
  // all with that name passed in.
  for (const auto& [e, entered] : entered_sheets) {
    const std::string x = e;
    const std::string en = x + "." + entered;
    const PinDecl& entry = *pins.at(en + ".TUNE");
    EXPECT_TRUE(entry.tunable && entry.saved) << e;
    EXPECT_FLOAT_EQ(static_cast<float>(entry.extra->max), 1e30f) << e;
    const PinDecl& m1 = *pins.at(x + ".M1_SMP_TUN.TUNE");
    EXPECT_FLOAT_EQ(static_cast<float>(m1.extra->min), -20000) << e;
    const PinDecl& dly = *pins.at(x + ".LIMITED.DLY_TIME");
    EXPECT_FLOAT_EQ(static_cast<float>(dly.init), 3) << e;
    EXPECT_FLOAT_EQ(static_cast<float>(dly.extra->min), 0.1f) << e;
    EXPECT_FALSE(pins.at(en + ".ENBL_ENTER")->tunable) << e;
    // The unit delay keeps the sheet's own accepted value.
    EXPECT_EQ(pins.at(x + ".ENTR_SP_Z.IN")->source, std::string(entered) + "_A_SW.A_SW") << e;
    EXPECT_FALSE(pins.at(x + ".RST_ENTR.IN_3")->tunable) << e;
    EXPECT_FALSE(pins.at(x + ".RST_M1.IN_4")->tunable) << e;
    // The extraction sheet's multiplexer lacks the third select that the other three have, so its
    // count must be 0.
    EXPECT_EQ(pins.count(x + ".ENTRD_MUX.SEL_3"), x == "EXT_ENTRD" ? 0u : 1u) << e;
  }
}

TEST_F(Tc12Whole, MomentaryCommandsWithTheirGroups) {
  ASSERT_TRUE(report.ok());
  const struct {
    const char* block;
    int group_ms;
  } commands[] = {{"IFACE_IN_EXT.RSE_LWR", 160},       {"IFACE_IN_INL.RSE_LWR", 160},
                  {"IFACE_IN_EXH.RSE_LWR", 160},       {"IFACE_IN_EXT.ADJ_FAST_SLOW", 160},
                  {"IFACE_IN_INL.ADJ_FAST_SLOW", 160}, {"IFACE_IN_EXH.ADJ_FAST_SLOW", 160},
                  {"IFACE_IN_EXT_DMD.RSE_LWR", 80}};
  for (const auto& m : commands) {
    ASSERT_TRUE(blocks.count(m.block)) << m.block;
    const BlockDecl& b = *blocks.at(m.block).decl;
    EXPECT_STREQ(b.type_name, "HMI_VAL") << m.block;
    EXPECT_EQ(group_ms(b.group), m.group_ms) << m.block;
    EXPECT_TRUE(pins.at(std::string(m.block) + ".IN_1")->named) << m.block;
  }
}

// The set must match exactly: a new stub fails the test, and so does a listed one that has since
// been built, which then has to leave the list.
TEST_F(Tc12Whole, NoStubAmongTheseSheetsAndExactlyTheseStubsRead) {
  ASSERT_TRUE(report.ok());
  for (const StubCell& s : report.stubs) {
    const std::string sheet = s.source.substr(0, s.source.find('.'));
    EXPECT_FALSE(kSheets.count(sheet)) << s.source;
  }
  const std::set<std::string> read = test_support::stubs_read_by_files(report, kOwnFiles);
  // Pins of sheets not built yet, each one that these sheets read.
  const std::set<std::string> expected = {
#include "tests/application/tc12_stubs.inc"
  };
  // Prints the stubs actually read as quoted, comma-ended lines, the form an initializer list
  // takes, so a failure shows the full current set.
  std::ostringstream listed;
  for (const std::string& s : read) listed << "    \"" << s << "\",\n";
  EXPECT_EQ(read, expected) << listed.str();
  for (const std::string& w : report.warnings)
    for (const std::string& f : kOwnFiles) {
      EXPECT_EQ(w.find(f), std::string::npos) << w;
    }
}

TEST_F(Tc12Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  const std::pair<const char*, const char*> placed[] = {
      {"EXT_ENTRD.ENTRD_MUX", "_R160_TASK_84"},     {"INL_ENTRD.ENTRD_MUX", "_R160_TASK_85"},
      {"EXH_ENTRD.ENTRD_MUX", "_R160_TASK_86"},     {"EXT_DMD_ENTRD.ENTRD_MUX", "_R160_TASK_90"},
      {"EXT_ENTRD.AT_ENTRED", "_R80_TASK_9"},       {"INL_ENTRD.AT_ENTRED", "_R80_TASK_32"},
      {"EXH_ENTRD.AT_ENTRED", "_R80_TASK_9"},       {"EXT_DMD_ENTRD.AT_ENTRED", "_R80_TASK_9"},
      {"IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE", "_R160_TASK_94"}, {"IFACE_IN_EXT.EXT_RMT", "_R160_TASK_38"},
      {"IFACE_IN_EXT.ANY_SD", "_R10_TASK_32"},      {"IFACE_IN_INL.RMT_INL_SP", "_R20_TASK_13"},
      {"IFACE_OUT_EXH.RMT_EXH_ACTIVE", "_R80_TASK_9"}, {"IFACE_IN_EXT_DMD.USE_MOD1", "_R160_TASK_87"},
  };
  for (const auto& [step, task] : placed) {
    // Must stop here for a missing step, because at() on the next line would throw without naming
    // it.
    ASSERT_TRUE(at.count(step)) << step;
    EXPECT_EQ(at.at(step).first, task) << step;
  }
  // Positions are compared only within one task function, hence the assertion on equal tasks
  // first. A failed assertion leaves just this lambda, so the remaining pairs are still checked.
  const auto before = [&](const char* a, const char* b) {
    ASSERT_EQ(at.at(a).first, at.at(b).first) << a << " " << b;
    EXPECT_LT(at.at(a).second, at.at(b).second) << a << " before " << b;
  };
  // The latches before the setpoint ramp takes them; the scaling after the
  // Modbus scale; the remote-setpoint flag after the configuration derives it.
  before("EXT_ENTRD.H_SER_LAT", "EXT_SETPT.ENTER_SP");
  before("INL_ENTRD.GOTO_M1_SP", "INL_SETPT.ENTER_SP");
  before("EXT_DMD_ENTRD.H_SER_LAT", "EXT_DMD_RAMP.ENTER_SP");
  before("MOD_SCALE.EXT_MOD1", "IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE");
  before("CNFG_EXTRACT.RMT_SP_USED", "IFACE_IN_EXT.EXT_RMT");
  before("CNFG_INLET.RMT_SP_USED", "IFACE_IN_INL.INL_RMT");
  before("EXT_DMD_ENTRD.NOT_ENBL", "EXT_DMD_ENTRD.AT_ENTRED");
  // Here and in the two pairs below, the second step passes on what the first has just worked out;
  // in reverse order it would hand on the value of the previous pass.
  before("IFACE_IN_EXT_DMD.RSE_LWR", "IFACE_IN_EXT_DMD.RSE");
  before("IFACE_IN_INL.SIM_SW", "IFACE_IN_INL.INL_INPUT");
  before("IFACE_IN_INL.B_PID_FDBK", "IFACE_IN_INL.FEEDBACK1");
}

}  // namespace
