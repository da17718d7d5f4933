// Conformance of the whole application with its published figures, one line
// per figure: the symbol table's categories and variables (by type, by mode
// and by rate group), the saved values by kind, and every count and row of
// the transfer-slot, unit-delay, store-range, chart and task-function
// listings. Each line that differs from its figure is named below as the
// whole line, figures included, with the reason for the difference: a later
// change of any figure shows as a line that is not named, and a difference
// that is gone shows as a named line no check finds.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "executive/app_listings.h"
#include "executive/link.h"
#include "support/conformance.h"
#include "support/link_checks.h"

namespace {

// A difference from the published figures: the report line and its reason.
struct Named {
  const char* line;
  const char* reason;
};

// The reasons, shared by the lines they explain.
constexpr const char* kUndescribed =
    "the published totals count values that no sheet's description names, and the sheets name some pins "
    "that the totals do not count";
constexpr const char* kSlotPlacement =
    "transfer slots of reads that no sheet's description places in the group listed";
constexpr const char* kExtraSlots = "more boolean slots towards slower groups than listed";
constexpr const char* kNoGroup =
    "the blocks of no rate group (the system block, the port blocks, the data-log block and "
    "CNFG_ENET1.ENET_IPS) hold more named pins than the published figure counts";
constexpr const char* kSavedReals =
    "three real tunables fewer than listed (no sheet's description names them) and 13 saved reals that are "
    "not tunables: IFACE_IN_RATIO.CONFIG_A.LIST_1 to LIST_11, BO_MUX.SEL_LSW.IN_1, "
    "TURB_TIME.RST_COUNT.NEG_DTIME";
constexpr const char* kSavedIntegers =
    "three integer tunables fewer than listed (no sheet's description names them) and two saved integers "
    "that are not tunables: IFACE_IN_RATIO.CONFIG_I.LIST_1, SPEED_SIM.ENA_SIM.ACT_Q";

const std::vector<Named> kNamed = {
#include "tests/application/conformance_lines.inc"
};

// A figure of the linked application against its published value.
void figure(ConformanceReport& r, const std::string& what, long long listed, long long found) {
  if (found == listed)
    ++r.as_listed;
  else
    r.wrong.push_back(what + ": " + std::to_string(found) + ", listed " + std::to_string(listed));
}

TEST(IntConformanceLines, EveryDifferenceIsNamedWithItsFigures) {
  test_support::link_whole_application();
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  ConformanceReport r;
  check_app_listings(r);

  figure(r, "categories", 466, static_cast<long long>(app->hdr.size()) - 2);
  figure(r, "variables", 35046, static_cast<long long>(app->var.size()) - 2);
  std::map<char, long long> by_type, by_mode;
  std::map<std::string, long long> by_group;
  for (std::size_t k = 1; k + 1 < app->var.size(); ++k) {
    const DbugVar& v = app->var[k];
    ++by_type[static_cast<char>(v.type)];
    ++by_mode[static_cast<char>(v.mode)];
    ++by_group[v.rate_group];
  }
  const std::pair<char, long long> types[] = {{'B', 17867}, {'A', 9769}, {'I', 5642},
                                              {'C', 1185},  {'T', 575},  {'U', 8}};
  for (const auto& [t, n] : types) figure(r, std::string("variables of type ") + t, n, by_type[t]);
  const std::pair<char, long long> modes[] = {{' ', 29689}, {'*', 5142}, {'S', 215}};
  for (const auto& [m, n] : modes) figure(r, std::string("variables of mode '") + m + "'", n, by_mode[m]);
  const std::pair<const char*, long long> groups[] = {{"_R160", 19018}, {"_R80", 6250}, {"_R10", 3880},
                                                      {"_R20", 3112},   {"_R40", 2636}, {"_RNone", 93},
                                                      {"", 57}};
  for (const auto& [g, n] : groups) figure(r, std::string("variables of rate group \"") + g + "\"", n, by_group[g]);

  std::map<VarType, long long> saved;
  for (const SavedValue& s : app->saved) ++saved[s.type == VarType::Unsigned ? VarType::Int : s.type];
  figure(r, "saved reals", 2038, saved[VarType::Real]);
  figure(r, "saved integers", 1154, saved[VarType::Int]);
  figure(r, "saved booleans", 1861, saved[VarType::Bool]);
  figure(r, "saved timers", 0, saved[VarType::Timer]);
  figure(r, "saved texts", 340, saved[VarType::Text]);
  figure(r, "real tunables", 2014, static_cast<long long>(app->an.size()));
  figure(r, "integer tunables", 1142, static_cast<long long>(app->in.size()));

  std::set<std::string> named;
  for (const Named& n : kNamed) named.insert(n.line);
  std::set<std::string> found;
  for (const auto* list : {&r.missing, &r.wrong})
    for (const std::string& line : *list) {
      found.insert(line);
      EXPECT_TRUE(named.count(line)) << "not as listed, and not named: \"" << line << "\"";
    }
  for (const Named& n : kNamed) {
    EXPECT_TRUE(found.count(n.line)) << "named but no longer found: \"" << n.line << "\"";
    if (found.count(n.line)) std::cout << "difference: " << n.line << " (" << n.reason << ")\n";
  }
  std::cout << "conformance: " << r.as_listed << " lines as listed, " << found.size() << " named differences\n";
}

}  // namespace
