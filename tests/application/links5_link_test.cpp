// The Modbus scaling, local/remote and link-status sheets link with the whole
// application; the stubs they leave are exactly the pins of sheets not built
// yet; their settings carry their defaults, limits, items and levels; their
// pieces run in their task functions in their order.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Two checks use this list: which stub readers count, and which linker warnings fail the test. The
// paths are matched as plain substrings of the warning text, so a renamed source file must be
// renamed here too, or its warnings pass unnoticed.
const std::vector<std::string> kFiles = {
    "links/mod_scale.cpp", "links/mod_spd_sp.cpp", "links/rmt_local.cpp", "links/mod_lnk_stat.cpp",
    "links/modbus1.cpp",   "links/mod_io.cpp",     "links/mod_msg.cpp",   "links/mod_bw.cpp",
    "links/cnfg_comms.cpp", "speed/mpu.cpp",       "speed/mpu_ovrd.cpp"};

// Pins of sheets not built yet that these sheets read.
const std::set<std::string> kStubs = {
#include "tests/application/links5_stubs.inc"
};

TEST(Links5Link, LinksWithEveryRegisteredSheetAndLeavesOnlyMissingNeighbours) {
  const LinkReport r = test_support::link_whole_application();
  // Each link error is its own non-fatal failure, so one run lists them all and still goes on to
  // the stub check.
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  test_support::expect_stubs_read_by(r, kFiles, kStubs);
  // Only a warning that names one of kFiles fails here; warnings about other sheets are let
  // through.
  for (const std::string& w : r.warnings)
    for (const std::string& f : kFiles) EXPECT_EQ(w.find(f), std::string::npos) << w;
}

