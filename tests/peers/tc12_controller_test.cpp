// The running controller serves the process controllers' and the extraction
// demand's entered-setpoint and interface sheets: their stored values are
// listed with the sheets' initial values, and over TCP the published
// settings, the gauge tick and the go latches read as the sheets compute them
// at standstill.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "support/service_reads.h"

namespace {

using Item = test_support::DefinitionItem;

// The item a display name stands for: "SHEET.ITEM" names the pin of a block
// of SHEET served under the display's name ITEM ("SHEET.BLOCK.ITEM"); any
// other name is the item's own.
std::map<std::string, Item>::const_iterator find_item(const std::map<std::string, Item>& items,
                                                      const std::string& name) {
  const std::size_t dot = name.find('.');
  if (name.find('.', dot + 1) != std::string::npos) return items.find(name);
  const std::string sheet = name.substr(0, dot + 1), item = name.substr(dot);
  for (auto it = items.begin(); it != items.end(); ++it) {
    const std::string& n = it->first;
    if (n.rfind(sheet, 0) == 0 && n.size() > item.size() && n.compare(n.size() - item.size(), item.size(), item) == 0 &&
        n.find('.', sheet.size()) == n.size() - item.size())
      return it;
  }
  return items.end();
}

TEST(Tc12Controller, ServesTheEnteredSetpointAndInterfaceSheets) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::map<std::string, Item>& items = s->items;

  const std::pair<const char*, double> initial[] = {
      {"IFACE_IN_EXH.QT_PRC_LMT", 2},           {"IFACE_IN_EXT.QT_MIN_SPD_ENBL", 1000},
      {"IFACE_IN_INL.QT_THRESH_CTRL", 100},     {"IFACE_IN_EXT_DMD.QT_FAST_RATE_DLY", 3},
      {"EXT_ENTRD.LIMITED.DLY_TIME", 3},        {"EXT_DMD_ENTRD.M1_SMP_TUN.TUNE", 0},
      {"INL_ENTRD.QT_GOTO_ENTR_SP", 0},      {"IFACE_IN_EXH.QT_GAUGE_TICK_CONFIG", 3},
  };
  for (const auto& [name, value] : initial) {
    const auto it = find_item(items, name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(value)) << name;
  }
  // The display's names of the settings and commands, with their write
  // levels: enable, disable and go at level 1, the settings at 2, the
  // momentary commands none.
  const std::pair<const char*, int> levels[] = {
      {"IFACE_IN_EXT.QT_EXT_RSE", 0},        {"IFACE_IN_INL.QT_FS_RSE", 0},
      {"IFACE_IN_EXT_DMD.QT_EXT_LWR", 0},    {"IFACE_IN_EXT_DMD.QT_TUN_OK", 1},
      {"IFACE_IN_EXH.QT_EXH_ENB", 1},        {"EXT_DMD_ENTRD.QT_GOTO_ENTR_SP", 1},
      {"IFACE_OUT_INL.QT_SHOW_OPTI", 2},     {"IFACE_IN_EXT.QT_PV_FLD_LP_MAX", 2},
      {"IFACE_IN_EXT_DMD.QT_HOLD_CHANGES", 2}};
  for (const auto& [name, level] : levels) {
    const auto it = find_item(items, name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.write_level, level) << name;
  }

  // Reals as a tool reads them.
  const std::pair<const char*, double> reals[] = {{"IFACE_IN_EXH.OPID_PRC_MV.A_NAME", 2},
                                                  {"IFACE_IN_EXT.TICK_CONFIG.A_MUX_N_1", 1},
                                                  {"IFACE_IN_EXT_DMD.FAST_RATE_DLY.A_NAME", 3},
                                                  {"IFACE_IN_INL.OPID_RESP_TM.A_NAME", 10},
                                                  {"INL_ENTRD.ENTR_INL_SP_A_SW.A_SW", 0},
                                                  {"EXH_ENTRD.ENTR_EXH_SP_A_SW.A_SW", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(reals));

  // Booleans as a tool reads them: the saved switches' initial values, and
  // at standstill no go latch is set.
  const std::pair<const char*, long> flags[] = {{"IFACE_IN_EXT.GEN_OPEN_EXT_INH.B_NAME", 1},
                                                {"IFACE_IN_EXT.PV_FLD_MAN_P.B_NAME", 1},
                                                {"IFACE_IN_INL.ENA_MIN_PROTECT.B_NAME", 1},
                                                {"IFACE_IN_EXH.USE_DROOP.B_NAME", 0},
                                                {"EXT_ENTRD.H_SER_LAT.LATCH_R", 0},
                                                {"EXT_DMD_ENTRD.GOTO_M1_SP.LATCH_R", 0},
                                                // The emergency-stop key, released.
                                                {"SD_LOGIC.PUSHBUTTON.B_SW", 0},
                                                {"SD_LOGIC.PSHBTN_Z.ZMINUS1_B", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(flags));
}

}  // namespace
