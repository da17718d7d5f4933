// The names the runtime reaches the full application by: every row of the
// trend data log, every column of the fast data log and every pin that runtime
// code reads or writes by name is a runtime pin of the controller's link, so
// each must resolve to a pin some sheet declares, never to a stub cell; and
// every custom function type runs its own body, not the stand-in. What does not
// resolve yet is listed below with the sheet that owes it: a line leaves the
// list when that sheet declares the pin.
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

// Stubs that runtime code reads, as the controller's link leaves them today.
const std::set<std::string> kRuntimeStubsNow = {
    // CNFG_CAN2: read by the chassis supervision thread
    "CNFG_CAN2.KO1_ENABLED.B_NAME",
    "CNFG_CAN2.KO2_ENA.B_NAME",
    "CNFG_CAN2.KO3_ENA.B_NAME",
    // VANTAT92_IO speed-sensor blocks: the speed-sensor process, and both data
    // logs (TSS_VANTA)
    "VANTAT92_IO.TSS_01.MONITOR",
    "VANTAT92_IO.TSS_02.MONITOR",
    "VANTAT92_IO.TSS_01.MPU_OPENW_STATUS",
    "VANTAT92_IO.TSS_02.MPU_OPENW_STATUS",
    "VANTAT92_IO.TSS_01.TSS_VANTA",
    "VANTAT92_IO.TSS_02.TSS_VANTA",
    "VANTAT92_IO.TSS_01.MPU_VRMS",
    "VANTAT92_IO.TSS_02.MPU_VRMS",
    "VANTAT92_IO.TSS_01.PRX_VMAX",
    "VANTAT92_IO.TSS_02.PRX_VMAX",
    "VANTAT92_IO.TSS_01.PRX_VMIN",
    "VANTAT92_IO.TSS_02.PRX_VMIN",
    "VANTAT92_IO.TSS_01.PRX_THRSH_FLT",
    "VANTAT92_IO.TSS_02.PRX_THRSH_FLT",
    // CNFG_CAN1: the CAN network check and the start-up list
    "CNFG_CAN1.QKT1_NOD_ID.I_NAME",
    "CNFG_CAN1.QKT2_NOD_ID.I_NAME",
    "CNFG_CAN1.CAN1_PORT.VERSION",
};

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
  EXPECT_EQ(runtime_stubs, kRuntimeStubsNow);
  std::filesystem::remove_all(root);
}

TEST(IntSvcNames, EveryCustomFunctionRunsItsOwnBody) {
  ASSERT_EQ(custom_fn_types().size(), 8u);
  for (const CustomFnType& t : custom_fn_types()) EXPECT_NE(t.fn, &custom_fn_stand_in) << t.type;
  ASSERT_EQ(custom_fn_instances().size(), 8u);
  for (const CustomFnInstance& i : custom_fn_instances()) EXPECT_NE(custom_fn_type(i.type), nullptr) << i.path;
}

}  // namespace
