// Conformance of the whole application (every registered sheet linked, as the
// controller starts it) with its published listings and figures: transfer
// slots, direct reads, unit delays, store ranges, chart steps, task functions,
// the symbol table's counts and user-block numbering, the re-derivation rows,
// the value dictionary and the save file.
//
// Where the linked application is not yet as listed, the difference is named
// in `known_differences` (by the text before ": " of its report line): the test
// passes while every difference found is a known one, prints the known ones
// that are now as listed, and fails on any other. No pin may be left a stub.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks/pid_block.h"
#include "blocks/pid_opti_block.h"
#include "blocks/ratio_lim_block.h"
#include "executive/app_listings.h"
#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "service/TwDataTypeIO.h"
#include "storage/eefile.h"
#include "storage/tmp_ee.h"
#include "support/conformance.h"

namespace {

constexpr SlotDir Dn = SlotDir::Dn, Up = SlotDir::Up;
constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                    R160 = RateGroup::R160;


// Checks whose result differs from the listings today.
const std::set<std::string> known_differences = {
    // Every pin that a sheet reads is declared, yet the application is short
    // of the listed totals: one category, about 200 variables (mostly
    // booleans), 14 saved reals, 13 saved integers and 13 saved booleans whose
    // sheets no description names, and some transfer slots of reads that no
    // description places in the group listed.
    "categories",
    "_SYS_VARS first",
    "_SYS_VARS last",
    "_APP_VARS first",
    "_APP_VARS last",
    "variables",
    "save file bytes",
    "save file values",
    "saved reals",
    "saved integers",
    "saved booleans",
    "_R10_R20_move_vals dn_i",
    "_R10_R20_move_vals up_r",
    "_R10_R20_move_vals up_i",
    "_R10_R40_move_vals up_b",
    "_R10_R40_move_vals up_r",
    "_R10_R80_move_vals dn_b",
    "_R10_R80_move_vals up_b",
    "_R10_R80_move_vals up_r",
    "_R10_R160_move_vals up_b",
    "_R10_R160_move_vals up_r",
    "_R10_R160_move_vals up_i",
    "_R20_R80_move_vals dn_r",
    "_R20_R160_move_vals dn_r",
    "_R20_R160_move_vals dn_c",
    "_R20_R160_move_vals up_b",
    "_R40_R80_move_vals up_r",
    "_R40_R160_move_vals dn_b",
    "_R80_R160_move_vals dn_b",
    "_R80_R160_move_vals dn_r",
    "_R80_R160_move_vals up_b",
    "_R80_R160_move_vals up_i",
    "slots of VANTAT92_IO.CHASS_STATUS.PRODUCT_MODEL",
    // More boolean slots towards slower groups than listed.
    "_R10_R160_move_vals dn_b",
    "_R20_R160_move_vals dn_b",
    "_R40_R80_move_vals dn_b",
    // The relay link's PT and CT ratios reach its 10 ms kW through slots of
    // their own, not by a direct read.
    "_R10_R80_move_vals up_i",
    // The link lays the memory out by its own rules (a cell for every pin,
    // inputs and constants too; some hidden state kept in the block objects),
    // so the arrays' sizes differ from the listed ones.
    "mr_b elements",
    "mr_r elements",
    "mr_i elements",
    "mr_t elements",
    "mr_c elements",
    // The dictionary holds every variable of the symbol table; listed: 35034.
    "value dictionary entries",
};

struct FullApp {
  LinkReport report;
  const LoadedApp* app = nullptr;
};

// Links every registered sheet once for all cases of this file.
const FullApp& full_app() {
  static const FullApp full = [] {
    FullApp f;
    f.report = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
    f.app = loaded_app();
    return f;
  }();
  return full;
}

std::string key_of(const std::string& line) {
  const auto colon = line.find(": ");
  return colon == std::string::npos ? line : line.substr(0, colon);
}

// A count of the linked application against its listed figure.
void count(ConformanceReport& r, const std::string& what, long long listed, long long found) {
  if (found == listed)
    ++r.as_listed;
  else
    r.wrong.push_back(what + ": " + std::to_string(found) + ", listed " + std::to_string(listed));
}

// Differences found by the checks of this file, and how many checks ran.
std::set<std::string> found_differences;
int checks_run = 0;
constexpr int kChecks = 6;

// Every difference must be a known one.
void expect_only_known(const ConformanceReport& r) {
  ++checks_run;
  for (const auto* list : {&r.missing, &r.wrong})
    for (const std::string& d : *list) {
      found_differences.insert(key_of(d));
      if (!known_differences.count(key_of(d))) ADD_FAILURE() << "not as listed: " << d;
      else std::cout << "known difference: " << d << "\n";
    }
}

TEST(IntConformance, FullLinkHasNoErrorsAndNoStubs) {
  const FullApp& f = full_app();
  ASSERT_NE(f.app, nullptr);
  // A second writer of a pin, a placement key used twice and a misspelt pin are link errors.
  for (const std::string& e : f.report.errors) ADD_FAILURE() << e;
  // Every pin read is declared by a sheet: no stub cell is left.
  for (const StubCell& s : f.report.stubs) ADD_FAILURE() << "stub " << s.source << " read by " << s.readers.front();

  // Each task function of a group appears once, in numeric order.
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    const auto& fns = f.app->tasks[static_cast<std::size_t>(g)];
    for (std::size_t k = 1; k < fns.size(); ++k)
      EXPECT_LT(fns[k - 1].number, fns[k].number) << rate_group_text(static_cast<RateGroup>(g));
  }
}

