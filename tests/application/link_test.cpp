// The whole application links as the controller starts it: every registered
// sheet, strictly (no stub, no gap in any task function's numbers, every
// runtime pin resolved), with no warning; every pin and every step of the
// pass order is listed once, with its type or task function and the
// file:line that declared it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"

namespace {

// The tab-separated fields of each line of a listing.
std::vector<std::vector<std::string>> rows_of(const std::string& listing) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream f(line);
    for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

TEST(ApplicationLink, EveryRegisteredSheetLinksStrictlyWithoutStubsOrWarnings) {
  const auto sheets = registered_sheets();
  ASSERT_FALSE(sheets.empty());
  for (std::size_t k = 1; k < sheets.size(); ++k) EXPECT_LT(std::string(sheets[k - 1].name), sheets[k].name);
  const LinkReport r = link_application(declare_sheets(all_sheets()),
                                        {.allow_stubs = false, .complete_pass_order = true, .allow_runtime_stubs = false});
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  for (const StubCell& s : r.stubs) ADD_FAILURE() << "stub " << s.source;
  for (const std::string& w : r.warnings) ADD_FAILURE() << "warning: " << w;
}

TEST(ApplicationLink, ListingsNameEveryPinAndStepWithItsPlace) {
  const LinkReport r = link_application(declare_sheets(all_sheets()),
                                        {.allow_stubs = false, .complete_pass_order = true, .allow_runtime_stubs = false});
  ASSERT_TRUE(r.ok());
  const auto pins = rows_of(link_listing_pins());
  ASSERT_FALSE(pins.empty());
  std::set<std::string> names;
  for (const auto& row : pins) {
    ASSERT_EQ(row.size(), 4u) << (row.empty() ? "" : row[0]);
    EXPECT_TRUE(names.insert(row[0]).second) << "listed twice: " << row[0];
    EXPECT_FALSE(row[1].empty()) << row[0];
    EXPECT_NE(row[3].rfind(':'), std::string::npos) << row[0] << " " << row[3];
  }
  const auto steps = rows_of(link_listing_pass_order());
  ASSERT_FALSE(steps.empty());
  for (const auto& row : steps) {
    ASSERT_EQ(row.size(), 4u) << (row.empty() ? "" : row[0]);
    EXPECT_EQ(row[0].rfind("_R", 0), 0u) << row[0];
    EXPECT_NE(row[3].rfind(':'), std::string::npos) << row[2] << " " << row[3];
  }
}

}  // namespace
