// The configuration-error list over the real checks: a valid configuration
// latches nothing, each change latches exactly the entries its checks raise,
// equal values are no error and an unused feature masks its checks. A reset
// after the change clears what the configuration no longer has, as the
// configuration mode's sampling does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "application/config/config_check_io.h"
#include "cfg4_bench.h"

namespace {

using namespace cfg4;
using Writes = std::vector<std::pair<std::string, double>>;

std::vector<int> latched_after(const Writes& writes) {
  Cfg4Bench b(sheets_in_area({"config_latch"}));
  b.power_up_valid();
  // Every board contact input on function 1 (not used), as the channels give it.
  for (int n = 2; n <= 20; ++n) b.set("CNFG_BI.BI_" + cfg::two_digits(n) + ".FUNCT_INT.I_NAME", 1);
  if (!writes.empty()) b.configure(writes);
  // The reset of the configuration mode, once the checks have settled.
  b.set("CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3", 1);
  b.run_passes(RateGroup::R160, 1);
  b.set("CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3", 0);
  b.run_passes(RateGroup::R160, 1);
  const std::vector<int> entries = b.latched();
  EXPECT_EQ(b.get("CNFG_LATCH.ANY.LATCH_AE"), entries.empty() ? 0 : 1);
  return entries;
}

TEST(Cfg5Checks, ChangesLatchExactlyTheirEntries) {
  const std::string spd1 = "CNFG_SPEED.SPD1_", spd2 = "CNFG_SPEED.SPD2_";
  const struct {
    const char* what;
    Writes writes;
    std::vector<int> entries;
  } rows[] = {
      {"the valid configuration", {}, {}},
      // Errors.
      {"governor limits equal", {{MAX_GOV, 3000}}, {93, 95, 107}},
      {"minimum governor at idle 1", {{MIN_GOV, 1000}}, {80, 81, 82, 91}},
      {"120 teeth at 17500 rpm give 35000 Hz",
       {{spd1 + "TEETH.IN", 120}, {spd1 + "MAXSPD.IN", 17500}, {spd1 + "LOW_SP.IN", 400}},
       {99}},
      {"probe 2 used, its range wrong",
       {{"CNFG_SPEED.SPD2_USED.IN", 1}, {spd2 + "MAXSPD.IN", 4000}, {spd2 + "TEETH.IN", 300}, {spd2 + "GEAR.IN", 100},
        {spd2 + "LOW_SP.IN", 50}},
       {98, 100, 102}},
      {"turbine temperatures without an input", {{cfg4_start_b(10), 1}}, {108}},
      // Equal is not an error.
      {"rated speeds at the governor limits", {{RATED, 3800}, {AUTO_RATED, 3000}}, {}},
      {"hours equal", {{HOT_HOURS, 5}, {COLD_HOURS, 5}}, {}},
      {"hot reset level at the minimum governor", {{HOT_RST, 3000}}, {}},
      {"120 teeth at 17499 rpm", {{spd1 + "TEETH.IN", 120}, {spd1 + "MAXSPD.IN", 17499}, {spd1 + "LOW_SP.IN", 400}}, {}},
      // Masking: a setting of an unused feature is no error.
      {"warm rate above hot, no warm starts", {{IDLE2_WARM, 8}}, {}},
      {"probe 2 unused, its settings wrong",
       {{spd2 + "MAXSPD.IN", 4000}, {spd2 + "TEETH.IN", 300}, {spd2 + "GEAR.IN", 100}, {spd2 + "LOW_SP.IN", 50}},
       {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(latched_after(r.writes), r.entries);
  }
}

}  // namespace