TEST(IntConformance, ListingsOfTransfersDelaysChartsAndTasks) {
  ASSERT_NE(full_app().app, nullptr);
  ConformanceReport r;
  check_app_listings(r);
  std::cout << "conformance: " << r.as_listed << " as listed, " << r.missing.size() << " missing, " << r.wrong.size()
            << " wrong\n";
  expect_only_known(r);
  EXPECT_GT(r.as_listed, 400);
}

TEST(IntConformance, EndOfPassHoldsTheLastTaskFunctionsOfEachGroup) {
  // The store ranges run after the blocks: _R10_TASK_39, _R20_TASK_31,
  // _R80_TASK_56 and _R160_TASK_186 to 188 hold no block; the 40 ms group's end
  // of pass follows the blocks of _R40_TASK_20.
  const LoadedApp* app = full_app().app;
  ASSERT_NE(app, nullptr);
  const std::pair<RateGroup, int> end_only[] = {{RateGroup::R10, 39},  {RateGroup::R20, 31},  {RateGroup::R80, 56},
                                                {RateGroup::R160, 186}, {RateGroup::R160, 187}, {RateGroup::R160, 188}};
  for (const auto& [g, n] : end_only)
    for (const TaskFunction& t : app->tasks[static_cast<std::size_t>(g)])
      EXPECT_NE(t.number, n) << rate_group_text(g) << " task function " << n << " holds blocks";
  ConformanceReport r;
  const int last[NUM_RATE_GROUPS] = {38, 30, 20, 55, 185};
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    const auto& fns = app->tasks[static_cast<std::size_t>(g)];
    count(r, std::string(rate_group_text(static_cast<RateGroup>(g))) + " last task function", last[g],
          fns.empty() ? 0 : fns.back().number);
  }
  expect_only_known(r);
}

