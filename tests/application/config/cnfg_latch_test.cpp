// The configuration-error list over the real checks: a valid configuration
// latches nothing, each change latches exactly the entries its checks raise,
// equal values are no error and an unused feature masks its checks. A reset
// after the change clears what the configuration no longer has, as the
// configuration mode's sampling does.
//
// The configuration-error list on the bench: every entry latches from its own
// error pin and no other, the texts and event texts of the table, the order
// of entries within a pass, the reset that keeps present errors, the override
// of the simulation environment, the first-out reset and the readers of
// list 5.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "application/config/config_check_io.h"
#include "blocks/latch_list.h"
#include "tests/application/config/config.h"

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

namespace {

using cfg::kConfigErrorEntries;
using cfg::kConfigErrors;

constexpr const char* kManualReset = "CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3";
constexpr const char* kOverride = "CNFG_LATCH.OVRD_PERM.IN_1";
constexpr const char* kLatchAe = "CNFG_LATCH.ANY.LATCH_AE";
constexpr const char* kHorn = "CNFG_LATCH.ANY.HORN";
constexpr const char* kFirst = "CNFG_LATCH.ANY.FIRST_ALM";

bool spare(int n) { return kConfigErrors[n - 1].condition == nullptr; }

// The items list 5 serves now: (id, seconds, microseconds).
struct Item {
  int id;
  long sec, usec;
  bool operator==(const Item&) const = default;
};
std::vector<Item> served() {
  std::vector<Item> v;
  const int n = latch_list_size(5);
  for (int k = 0; k < n; ++k) {
    std::uint16_t id = 0;
    TimerValue t{};
    if (latch_list_item(5, static_cast<std::uint32_t>(k), &id, &t) == 0) break;
    v.push_back({id, t.sec, static_cast<long>(t.usec)});
  }
  return v;
}

TEST(Cfg5Table, EntriesAndTexts) {
  int conditions = 0;
  std::set<std::string> pins;
  for (int n = 1; n <= kConfigErrorEntries; ++n) {
    const cfg::ConfigErrorEntry& e = kConfigErrors[n - 1];
    EXPECT_LE(std::strlen(e.text), 39u) << n;
    EXPECT_EQ(e.condition == nullptr, std::strlen(e.text) == 0) << n;
    if (e.condition) {
      ++conditions;
      EXPECT_TRUE(pins.insert(e.condition).second) << "entry " << n << " repeats " << e.condition;
    }
  }
  EXPECT_EQ(conditions, 125);
  for (int n : {60, 61, 62, 63, 130}) EXPECT_TRUE(spare(n)) << n;
  const struct {
    int n;
    const char* pin;
    const char* text;
  } rows[] = {
      {1, "CNFG_CHECK_BI.DUPLICATDI.B_NAME", "Duplicate Contact Input Channel"},
      {2, "CNFG_CHECK_BI.DI01CFG_ER.B_NAME", "Contact Input Error"},
      {21, "CNFG_CHECK_BI.DI20CFG_ER.B_NAME", "Contact Input 20 Error"},
      {30, "CNFG_CHECK_AI.AI_08_CFG_ER.B_NAME", "Analog Input 08 Error"},
      {31, "CNFG_CHECK_BO.RLY1ER.B_NAME", "Relay 01 Error"},
      {44, "CNFG_CHECK_AO.AO06CFG_ER.B_NAME", "Analog Output 06 Error"},
      {58, "CNFG_LATCH.XT_HW_CHECK.B_ACTION", "Wrong Product Model Detected"},
      {65, "CNFG_CHECK_CASC.KW_CASC_ERR.AND", "KW CASC Configured,CASC AI Configured"},
      {78, "CRIT_CHECK_IDLE3.IDLE3_IN_CRIT.AND", "Idle 3 in Critrical Band"},
      {103, "START.STRT_IH.SEL_2", "No Start Mode Configured"},
      {118, "CNFG_CHECK_CASC.LOAD_CASC_ERR.AND", "Generator Load Casc Input. Not Genset."},
      {129, "CNFG_CHECK.NUM_IDL_CHK.AND", "Idle/Rated Seq w/ > 1 Idle Setpt"},
  };
  for (const auto& r : rows) {
    EXPECT_STREQ(kConfigErrors[r.n - 1].condition, r.pin) << r.n;
    EXPECT_STREQ(kConfigErrors[r.n - 1].text, r.text) << r.n;
  }

  // Served as list 5 with its entries' texts; the event texts carry the path.
  Cfg5Bench b;
  bool found = false;
  for (const LatchListInfo& l : latch_list_infos()) {
    if (l.number != 5) continue;
    found = true;
    EXPECT_EQ(l.path, "CNFG_LATCH.ANY");
    ASSERT_EQ(l.entry_texts.size(), 130u);
    EXPECT_EQ(l.entry_texts[0], "Duplicate Contact Input Channel");
    EXPECT_EQ(l.entry_texts[129], "");
  }
  EXPECT_TRUE(found);
  std::vector<std::string> entry_texts;
  for (const auto& e : kConfigErrors) entry_texts.emplace_back(e.text);
  const auto texts = latch_list_texts("CNFG_LATCH.ANY", entry_texts);
  EXPECT_EQ(texts[0], "CNFG_LATCH.ANY.SEL_1,Duplicate Contact Input Channel,,500");
  EXPECT_EQ(texts[1], "CNFG_LATCH.ANY.SEL_2,Contact Input Error,,500");
  EXPECT_EQ(texts[59], "");
}

// One row per entry, each on a fresh bench: its error pin latches exactly that
// entry, first out, at position 1 with the clock's time; a spare entry has no
// pin and never latches.
TEST(Cfg5Table, EachErrorPinLatchesExactlyItsEntry) {
  for (int n = 1; n <= kConfigErrorEntries; ++n) {
    SCOPED_TRACE("entry " + std::to_string(n));
    Cfg5Bench b;
    b.clock(1700000000 + n, 250000);
    if (!spare(n)) b.error(n, true);
    b.pass();
    if (spare(n)) {
      EXPECT_TRUE(b.latched().empty());
      EXPECT_EQ(b.get(kLatchAe), 0);
      continue;
    }
    EXPECT_EQ(b.latched(), std::vector<int>{n});
    EXPECT_EQ(b.alm_no(n), 1);
    EXPECT_EQ(b.get(kFirst), n);
    EXPECT_EQ(b.get(kLatchAe), 1);
    EXPECT_EQ(b.ev_tm(n).sec, 1700000000 + n);
    EXPECT_EQ(b.ev_tm(n).usec, 250000u);
  }
}

TEST(Cfg5List, TwoErrorsInOnePassLowerEntryFirst) {
  Cfg5Bench b;
  b.error(45, true);
  b.error(3, true);
  b.pass();
  EXPECT_EQ(b.latched(), (std::vector<int>{3, 45}));
  EXPECT_EQ(b.alm_no(3), 1);
  EXPECT_EQ(b.alm_no(45), 2);
  EXPECT_EQ(b.get(kFirst), 3);
  EXPECT_EQ(b.get("CNFG_LATCH.ANY.LOGICAL_OR"), 1);
  // The errors go away: the entries stay latched, the condition summary falls.
  b.error(45, false);
  b.error(3, false);
  b.pass();
  EXPECT_EQ(b.latched(), (std::vector<int>{3, 45}));
  EXPECT_EQ(b.get("CNFG_LATCH.ANY.LOGICAL_OR"), 0);
  EXPECT_EQ(b.get(kLatchAe), 1);
}

// Entries 3, 7 and 9 latched in that order; a reset while 3 and 9 still exist
// removes only 7 and closes the order up; the kept entries keep their times.
TEST(Cfg5List, ResetKeepsErrorsThatStillExist) {
  Cfg5Bench b;
  int t = 100;
  for (int n : {3, 7, 9}) {
    b.clock(t++, 0);
    b.error(n, true);
    b.pass();
  }
  EXPECT_EQ(b.alm_no(9), 3);
  b.error(7, false);
  b.clock(500, 10);
  b.set(kManualReset, 1);
  b.pass();
  EXPECT_EQ(b.latched(), (std::vector<int>{3, 9}));
  EXPECT_EQ(b.alm_no(3), 1);
  EXPECT_EQ(b.alm_no(9), 2);
  EXPECT_EQ(b.alm_no(7), 0);
  EXPECT_EQ(b.ev_tm(3).sec, 100);
  EXPECT_EQ(b.ev_tm(9).sec, 102);
  EXPECT_EQ(b.get(kLatchAe), 1);
  EXPECT_EQ(b.get(kHorn), 1);

  // Reset held: an error that goes during the hold is removed on that pass;
  // the reset time is the one of the rising edge.
  b.clock(600, 0);
  b.pass();
  EXPECT_EQ(b.latched(), (std::vector<int>{3, 9}));
  b.error(3, false);
  b.clock(700, 0);
  b.pass();
  EXPECT_EQ(b.latched(), std::vector<int>{9});
  EXPECT_EQ(b.alm_no(9), 1);
  EXPECT_EQ(served(), (std::vector<Item>{{131, 500, 10}, {9, 102, 0}}));
}

// The last entry removed: the summary and the horn fall in that pass and the
// all-clear time is one microsecond after the clock; the readers serve the
// reset and all-clear records only, ids 131 and 132.
TEST(Cfg5List, AllClearOneMicrosecondLater) {
  Cfg5Bench b;
  b.error(22, true);
  b.error(120, true);
  b.clock(1000, 0);
  b.pass();
  EXPECT_EQ(latch_list_size(5), 2);
  b.error(22, false);
  b.error(120, false);
  b.clock(2000, 999);
  b.set("RESET.RESET.B_NAME", 1);  // the operator reset
  b.pass();
  EXPECT_TRUE(b.latched().empty());
  EXPECT_EQ(b.get(kLatchAe), 0);
  EXPECT_EQ(b.get(kHorn), 0);
  EXPECT_EQ(b.get(kFirst), 0);
  EXPECT_EQ(b.ev_tm(22).sec, 0);
  EXPECT_EQ(served(), (std::vector<Item>{{131, 2000, 999}, {132, 2000, 1000}}));
  // Held reset with nothing left: no second all-clear.
  b.clock(3000, 0);
  b.pass();
  EXPECT_EQ(served(), (std::vector<Item>{{131, 2000, 999}, {132, 2000, 1000}}));
  std::uint16_t id = 0;
  TimerValue t{};
  EXPECT_EQ(latch_list_item(5, 2, &id, &t), 0);
}

// The configuration-mode sampling pulse resets the list too.
TEST(Cfg5List, ConfigurationSamplingResets) {
  Cfg5Bench b;
  b.error(50, true);
  b.pass();
  b.error(50, false);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_TRUE(b.latched().empty());
}

// In the simulation environment the override suppresses new entries and lets
// a reset clear present errors; they relatch once it is off. Outside the
// simulation environment the override does nothing.
TEST(Cfg5List, OverrideOnlyInTheSimulationEnvironment) {
  for (bool sim : {false, true}) {
    SCOPED_TRACE(sim ? "simulation" : "plant");
    Cfg5Bench b;
    b.set(kCfg5Sim, sim ? 1 : 0);
    b.error(93, true);
    b.pass();
    ASSERT_EQ(b.latched(), std::vector<int>{93});
    b.set(kOverride, 1);
    b.set(kManualReset, 1);
    b.error(94, true);
    b.pass();
    EXPECT_EQ(b.get("CNFG_LATCH.OVRD_PERM.AND"), sim ? 1 : 0);
    if (sim) {
      EXPECT_TRUE(b.latched().empty());
      EXPECT_EQ(b.get(kLatchAe), 0);
      b.set(kManualReset, 0);
      b.pass(3);
      EXPECT_TRUE(b.latched().empty());
      b.set(kOverride, 0);
      b.pass();
      EXPECT_EQ(b.latched(), (std::vector<int>{93, 94}));
    } else {
      EXPECT_EQ(b.latched(), (std::vector<int>{93, 94}));
    }
  }
}

TEST(Cfg5List, FirstOutReset) {
  Cfg5Bench b;
  b.error(10, true);
  b.pass();
  b.error(5, true);
  b.pass();
  EXPECT_EQ(b.get(kFirst), 10);
  b.set("CNFG_LATCH.ANY.FA_RST", 1);
  b.pass();
  EXPECT_EQ(b.get(kFirst), 0);
  b.set("CNFG_LATCH.ANY.FA_RST", 0);
  b.pass();
  EXPECT_EQ(b.get(kFirst), 0);
  b.error(7, true);
  b.pass();
  EXPECT_EQ(b.get(kFirst), 7);
  EXPECT_EQ(b.alm_no(7), 3);
}

}  // namespace
