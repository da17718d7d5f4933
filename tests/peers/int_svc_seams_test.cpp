// The controller as the loader starts it: after the loader has bound every
// subsystem linked into it, no seam of the executive runs its recording
// stand-in, except the three that need no owner on this host (the PID records
// live in their blocks; the host has no default I/O path).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/controller_process.h"

namespace {

TEST(IntSvcSeams, LoaderLeavesNoStandinButTheOwnerlessSeams) {
  const std::string root =
      (std::filesystem::temp_directory_path() / ("int_svc_seams_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(root);
  test_support::Controller c({"--root", root, "--port-offset", std::to_string(test_support::free_port_offset())});
  ASSERT_TRUE(c.wait_for("Application is running")) << c.output();
  std::ifstream in(root + "/seam_standins.txt");
  ASSERT_TRUE(in) << "no seam_standins.txt in " << root;
  std::set<std::string> left;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) left.insert(line);
  const std::set<std::string> ownerless = {"exec_start_list.wire_R10_pid_records",
                                           "exec_start_list.wire_slow_pid_records", "exec_files.ioDefPathSet"};
  EXPECT_EQ(left, ownerless);
  std::filesystem::remove_all(root);
}

}  // namespace