TEST(IntConformance, SymbolTableCountsAndUserBlockNumbers) {
  const LoadedApp* app = full_app().app;
  ASSERT_NE(app, nullptr);
  ConformanceReport r;
  // 466 categories between two sentinels; 35046 variables between two blank entries.
  count(r, "categories", 466, static_cast<long long>(app->hdr.size()) - 2);
  count(r, "variables", 35046, static_cast<long long>(app->var.size()) - 2);
  ASSERT_GE(app->hdr.size(), 2u);
  EXPECT_EQ(app->hdr.front().last, app->hdr.size() - 2);
  EXPECT_STREQ(app->hdr.front().name, "");
  // Category ranges contiguous and in byte order of their names, _SYS_VARS and _APP_VARS last.
  for (std::size_t k = 1; k + 1 < app->hdr.size(); ++k) {
    EXPECT_EQ(app->hdr[k].first, k == 1 ? 1u : app->hdr[k - 1].last + 1) << app->hdr[k].name;
    EXPECT_LE(app->hdr[k].first, app->hdr[k].last) << app->hdr[k].name;
    if (k > 1 && k + 3 < app->hdr.size()) {
      EXPECT_LT(std::string(app->hdr[k - 1].name), app->hdr[k].name);
    }
  }
  // _SYS_VARS and _APP_VARS follow the last user-block instance.
  const std::size_t n = app->hdr.size();
  const std::pair<const char*, std::pair<long long, long long>> last_two[] = {{"_SYS_VARS", {34990, 34992}},
                                                                               {"_APP_VARS", {34993, 35046}}};
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& [name, range] = last_two[k];
    const std::size_t at = n - 3 + k;
    if (n < 4 || std::string(app->hdr[at].name) != name) {
      r.missing.push_back(std::string("category ") + name + " at the end");
      continue;
    }
    count(r, std::string(name) + " first", range.first, app->hdr[at].first);
    count(r, std::string(name) + " last", range.second, app->hdr[at].last);
  }

  // Elements of the application memory, hidden cells included.
  const std::pair<const char*, std::pair<long long, std::int32_t>> arrays[] = {
      {"mr_b elements", {22501, NUM_mr_b}}, {"mr_r elements", {12653, NUM_mr_r}}, {"mr_i elements", {6224, NUM_mr_i}},
      {"mr_t elements", {639, NUM_mr_t}},   {"mr_c elements", {1131, NUM_mr_c}}};
  for (const auto& [what, counts] : arrays) count(r, what, counts.first, counts.second);

  // 150 user-block instances, numbered in the byte order of their paths.
  count(r, "user-block instances", 150, static_cast<long long>(app->instance_cats.size()));
  std::map<std::string, std::string> by_path(app->instance_cats.begin(), app->instance_cats.end());
  int expected = 0;
  for (const auto& [path, cat] : by_path) EXPECT_EQ(cat, "_ub" + std::to_string(++expected)) << path;
  const std::pair<const char*, const char*> quoted[] = {
      {"AI_EVENT.EXH_PRESS", "_ub1"},         {"KORV_VIB.WIZ_VIB_ENA", "_ub145"},
      {"MAP.K_VALUES", "_ub146"},             {"OPTI_RATIO.RUN_OPTI_RATIO", "_ub148"},
      {"RATIO_LIM.FDBK_CALC", "_ub149"},      {"SPD_CTRL.OPTI_STATUS", "_ub150"},
      {"CNFG_CAN1.QKT_DEVICE_1", "_ub49"},    {"CNFG_CAN1.QKT_DEVICE_2", "_ub50"},
  };
  for (const auto& [path, cat] : quoted) {
    const auto it = app->instance_cats.find(path);
    if (it == app->instance_cats.end())
      r.missing.push_back(std::string("instance ") + path);
    else if (it->second != cat)
      r.wrong.push_back(std::string("instance ") + path + ": " + it->second + ", listed " + cat);
    else
      ++r.as_listed;
  }
  expect_only_known(r);
}

TEST(IntConformance, ReDerivationRowsByGroupAndKind) {
  const LoadedApp* app = full_app().app;
  ASSERT_NE(app, nullptr);
  ConformanceReport r;
  // 215 rows: 13, 2, 27, 48 and 125 in the groups 10 ... 160 ms, in that order.
  count(r, "re-derivation rows", 215, static_cast<long long>(app->rederive_rows.size()));
  const int listed[NUM_RATE_GROUPS] = {13, 2, 27, 48, 125};
  int by_group[NUM_RATE_GROUPS] = {};
  int previous = 0;
  for (const RederiveRow& row : app->rederive_rows) {
    const int g = static_cast<int>(row.group);
    ASSERT_GE(g, 0) << "a re-derivation row outside the rate groups";
    ASSERT_LT(g, NUM_RATE_GROUPS);
    EXPECT_GE(g, previous) << "rows out of group order";
    previous = g;
    ++by_group[g];
  }
  for (int g = 0; g < NUM_RATE_GROUPS; ++g)
    count(r, std::string("re-derivation rows of ") + rate_group_text(static_cast<RateGroup>(g)), listed[g], by_group[g]);
  // 17 lag rows (blocks with a LAG_TAU pin), the other 198 momentary inputs.
  int lags = 0;
  for (const RederiveRow& row : app->rederive_rows)
    lags += std::any_of(row.block->pins.begin(), row.block->pins.end(),
                        [](const PinDecl& p) { return std::string_view(p.name) == "LAG_TAU"; });
  count(r, "lag re-derivation rows", 17, lags);
  count(r, "momentary re-derivation rows", 198, static_cast<long long>(app->rederive_rows.size()) - lags);
  // Every row is a tunable marked 'S' in the symbol table, and each address is in one row only.
  std::set<const void*> addresses;
  for (const RederiveRow& row : app->rederive_rows) EXPECT_TRUE(addresses.insert(row.address).second);
  int marked = 0;
  for (const DbugVar& v : app->var) marked += v.mode == 'S';
  count(r, "variables marked S", 215, marked);
  expect_only_known(r);
}

