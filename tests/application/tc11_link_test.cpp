// The speed, load and valve interface sheets and the speed texts in the whole
// application: every pin of their tables with its type, rate group, source,
// initial value and limits; no stub left among their pins; the stubs their
// files still read; and the task functions their pieces run in.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "application/speed/speed_iface_table.h"
#include "tests/application/link_checks.h"

namespace {

// Links the whole application anew before each test and indexes its blocks and pins by full name.
// The tests then walk the interface tables row by row and compare each row with the declaration
// found under its name; stubs and warnings come from the link report, and placement from the pass
// order. The maps hold pointers into the loaded application's declarations and are valid only as
// long as those exist. Table sizes are checked as well, so adding or removing a row means changing
// a number here.
const std::vector<std::string> kOwnFiles = {
    "speed/iface_in_speed.cpp", "speed/iface_out_speed.cpp", "speed/iface_in_load.cpp", "speed/iface_out_load.cpp",
    "speed/iface_in_vlv.cpp",   "speed/iface_out_vlv.cpp",   "speed/spd_mess.cpp",      "speed/speed_iface.cpp"};

// Whole sheet names without the dot, compared with the part of a stub's source before its first
// dot.
const std::set<std::string> kSheets = {"IFACE_IN_SPEED", "IFACE_OUT_SPEED", "IFACE_IN_LOAD", "IFACE_OUT_LOAD",
                                       "IFACE_IN_VLV",   "IFACE_OUT_VLV",   "SPD_MESS"};

// Keeps the sheet beside the declaration, because a source inside the same sheet has to be
// completed with it.
struct Block {
  const BlockDecl* decl;
  std::string sheet;
};

struct Tc11Whole : ::testing::Test {
  LinkReport report;
  std::map<std::string, Block> blocks;          // "SHEET.BLOCK"
  std::map<std::string, const PinDecl*> pins;  // "SHEET.BLOCK.PIN"
  // Does not judge the link itself; each test asserts report.ok() first and stops there if it
  // failed.
  void SetUp() override {
    report = test_support::link_whole_application();
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& blk : c->blocks()) {
        blocks[c->path() + "." + blk->name] = {blk.get(), c->path()};
        // The loop variable must stay a reference: its address is stored, and the address of a
        // copy would dangle after the turn.
        for (const PinDecl& p : blk->pins) pins[c->path() + "." + blk->name + "." + p.name] = &p;
      }
  }
  // Cuts at the last dot, so IFACE_IN_SPEED.SPEED.A_NAME gives IFACE_IN_SPEED.SPEED.
  static std::string block_of(const std::string& pin) { return pin.substr(0, pin.rfind('.')); }
  // Turns seconds into whole milliseconds. The added half rounds to nearest; without it a product
  // just under 160 would be cut to 159.
  static int group_ms(RateGroup g) { return static_cast<int>(rate_group_period(g) * 1000.0f + 0.5f); }
  // The source of a copy's input, as a full name.
  std::string source_of(const std::string& pin) const {
    // The argument is the copy's output pin; the source is read from the IN pin of the same block.
    const PinDecl& in = *pins.at(block_of(pin) + ".IN");
    std::string src = in.source;
    // The first and last dot coincide when the name has only one, which means BLOCK.PIN within the
    // copy's own sheet. RSE_LWR.OUT_1 read in IFACE_IN_SPEED becomes IFACE_IN_SPEED.RSE_LWR.OUT_1,
    // while a three-part name stays as it is.
    if (src.find('.') == src.rfind('.')) src = blocks.at(block_of(pin)).sheet + "." + src;
    return src;
  }
};

VarType type_of(char t) { return t == 'R' ? VarType::Real : t == 'I' ? VarType::Int : VarType::Bool; }