// Works on the declarations alone, without linking: every pin is indexed by its full name, then
// each table row is compared with the pin it names.
TEST(Links5Link, SettingsCarryTheirDefaultsLimitsItemsAndLevels) {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  // The map holds raw pointers into the blocks owned by app, so app must outlive it. Keys read
  // category path, block, pin, as in "MOD_SCALE.AUX_DLY.DLY_TIME".
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> pins;
  for (const auto& c : app->categories())
    for (const auto& b : c->blocks())
      for (const PinDecl& p : b->pins) pins[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  // The pin's type decides which columns count: min and max are compared for pins that are not
  // Bool, item and level for Bool pins. The remaining columns of a row are fillers, so the 0, 0
  // limits of a Bool row state nothing about the pin.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
  } rows[] = {
      {"MOD_SCALE.AUX_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},   {"MOD_SCALE.CAS_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},
      {"MOD_SCALE.EXT_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},   {"MOD_SCALE.INL_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},
      {"MOD_SCALE.EXH_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},   {"MOD_SCALE.AUX_DLY.DLY_TIME", 2.5, 0, 10, "", 0},
      {"MOD_SCALE.CAS_DLY.DLY_TIME", 2.5, 0, 10, "", 0},     {"MOD_SCALE.EXT_DLY.DLY_TIME", 2.5, 0, 10, "", 0},
      {"MOD_SCALE.INL_DLY.DLY_TIME", 2.5, 0, 10, "", 0},     {"MOD_SCALE.EXH_DLY.DLY_TIME", 2.5, 0, 10, "", 0},
      {"MOD_SPD_SP.M1_SMP_TUN.TUNE", 0, -10, 20000, "", 0},  {"RMT_LOCAL.DISPLAY_FLT_DELAY.DLY_TIME", 300, 150, 600, "", 0},
      {"RMT_LOCAL.PWRUP_OS.DLY_TIME", 2, 0.5, 5, "", 0},     {"RMT_LOCAL.MOD1_ENB.IN", 0, 0, 0, "QT_MOD1_ENB", 2},
      {"RMT_LOCAL.MOD2_ENB.IN", 0, 0, 0, "QT_MOD2_ENB", 2},  {"RMT_LOCAL.MOD3_ENB.IN", 0, 0, 0, "QT_MOD3_ENB", 2},
      {"RMT_LOCAL.LOCAL_ENBL.IN", 0, 0, 0, "QT_LOCAL_ENBL", 0}, {"RMT_LOCAL.RMT_ENBL.IN", 0, 0, 0, "QT_RMT_ENBL", 0},
      {"RMT_LOCAL.DIS_RMT_LC.IN_4", 0, 0, 0, "", 0},         {"RMT_LOCAL.USE_LCL_RMT_RST.IN_2", 1, 0, 0, "", 0},
      {"RMT_LOCAL.PWRUP_OS.TRIGGER", 1, 0, 0, "", 0},        {"MOD_SPD_SP.RST_M1.IN_3", 0, 0, 0, "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = pins.find(row.pin);
    // A missing pin ends the whole test, because the iterator is dereferenced next; the rows after
    // it are then not checked.
    ASSERT_NE(it, pins.end());
    const PinDecl* pin = it->second.second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    if (pin->type == VarType::Bool) {
      // A Bool pin may have no extra record. That counts as an empty item and level 0, so a row
      // with "" and 0 accepts a pin with or without one.
      const std::string item = pin->extra ? pin->extra->service.item : "";
      const int level = pin->extra ? pin->extra->service.write_level : 0;
      EXPECT_EQ(item, row.item);
      EXPECT_EQ(level, row.level);
      continue;
    }
    // Limits live in the extra record, so a numeric pin must have one before min and max are read.
    ASSERT_TRUE(pin->extra);
    // Both sides are narrowed to float, so a limit that was rounded to single precision still
    // matches the double in the table.
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
  }
}

TEST(Links5Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  // A failed link stops the test here, before any order is looked up.
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  // One sheet can be spread over several task functions: MOD_SCALE has pieces in _R160_TASK_94,
  // _R160_TASK_125 and _R80_TASK_53. Hence the rows name blocks, not sheets.
  test_support::expect_in_tasks(at, {
      {"MOD_SCALE.INL_CHG_OS", "_R160_TASK_94"},    {"MOD_SCALE.INL_MOD1", "_R160_TASK_94"},
      {"MOD_SPD_SP.M1_SMP_TUN", "_R160_TASK_94"},   {"MOD_SPD_SP.ENTRD_MUX", "_R160_TASK_94"},
      {"MOD_SCALE.INL_PRCT", "_R160_TASK_125"},     {"MOD_SCALE.SPD_PRCT", "_R160_TASK_125"},
      {"MPU.SPD_MONTOR", "_R160_TASK_125"},         {"MPU_OVRD.CSTOP_OVRD", "_R160_TASK_125"},
      {"MOD_SCALE.VLV_100", "_R80_TASK_53"},        {"MOD_SCALE.V2LV_100", "_R80_TASK_53"},
      {"MOD_SPD_SP.STEP_SP_LMT", "_R40_TASK_9"},    {"RMT_LOCAL.MOD1_ENB", "_R160_TASK_55"},
      {"RMT_LOCAL.RMT_SEL", "_R160_TASK_55"},       {"MOD.USE_MOD", "_R160_TASK_119"},
      {"MOD_LNK_STAT.LNK2_ERR", "_R160_TASK_119"},  {"MODBUS1.LNK3_ALM", "_R160_TASK_119"},
      {"MOD_BW.DLY_ON", "_R160_TASK_119"},          {"MOD_IO.ACT2_100", "_R160_TASK_119"},
      {"MOD_LNK_STAT.LNK_ERR", "_R160_TASK_123"},   {"MOD_LNK_STAT.ALL_LNK_FAIL", "_R160_TASK_123"},
      {"MOD_MSG.UNITS", "_R160_TASK_123"},          {"MOD_LNK_STAT.RST_MODBUS", "_R80_TASK_44"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // The port flags before the enables that read them, the enables before the
  // requests, the Modbus enable before the hold-off's input; each network
  // port's arming right after its error flag; the pulse copies before all
  // ports failed; the Modbus values before the speed monitor.
  EXPECT_TRUE(before("MOD.PORT3_USED", "RMT_LOCAL.MOD1_ENB"));
  // The enables are worked out from the mode of the previous pass, ahead of the power-up pulse. In
  // the first pass REMOTE_MODE is therefore already 1 while SEL_MOD1 is still 0; SEL_MOD1 follows
  // in the second.
  EXPECT_TRUE(before("RMT_LOCAL.ANY_MOD_EN", "RMT_LOCAL.PWRUP_OS"));
  EXPECT_TRUE(before("RMT_LOCAL.RMT_SEL", "MOD_BW.NOT_USED"));
  EXPECT_TRUE(before("MOD.USE_MOD", "MOD_BW.DLY_ON"));
  EXPECT_TRUE(before("MOD_LNK_STAT.LNK2_ERR", "MODBUS1.N_LNK2_ERR"));
  // Stricter than runs_before, which would allow other pieces in between: if LNK2_ERR stands at
  // position 7, N_LNK2_ERR must stand at 8. A name absent from the map makes at() throw, which
  // fails the test.
  EXPECT_EQ(at.at("MOD_LNK_STAT.LNK2_ERR").second + 1, at.at("MODBUS1.N_LNK2_ERR").second);
  EXPECT_EQ(at.at("MOD_LNK_STAT.LNK3_ERR").second + 1, at.at("MODBUS1.N_LNK3_ERR").second);
  EXPECT_TRUE(before("MODBUS1.LNK3_ALM", "MOD_IO.ACT1_100"));
  EXPECT_TRUE(before("MOD_LNK_STAT.LNK3_ALM", "MOD_LNK_STAT.MOD1_ALL_LNK_FLD"));
  EXPECT_TRUE(before("MOD_SCALE.SPD_PRCT", "MPU.SPDDIV2"));
  // Both pieces belong to _R160_TASK_94, so their task names alone do not settle which runs first.
  EXPECT_TRUE(before("MOD_SCALE.INL_MOD1", "MOD_SPD_SP.M1_SMP_TUN"));
}

}  // namespace