TEST(IntConformance, ValueDictionaryAndSaveFile) {
  ASSERT_NE(full_app().app, nullptr);
  ConformanceReport r;
  TwBuildValueDictionary();
  count(r, "value dictionary entries", 35034, sizeofHMIValueArray);
  EXPECT_EQ(HmiDataVals[sizeofHMIValueArray].address, nullptr);
  build_eeinittab();
  // 38 + 67 heading bytes, 33840 bytes of values, 12 of passwords, 192 of identifiers.
  count(r, "save file bytes", 34149, ee_file_length());
  count(r, "save file values", 33840, static_cast<long long>(ee_file_length()) - 38 - 67 - 12 - 192);
  // The saved values by kind.
  long long by_kind[EE_STRUCT + 1] = {};
  for (const EEInitEntry& e : _eeinittab)
    if (e.kind != EE_TABLE_END && ee_kind(e.kind) <= EE_STRUCT) ++by_kind[ee_kind(e.kind)];
  count(r, "saved reals", 2038, by_kind[EE_REAL]);
  count(r, "saved integers", 1154, by_kind[EE_INTEGER]);
  count(r, "saved booleans", 1861, by_kind[EE_ZTBOOLEAN]);
  count(r, "saved timers", 0, by_kind[EE_ZTTIMER]);
  count(r, "saved texts", 340, by_kind[EE_STRNG]);
  count(r, "saved coder dates", 1, by_kind[EE_MOEDATE]);
  expect_only_known(r);
}

// The block of a pin's owner, as its type, or null.
template <class T> T* block_of(const LoadedApp& app, const std::string& pin) {
  const auto it = app.pins.find(pin);
  return it == app.pins.end() ? nullptr : block_object<T>(*it->second.first);
}

