// The board inputs, the contact multiplexer, the clock and the trip routing in
// the linked application: their place in the pass, the tag table, and the
// exact stubs they still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lio1_bench.h"
#include "tests/application/link_checks.h"

namespace {

// Steps of each task function in the order they run: "_R10_TASK_4" -> blocks.
std::map<std::string, std::vector<std::string>> pass_order() { return test_support::pass_order_by_task(); }

std::size_t position(const std::vector<std::string>& steps, const std::string& what) {
  const auto it = std::find(steps.begin(), steps.end(), what);
  EXPECT_NE(it, steps.end()) << what;
  return static_cast<std::size_t>(it - steps.begin());
}

std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TEST(Lio1Link, PlacedInThePartsOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  auto order = pass_order();
  // Board inputs in their channels' task functions, in input order.
  for (int n = 2; n <= 20; ++n) {
    const std::string fn = n <= 5 ? "_R10_TASK_2" : n <= 17 ? "_R10_TASK_3" : "_R10_TASK_4";
    position(order[fn], "CNFG_BI.BI_" + nn(n) + "_VANTA");
    if (n != 2 && n != 6 && n != 18) {
      EXPECT_LT(position(order[fn], "CNFG_BI.BI_" + nn(n - 1) + "_VANTA"),
                position(order[fn], "CNFG_BI.BI_" + nn(n) + "_VANTA"));
    }
  }
  // _R10_TASK_4: inputs 18 to 20, the multiplexer, the clock, input 1 and its
  // emergency stop, the edge times, the window, the slots and the sources.
  const auto& t4 = order["_R10_TASK_4"];
  const std::vector<std::string> chain = {
      "CNFG_BI.BI_20_VANTA",  "BI_MUX.CONT_MUX",     "BI_MUX.UTL_BRKR_CONT",   "VANTAT92_IO.SET_CLOCK",
      "BI_MUX.TIME_SYNC",     "VANTAT92_IO.SET_TIME", "VANTAT92_IO.RTC",       "CNFG_BI.BI_01_VANTA",
      "CNFG_BI.BI01_ACTIV",   "CNFG_BI.ESD_BI01",     "BI_MUX.BI_01_TIME",     "BI_MUX.BI_20_TIME",
      "BI_MUX.PWR_UP_TS",     "BI_MUX.BI_TRIP_TS",    "BI_MUX.BI_TRIP_TS01",   "BI_MUX.BI_TRIP_TS15"};
  for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_LT(position(t4, chain[k - 1]), position(t4, chain[k])) << chain[k];
  // Only the shutdowns that read the trip stamps follow them.
  for (std::size_t k = position(t4, "BI_MUX.BI_TRIP_TS15") + 1; k < t4.size(); ++k)
    EXPECT_EQ(t4[k].rfind("SHUTDOWNS.", 0), 0u) << t4[k];

  // The tags AUX2_ENBL_CONT ... EXH_PRES_SP_RAISE end _R10_TASK_20, in name order.
  const std::vector<std::string> task20 = {
      "AUX2_ENBL_CONT", "AUX2_LWR_CONT",  "AUX2_RAISE_CONT", "AUX_ENBL_CONT",      "AUX_LWR_CONT",
      "AUX_RAISE_CONT", "BI_FUNC_51",     "CASC_ENBL_CONT",  "CASC_LWR_CONT",      "CASC_RAISE_CONT",
      "CONTL_SD_CONT",  "DECOUPLE_ENBL",  "EXH_PRES_CNTL_ENBL", "EXH_PRES_RMT_ENBL", "EXH_PRES_SP_LOWER",
      "EXH_PRES_SP_RAISE"};
  const auto& t20 = order["_R10_TASK_20"];
  ASSERT_GE(t20.size(), task20.size());
  for (std::size_t k = 0; k < task20.size(); ++k)
    EXPECT_EQ(t20[t20.size() - task20.size() + k], "BI_MUX." + task20[k]);

  // 160 ms: input 1's function before the function-used list in _R160_TASK_19;
  // the channel-used list, then trip numbers 2 ... 5 in _R160_TASK_21, 6 ... 20
  // in _R160_TASK_22.
  const auto& t19 = order["_R160_TASK_19"];
  EXPECT_LT(position(t19, "CNFG_BI.BI01_USED"), position(t19, "BI_MUX.BI_FUNC_USED"));
  EXPECT_LT(position(t19, "BI_MUX.BI_FUNC_USED"), position(t19, "BI_MUX.RESET_USED"));
  const auto& t21 = order["_R160_TASK_21"];
  EXPECT_LT(position(t21, "BI_MUX.BI_CHAN_USED"), position(t21, "BI_MUX.BI_20_USED"));
  EXPECT_LT(position(t21, "BI_MUX.BI_20_USED"), position(t21, "BI_MUX.BI_02_TRIP"));
  position(t21, "BI_MUX.BI_05_TRIP");
  position(order["_R160_TASK_22"], "BI_MUX.BI_06_TRIP");
  position(order["_R160_TASK_22"], "BI_MUX.BI_20_TRIP");
}

// Every function's tags: 90 contact tags in 10 ms (each reads its own slot),
// 75 used tags and the 20 channel-used tags in 160 ms.
TEST(Lio1Link, TagTable) {
  Lio1Bench b;
  std::map<std::string, std::string> sources;  // tag -> its source
  int fast = 0, slow = 0;
  for (const auto& c : loaded_app()->decl->categories()) {
    if (c->path() != "BI_MUX") continue;
    for (const auto& blk : c->blocks()) {
      if (std::string(blk->type_name) != "B_NAME") continue;
      (blk->group == RateGroup::R10 ? fast : slow) += 1;
      for (const PinDecl& p : blk->pins)
        if (std::string(p.name) == "IN") sources[blk->name] = p.source;
    }
  }
  EXPECT_EQ(fast, 90);
  EXPECT_EQ(slow, 95);
  EXPECT_EQ(sources["RESET_CONT"], "CONT_MUX.OUT_2");
  EXPECT_EQ(sources["EXT_TRIP_10"], "CONT_MUX.OUT_41");
  EXPECT_EQ(sources["EXT_TRIP_11"], "CONT_MUX.OUT_89");
  EXPECT_EQ(sources["EXT_ALM_15"], "CONT_MUX.OUT_99");
  EXPECT_EQ(sources["USEDL_SD_USED"], "BI_FUNC_USED.OUT_32");
  EXPECT_EQ(sources["ISO_RMT_ENBL__USED"], "BI_FUNC_USED.OUT_57");
  EXPECT_EQ(sources["RMT_KW_SP_USED"], "BI_FUNC_USED.OUT_59");
  EXPECT_EQ(sources["BI_13_USED"], "BI_CHAN_USED.OUT_13");
  EXPECT_FALSE(sources.count("EXT_TRIP_11_USED"));
}

// The pins these sheets read that no built sheet writes yet.
TEST(Lio1Link, ExactStubs) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  std::set<std::string> stubs;
  for (const StubCell& s : r.stubs)
    for (const std::string& reader : s.readers)
      if (reader.rfind("BI_MUX.", 0) == 0 || reader.rfind("CNFG_BI.BI", 0) == 0 ||
          reader.rfind("CNFG_BI.ESD", 0) == 0 || reader.rfind("CNFG_BI.WIZ", 0) == 0 ||
          reader.rfind("VANTAT92_IO.RTC", 0) == 0 || reader.rfind("VANTAT92_IO.SET", 0) == 0)
        stubs.insert(s.source);
  // The channel blocks and the node lists they read are built.
  const std::set<std::string> expected;
  EXPECT_EQ(stubs, expected);
}

}  // namespace
