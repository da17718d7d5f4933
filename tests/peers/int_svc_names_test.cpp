// The names the runtime reaches the full application by: every row of the
// trend data log, every column of the fast data log and every pin that runtime
// code reads or writes by name is a runtime pin of the controller's link, so
// each must resolve to a pin some sheet declares, never to a stub cell; and
// every custom function type runs its own body, not the stand-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "blocks/custom_fn.h"
#include "support/controller_process.h"

namespace {


// A reader of a stub is a block input "SHEET.BLOCK.PIN (file:line)" or runtime
// code naming itself in words, "speed-sensor process (file:line)".
bool runtime_reader(const std::string& reader) {
  const std::string who = reader.substr(0, reader.find(" ("));
  return who.find(' ') != std::string::npos || who.find('.') == std::string::npos;
}

TEST(IntSvcNames, DataLogsAndRuntimePinsResolveInTheRunningController) {
  const std::string root =
      (std::filesystem::temp_directory_path() / ("int_svc_names_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(root);
  {
    test_support::Controller c({"--root", root, "--port-offset", std::to_string(test_support::free_port_offset())});
    ASSERT_TRUE(c.wait_for("Application is running")) << c.output();
  }
  std::ifstream in(root + "/link_stubs.txt");
  ASSERT_TRUE(in) << "no link_stubs.txt in " << root;
  std::set<std::string> runtime_stubs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string source, type, reader;
    std::getline(fields, source, '\t');
    std::getline(fields, type, '\t');
    while (std::getline(fields, reader, '\t'))
      if (runtime_reader(reader)) runtime_stubs.insert(source);
  }
  EXPECT_TRUE(runtime_stubs.empty()) << *runtime_stubs.begin() << " is reached by name but declared by no sheet";
  std::filesystem::remove_all(root);
}

TEST(IntSvcNames, EveryCustomFunctionRunsItsOwnBody) {
  ASSERT_EQ(custom_fn_types().size(), 8u);
  for (const CustomFnType& t : custom_fn_types()) EXPECT_NE(t.fn, &custom_fn_stand_in) << t.type;
  ASSERT_EQ(custom_fn_instances().size(), 8u);
  for (const CustomFnInstance& i : custom_fn_instances()) EXPECT_NE(custom_fn_type(i.type), nullptr) << i.path;
}

}  // namespace
