// Conformance of the linked application with its published listings: slot
// matrix, sources and their slots, direct reads, unit-delay wiring, store
// ranges, chart steps and task functions. Today the sheets are not built, so
// the checks run on the toy application: what it holds must be as listed, and
// the rest is reported as missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>

#include "app_listings.h"
#include "support/app_bench.h"
#include "support/conformance.h"
#include "toy_app.h"

namespace {

constexpr SlotDir Dn = SlotDir::Dn, Up = SlotDir::Up;
constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                    R160 = RateGroup::R160;

ConformanceReport check_all() {
  ConformanceReport r;
  check_app_listings(r);
  return r;
}

TEST(Conformance, ListingsAsPublished) {
  // Slot matrix: the totals of the table.
  int totals[8] = {};
  for (int k = 0; k < num_app_slot_matrix; ++k) {
    const SlotMatrixRow& row = app_slot_matrix[k];
    const int v[] = {row.dn_b, row.dn_r, row.dn_i, row.dn_t, row.dn_c, row.up_b, row.up_r, row.up_i};
    for (int k = 0; k < 8; ++k) totals[k] += v[k];
  }
  EXPECT_EQ(std::vector<int>(totals, totals + 8), (std::vector<int>{1443, 457, 51, 3, 4, 1484, 1031, 270}));

  // Unit delays: 374, by group and type as the store ranges give them.
  ASSERT_EQ(num_app_unit_delays, 374);
  std::map<std::pair<RateGroup, std::string>, int> by;
  for (int k = 0; k < num_app_unit_delays; ++k) ++by[{app_unit_delays[k].group, app_unit_delays[k].pin}];
  for (int k = 0; k < num_app_store_ranges; ++k) {
    const StoreRangeRow& s = app_store_ranges[k];
    EXPECT_EQ(by[std::make_pair(s.group, std::string("ZMINUS1"))], s.real.count);
    EXPECT_EQ(by[std::make_pair(s.group, std::string("ZMINUS1_B"))], s.boolean.count);
    EXPECT_EQ(by[std::make_pair(s.group, std::string("ZMINUS1_I"))], s.integer.count);
  }
  EXPECT_STREQ(app_unit_delays[0].category, "ACCEL");
  EXPECT_STREQ(app_unit_delays[0].input, "HOLD_RST.A_SW");

  // Charts: 47 steps, 233 transitions, six initial steps (one per chart).
  ASSERT_EQ(num_app_chart_steps, 47);
  int transitions = 0, initial = 0, steps80 = 0;
  for (int k = 0; k < num_app_chart_steps; ++k) {
    transitions += static_cast<int>(app_chart_steps[k].enters.size());
    initial += app_chart_steps[k].initial;
    steps80 += app_chart_steps[k].group == R80;
  }
  EXPECT_EQ(transitions, 233);
  EXPECT_EQ(initial, 6);
  EXPECT_EQ(steps80, 22);
  EXPECT_STREQ(app_chart_steps[1].step, "Z00_STEP");
  EXPECT_TRUE(app_chart_steps[1].initial);
}

TEST(Conformance, ToyApplicationAsListedAndTheRestMissing) {
  AppBench bench({toy::declare_MPU, toy::declare_ACCEL, toy::declare_SPEED_SIM, toy::declare_ISOL_CNTRL,
                  toy::declare_UNIT_DEMO1});
  ConformanceReport unit;
  check_unit_delays(app_unit_delays, num_app_unit_delays, unit);
  EXPECT_TRUE(unit.wrong.empty()) << unit.wrong.front();
  EXPECT_EQ(unit.as_listed, 7);  // SPD_Z1 ... SPD_Z5, ZDMD1, ZDMD2 (through its slot)
  EXPECT_EQ(unit.missing.size(), 374u - 7u);

  ConformanceReport charts;
  check_chart_steps(app_chart_steps, num_app_chart_steps, charts);
  EXPECT_TRUE(charts.wrong.empty());
  EXPECT_EQ(charts.as_listed, 5);  // the demonstration chart

  ConformanceReport all = check_all();
  for (const std::string& w : all.wrong) ADD_FAILURE() << w;
  std::cout << "conformance: " << all.as_listed << " as listed, " << all.missing.size() << " missing, "
            << all.wrong.size() << " wrong\n";
  // MPU.TURB_SPD.A_NAME has its 20 ms slot; the other three reading groups are missing.
  EXPECT_NE(std::find(all.missing.begin(), all.missing.end(),
                      "slots of MPU.TURB_SPD.A_NAME: no dn to _R40 no dn to _R80 no dn to _R160"),
            all.missing.end());
  EXPECT_NE(std::find(all.missing.begin(), all.missing.end(), "_R10_R20_move_vals dn_r: 1 of 65"), all.missing.end());
}

TEST(Conformance, FindsWhatIsNotAsListed) {
  AppBench bench({toy::declare_XFER, toy::declare_SPEED_SIM});
  const DirectReadRow direct[] = {{"XFER.FAST_CNT.COUNT", R160}, {"XFER.FAST_CNT.COUNT", R40}};
  ConformanceReport r;
  check_direct_reads(direct, 2, r);
  EXPECT_EQ(r.as_listed, 1);
  ASSERT_EQ(r.wrong.size(), 1u);
  EXPECT_EQ(r.wrong[0], "direct read of XFER.FAST_CNT.COUNT by _R40: read through a transfer slot");

  const UnitDelayRow delays[] = {
      {"SPEED_SIM", "SPD_Z1", "ZMINUS1", R10, "STEAM_MAP_SW.A_SW", true},  // no slot in fact
      {"SPEED_SIM", "SPD_Z2", "ZMINUS1_B", R10, "SPD_Z1.ZMINUS1", false},
      {"SPEED_SIM", "SPD_Z3", "ZMINUS1", R10, "SPD_Z1.ZMINUS1", false},
      {"SPEED_SIM", "STEAM_MAP_SW", "ZMINUS1", R10, "X.Y", false},
  };
  ConformanceReport d;
  check_unit_delays(delays, 4, d);
  EXPECT_EQ(d.wrong, (std::vector<std::string>{
                         "SPEED_SIM.SPD_Z1.ZMINUS1: does not sample STEAM_MAP_SW.A_SW through a transfer slot",
                         "SPEED_SIM.SPD_Z2.ZMINUS1_B: output ZMINUS1 in _R10, listed in _R10",
                         "SPEED_SIM.SPD_Z3.ZMINUS1: does not sample SPD_Z1.ZMINUS1",
                         "SPEED_SIM.STEAM_MAP_SW.ZMINUS1: not a unit delay",
                         "unit delay SPEED_SIM.SPD_Z4 not listed",
                         "unit delay SPEED_SIM.SPD_Z5 not listed",
                     }));
  // Sources with one slot and with two (FAST_CNT.COUNT: 40 and 160 ms).
  EXPECT_EQ(slots_per_source_histogram(), (std::vector<int>{0, 3, 1}));
}

}  // namespace
