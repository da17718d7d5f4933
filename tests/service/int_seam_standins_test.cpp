// The check of the executive's seams that tells which still hold their
// recording stand-ins: every field of every table is seen, and a bound field
// leaves the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "executive/exec_seams.h"
#include "executive/exec_seams_check.h"

namespace {

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

void own_link_ports() {}
std::int32_t own_link() { return 0; }
std::int32_t own_words[3];

TEST(IntSeamStandins, ListsEveryStandinAndDropsWhatIsBound) {
  exec_seams_reset();
  std::vector<std::string> left = exec_seams_standins_left();
  for (const std::string& name : left) EXPECT_EQ(name.find("fields not all checked"), std::string::npos) << name;
  for (const char* name : {"exec_links.InitEthPorts", "exec_links.CheckTTYControlPrams", "exec_app.link",
                           "exec_can_io.COisused", "exec_can_io.QKT_Tx_Rcv_Identity0",
                           "exec_start_list.modbus_master", "exec_files.ioDefPathSet"})
    EXPECT_TRUE(has(left, name)) << name;
  // The scheduler's default is the executive's own functions, not a stand-in.
  for (const std::string& name : left) EXPECT_NE(name.rfind("exec_sched.", 0), 0u) << name;

  exec_links.InitEthPorts = own_link_ports;
  exec_app.link = own_link;
  exec_can_io.COisused = own_words;
  left = exec_seams_standins_left();
  EXPECT_FALSE(has(left, "exec_links.InitEthPorts"));
  EXPECT_FALSE(has(left, "exec_app.link"));
  EXPECT_FALSE(has(left, "exec_can_io.COisused"));
  EXPECT_TRUE(has(left, "exec_links.CheckTTYControlPrams"));

  // The scheduler's recording stand-ins count as left in place.
  exec_sched = exec_sched_standins();
  left = exec_seams_standins_left();
  EXPECT_TRUE(has(left, "exec_sched.MasterClockSched"));
  EXPECT_FALSE(has(left, "exec_sched.AllRgExecutedwMMM"));
  exec_seams_reset();
}

}  // namespace