TEST_F(Tc11Whole, EveryCopyOfTheTablesWithItsTypeGroupAndSource) {
  ASSERT_TRUE(report.ok());
  int count = 0;
  for (const speed_iface::CopyPin& c : speed_iface::kCopies) {
    ++count;
    const auto it = pins.find(c.pin);
    // Fatal, because the iterator is dereferenced on the next line.
    ASSERT_NE(it, pins.end()) << c.pin;
    EXPECT_EQ(it->second->type, type_of(c.type)) << c.pin;
    EXPECT_EQ(group_ms(blocks.at(block_of(c.pin)).decl->group), c.group_ms) << c.pin;
    // The LP limiter's raise command is checked below.
    if (c.source[0] != '\0' && std::string(c.pin) != "IFACE_OUT_VLV.LP_LIM_RAISE_CMD.B_NAME") {
      // Rows with an empty source get only the type and rate group checks above.
      EXPECT_EQ(source_of(c.pin), c.source) << c.pin;
    }
  }
  // The tables' rows, and a few of them as the sheets give them.
  EXPECT_EQ(count, 219);
  // The names from here on are written out by hand, so they still hold the sheets to account if a
  // table row changes along with its sheet.
  EXPECT_STREQ(speed_iface::kCopies[0].pin, "IFACE_IN_SPEED.ANY_SD.B_NAME");
  EXPECT_EQ(source_of("IFACE_IN_SPEED.SPEED.A_NAME"), "MPU.TURB_SPD.A_NAME");
  EXPECT_EQ(source_of("IFACE_IN_VLV.AUX_USE.A_NAME"), "AUX_CTRL.AUX_USE_IT.A_SW");
  EXPECT_EQ(source_of("IFACE_IN_LOAD.FWRD_CF.B_NAME"), "CNFG_OPERATE.FF_AND_MECH.AND");
  EXPECT_EQ(source_of("IFACE_IN_SPEED.H_SER_RSE.B_NAME"), "IFACE_IN_SPEED.RSE_LWR.OUT_1");
  // The LP limiter's raise command is the limiter's raise-or-go-to command.
  EXPECT_EQ(source_of("IFACE_OUT_VLV.LP_LIM_RAISE_CMD.B_NAME"), "EXT_ENBL.USER_LMTR_CMD.OR");
}

TEST_F(Tc11Whole, EveryStoredValueWithItsInitialValueAndLimits) {
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(std::size(speed_iface::kStored), 89u);
  for (const speed_iface::StoredPin& s : speed_iface::kStored) {
    const auto it = pins.find(s.stored);
    ASSERT_NE(it, pins.end()) << s.stored;
    const PinDecl& p = *it->second;
    EXPECT_TRUE(p.tunable && p.saved) << s.stored;
    EXPECT_EQ(p.type, type_of(s.type)) << s.stored;
    // Both sides are narrowed to float, so a decimal such as 0.1 compares equal whichever
    // precision it was stored in.
    EXPECT_FLOAT_EQ(static_cast<float>(p.init), static_cast<float>(s.init)) << s.stored;
    if (s.type != 'B') {
      // Boolean rows skip the limits. For the others this must be fatal, as extra is dereferenced
      // right after.
      ASSERT_TRUE(p.extra) << s.stored;
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->min), static_cast<float>(s.min)) << s.stored;
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), static_cast<float>(s.max)) << s.stored;
    }
    EXPECT_EQ(group_ms(blocks.at(block_of(s.stored)).decl->group), s.group_ms) << s.stored;
    // An empty name means that the row has no published pin to check.
    if (s.published[0] != '\0') {
      ASSERT_TRUE(pins.count(s.published)) << s.published;
      EXPECT_EQ(pins.at(s.published)->type, type_of(s.type == 'B' ? 'B' : s.type)) << s.published;
    }
  }
  // The self-powered speed setting stands only under the valve sheet.
  EXPECT_FALSE(pins.count("IFACE_IN_SPEED.SELFPWR_SPD.IN"));
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_VLV.SELFPWR_SPD.IN")->init), 20);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.IN")->extra->max), 20000);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("IFACE_IN_SPEED.FREQ_OFFSET.IN")->extra->min), -2.5f);
  // The delays of the speed texts.
  for (const char* d : {"SPD_ACTIVE_DLY", "SPD_DISABLED_DLY", "SPD_IN_CTRL_DLY"})
    for (const char* t : {".DLY_TIME", ".NEG_DTIME"}) {
      // Three delays with two times each make six pins, such as SPD_MESS.SPD_ACTIVE_DLY.DLY_TIME.
      const PinDecl& p = *pins.at(std::string("SPD_MESS.") + d + t);
      EXPECT_TRUE(p.tunable) << d << t;
      EXPECT_FLOAT_EQ(static_cast<float>(p.init), 0.5f);
      EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), 5.0f);
    }
}

TEST_F(Tc11Whole, MomentaryCommandsWithTheirGroups) {
  ASSERT_TRUE(report.ok());
  for (const speed_iface::MomentaryCommand& m : speed_iface::kCommands) {
    ASSERT_TRUE(blocks.count(m.block)) << m.block;
    const BlockDecl& b = *blocks.at(m.block).decl;
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(b.type_name, "HMI_VAL") << m.block;
    EXPECT_EQ(group_ms(b.group), m.group_ms) << m.block;
    EXPECT_TRUE(pins.at(std::string(m.block) + ".IN_1")->named) << m.block;
  }
  EXPECT_EQ(std::size(speed_iface::kCommands), 7u);
}

