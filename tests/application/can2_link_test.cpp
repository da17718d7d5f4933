// The positioner pieces in the whole application: the stubs they still read,
// and where they run in the 10 ms and 40 ms passes.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "pass_order.h"
#include "tests/application/stubs_read_by.h"

namespace {

const std::vector<std::string> kOwnFiles = {"can_nodes/qkt_sheet.h", "can_nodes/qkt_channel.cpp",
                                            "analog_out/act_mux_faults.h"};

struct Can2Whole : ::testing::Test {
  LinkReport report;
  void SetUp() override { report = link_application(declare_sheets(all_sheets()), {.allow_stubs = true}); }
};

TEST_F(Can2Whole, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  const std::set<std::string> read = test_support::stubs_read_by_files(report, kOwnFiles);
  std::map<std::string, std::string> path_of;
  for (const auto& [path, cat] : loaded_app()->instance_cats) path_of[cat] = path;
  std::set<std::string> named;
  for (const std::string& s : read) {
    const auto dot = s.find('.');
    const auto it = path_of.find(s.substr(0, dot));
    named.insert(it == path_of.end() ? s : it->second + s.substr(dot));
  }
  const std::set<std::string> expected = {
#include "tests/application/can2_stubs.inc"
  };
  for (const std::string& n : named)
    if (!expected.count(n)) ADD_FAILURE() << "unexpected stub " << n;
  for (const std::string& n : expected)
    if (!named.count(n)) ADD_FAILURE() << "no longer a stub " << n;
}

}  // namespace