TEST(IntConformance, PidAndRatioLimiterRecordsAfterTheStart) {
  const LoadedApp* app = full_app().app;
  ASSERT_NE(app, nullptr);
  init_saved_values();
  init_block_values();
  ConformanceReport r;
  auto same = [&](const std::string& what, bool as_listed) {
    if (as_listed)
      ++r.as_listed;
    else
      r.wrong.push_back(what + ": not as listed");
  };

  // Plain PIDs: limits 0 ... 100, the group's period, the select mode and the rate form.
  struct PlainRow {
    const char* block;
    float dt;
    std::int32_t lss_hss, rate_ctrl;
  };
  for (const PlainRow& row : {PlainRow{"ACCEL_CTRL.ACCEL_PID", 0.01f, 1, 1}, PlainRow{"CASC_CTRL.CASC_PID", 0.08f, 0, 0}}) {
    const std::string b = row.block;
    Pid2Block* pid = block_of<Pid2Block>(*app, b + ".PID_2");
    if (!pid) {
      r.missing.push_back("PID record " + b);
      continue;
    }
    const pid2_vars& v = pid->v;
    same(b + " state cells", v.E_FILT == v.E_PREV + 1 && v.RESET == v.E_PREV + 2 && v.FDBK_PREV == v.E_PREV + 3);
    same(b + " output", v.PID_2 == pid->PID_2.get());
    same(b + " limits", v.LO_LMT == 0.0f && v.HI_LMT == 100.0f && v.P_ONLY_I == 0.0f && v.P_ONLY == 0);
    same(b + " DT", v.DT == row.dt);
    same(b + " LSS_HSS", v.LSS_HSS == row.lss_hss);
    same(b + " RATE_CTRL", v.RATE_CTRL == row.rate_ctrl);
  }

  // Self-tuning PIDs: period, pins and context wired, flags as listed.
  struct OptiRow {
    const char* block;
    float dt;
    bool isolated;
  };
  const OptiRow opti[] = {{"EXT_CTRL.EXT_PID", 0.01f, false}, {"SPD_CTRL.SPD_PID", 0.01f, false},
                          {"INL_CTRL.INL_PID", 0.01f, false}, {"EXH_CTRL.EXH_PID", 0.01f, false},
                          {"AUX_CTRL.AUX_PID", 0.02f, false}, {"ISOL_CNTRL.PID", 0.08f, true}};
  for (const OptiRow& row : opti) {
    const std::string b = row.block;
    PidOptiBlock* pid = block_of<PidOptiBlock>(*app, b + ".PID_OPTI");
    if (!pid) {
      r.missing.push_back("PID record " + b);
      continue;
    }
    const pid_opti_vars& v = pid->vars;
    same(b + " DT", v.DT == row.dt);
    same(b + " output", v.PID_OPTI == pid->PID_OPTI.get());
    same(b + " context", v.CONTEXT == &pid->sData && pid->sData == &pid->pData && v.USE_REF == &pid->vars_UseRef);
    same(b + " flags", v.FAULT_HOLD == 0 && v.RATE_CTRL == 0 && v.STROBE == 0.0f && v.SV_INIT && *v.SV_INIT == 0);
    same(b + " DRP_CHK", v.DRP_CHK == (row.isolated ? 0 : 1));
    // The isolated controller's constant inputs, copied into the record every pass.
    if (row.isolated)
      same(b + " isolated settings",
           *pid->DROOP == 0.0f && *pid->THRESH == 9.0e20f && *pid->FEEDBACK1 == 1 && *pid->DRP_REF == 0.0f);
  }

  // Ratio limiter: four zero state words, then the 24 outputs in pin order.
  if (RatioLimBlock* lim = block_of<RatioLimBlock>(*app, "RATIO_LIM.RATIO_LIM2.HP_DMD")) {
    const ratiolim_rp& rp = lim->rp;
    same("ratio limiter state words", rp.state[0] == 0 && rp.state[1] == 0 && rp.state[2] == 0 && rp.state[3] == 0);
    const void* listed[] = {rp.HP_DMD,     rp.LP_DMD,     rp.S_FDBK,        rp.P_FDBK,     rp.R_FDBK,    rp.D1,
                            rp.D2,         rp.D3,         rp.D4,            rp.D5,         rp.D6,        rp.MODE,
                            rp.ALT_MODE_ACT, rp.MODE_XFER_INH, rp.MAP_LIMITD, rp.K_ILLEGAL, rp.MAX_P_LMT, rp.MIN_P_LMT,
                            rp.MAX_S_LMT,  rp.MAX_LP_LMT, rp.MIN_LP_LMT,    rp.MAX_HP_LMT, rp.MIN_HP_LMT, rp.MIN_FLW_LMT};
    const char* pins[] = {"HP_DMD",     "LP_DMD",     "S_FDBK",     "P_FDBK",     "R_FDBK",      "D1",
                          "D2",         "D3",         "D4",         "D5",         "D6",          "MODE",
                          "ALT_MODE_ACT", "MODE_XFER_INH", "MAP_LIMITD", "K_ILLEGAL", "MAX_P_LMT", "MIN_P_LMT",
                          "MAX_S_LMT",  "MAX_LP_LMT", "MIN_LP_LMT", "MAX_HP_LMT", "MIN_HP_LMT", "MIN_FLW_LMT"};
    for (int k = 0; k < 24; ++k) {
      CellRef cell{};
      same(std::string("ratio limiter output ") + pins[k],
           find_cell(std::string("RATIO_LIM.RATIO_LIM2.") + pins[k], cell) && cell.address == listed[k]);
    }
  } else {
    r.missing.push_back("ratio limiter record RATIO_LIM.RATIO_LIM2");
  }
  expect_only_known(r);
}

// Runs last: names the known differences that no check found any more.
TEST(IntConformance, KnownDifferencesThatAreNowAsListed) {
  if (checks_run != kChecks)
    GTEST_SKIP() << "runs only when every check of this suite ran before it in the same process (this file "
                    "alone, e.g. --gtest_filter='IntConformance.*', or the program unsharded): the test command "
                    "runs this program in shards that each take every eighth case, which puts the checks in "
                    "different shards";
  for (const std::string& k : known_differences)
    if (!found_differences.count(k)) std::cout << "now as listed (drop it from the known differences): " << k << "\n";
}

}  // namespace