TEST_F(Tc11Whole, NoStubAmongTheseSheetsAndExactlyTheseStubsRead) {
  ASSERT_TRUE(report.ok());
  for (const StubCell& s : report.stubs) {
    // Cuts at the first dot, unlike block_of, so only the sheet name is left.
    const std::string sheet = s.source.substr(0, s.source.find('.'));
    EXPECT_FALSE(kSheets.count(sheet)) << s.source;
  }
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {
#include "tests/application/tc11_stubs.inc"
  });
  for (const std::string& w : report.warnings)
    for (const std::string& f : kOwnFiles) {
      // The path may stand anywhere in the text, so a warning of any kind that names one of these
      // files fails.
      EXPECT_EQ(w.find(f), std::string::npos) << w;
    }
}

TEST_F(Tc11Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  // Gives only the task function of each step; the order within a task function is checked pair by
  // pair below.
  test_support::expect_in_tasks(at, {
      {"IFACE_IN_SPEED.SPEED", "_R10_TASK_2"},         {"IFACE_IN_LOAD.GEN_BRKR", "_R10_TASK_7"},
      {"IFACE_IN_SPEED.S_FDBK_CNFG", "_R10_TASK_20"},  {"IFACE_IN_SPEED.S_FDBK", "_R10_TASK_20"},
      {"IFACE_IN_SPEED.BRKRS_OPEN", "_R10_TASK_32"},   {"IFACE_OUT_LOAD.BRKRS_OPEN", "_R10_TASK_32"},
      {"IFACE_IN_SPEED.NOT_SPDCTRL", "_R10_TASK_32"},  {"IFACE_IN_VLV.ONLINE", "_R10_TASK_32"},
      {"IFACE_IN_VLV.HP_FAULT", "_R10_TASK_32"},       {"IFACE_OUT_LOAD.SPD_CTRL", "_R10_TASK_32"},
      {"IFACE_IN_SPEED.GEN_OPN", "_R10_TASK_32"},      {"IFACE_IN_VLV.OFF_RATIO", "_R10_TASK_32"},
      {"IFACE_IN_VLV.AUX_USE", "_R20_TASK_14"},        {"IFACE_IN_SPEED.CASC_PV_FLT", "_R20_TASK_13"},
      {"IFACE_IN_SPEED.RMT_KW_EU", "_R20_TASK_13"},    {"IFACE_IN_VLV.INVERT_HP_DMD", "_R160_TASK_79"},
      {"IFACE_IN_SPEED.USE_MIN_LOAD", "_R160_TASK_97"}, {"IFACE_IN_LOAD.FWRD_CF", "_R160_TASK_89"},
      {"IFACE_IN_SPEED.GEN_SET", "_R160_TASK_68"},     {"IFACE_IN_SPEED.DROOP_CMD_TUNE_OK", "_R160_TASK_68"},
      {"SPD_MESS.SPEED_MSG", "_R160_TASK_135"},         {"IFACE_IN_SPEED.MAX_LOAD", "_R160_TASK_43"},
      {"IFACE_IN_VLV.LP_USED", "_R160_TASK_43"},
  });
  // An index has meaning only within one task function, so the task functions are compared first.
  // The fatal check leaves just this lambda, and the remaining pairs are still checked.
  const auto before = [&](const char* a, const char* b) {
    ASSERT_EQ(at.at(a).first, at.at(b).first) << a << " " << b;
    EXPECT_LT(at.at(a).second, at.at(b).second) << a << " before " << b;
  };
  before("MPU.TURB_SPD", "IFACE_IN_SPEED.SPEED");
  // Together with the pair above, this holds the speed copy between the step that produces the
  // speed and the overspeed level check.
  before("IFACE_IN_SPEED.SPEED", "OSPD.OSPD_LEVEL");
  before("IFACE_IN_SPEED.S_FDBK_CNFG", "IFACE_IN_AUX.FEEDBACK");
  before("IFACE_IN_LOAD.FWRD_CF", "FREQ.ARM_CF");
  before("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK", "DROOP_CMD.CMD_OK");
  before("CASC_CTRL.EN_MN_LOAD", "IFACE_IN_SPEED.GEN_SET");
  before("IFACE_IN_SPEED.MAX_LOAD", "CONF_CHECK.KW_SCL_CHK");
  // Within the 160 ms pass the gain maxima of D come before the overall one,
  // and the speed texts' steps run in order.
  before("IFACE_OUT_SPEED.D_MAX2", "IFACE_OUT_SPEED.MAX_GAIN");
  before("SPD_MESS.TYPE_SW", "SPD_MESS.RMT_IN_CTL");
  // Shares its first step with the pair above, so the two fix the order TYPE_SW, RMT_IN_CTL,
  // F_RMT.
  before("SPD_MESS.RMT_IN_CTL", "SPD_MESS.F_RMT");
}

}  // namespace
