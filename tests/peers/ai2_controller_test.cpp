// The analog-input configuration in the running controller: the vibration
// wizard's list, the node lists and the board filter masks served over TCP,
// with the wizard and supervision settings in the interface definition.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Ai2Controller, ServesTheWizardsAndTheNodeLists) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());
  test_support::Controller& controller = s.controller();
  auto& items = s.items;
  ASSERT_FALSE(items.empty());

  const auto read = [&](const std::string& name) { return s.read_real(name); };

  // The client reads every item as a 32-bit real: an integer comes back as
  // the real with the same bits.
  const auto read_int = [&](const std::string& name) { return s.read_real_bits(name); };
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(read_int("KORV_VIB.VIB_CHANS.LIST_" + std::to_string(n)), 40 + n) << n;
  EXPECT_EQ(read_int("KORV_VIB.WIZ_VIB_QTY.I_NAME"), 1);
  EXPECT_EQ(read_int("KORV_OUTS.KO_AI_FUNCT.LIST_9"), 1);
  EXPECT_EQ(read_int("KORV_OUTS.KO_AI_DECIM.LIST_16"), 1);
  EXPECT_EQ(read("KORV_OUTS.KO_AI_MAXS.LIST_9"), 100);
  EXPECT_EQ(read("KORV_OUTS.KO_AI_MINS.LIST_1"), 0);
  EXPECT_EQ(read_int("CNFG_AI.AI_04.FUNCT_INT_OUT"), 1);
  EXPECT_EQ(read_int("KO2_AIO.CNFG_AI_1.TYPE_SEL_OUT"), 1);

  struct Param {
    const char* name;
    int write_level;
    const char* initial;
  } params[] = {
      {"KORV_VIB.WIZ_VIB.QT_WIZ_VIB", 3, "false"},
      {"KORV_VIB.WIZ_VIB_QTY.QT_WIZ_VIB_QTY", 3, "1"},
      {"KORV_VIB.VIB_CHANS.IN_3", 3, "43"},
      {"KORV_VIB.WIZ_RQRD.QT_WIZ_RQRD", 0, "0"},
      {"KORV_VIB.WIZ_REDUND.QT_WIZ_REDUND", 0, "false"},
      {"CNFG_WIZ.WIZARD.IN", 3, "false"},
      {"CNFG_AI.WIZFUN_AI_CH2.IN", 3, "1"},
      {"AI_MUX.AI03_FLTR_MASK.IN_1", 0, "false"},
  };
  for (const Param& p : params) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(items.count(p.name));
    EXPECT_EQ(items[p.name].write_level, p.write_level);
    EXPECT_EQ(items[p.name].initial, p.initial);
  }
  EXPECT_EQ(controller.stop(SIGINT), 0);
}

}  // namespace
