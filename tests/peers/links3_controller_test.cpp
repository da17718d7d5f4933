// The network C device links in the running controller: a service tool reads
// the relay's ratio-read settings inside its nested instance, the breaker-control
// device's settings and both links' faults over TCP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

using test_support::free_port_offset;
using test_support::python;

std::string run(const std::string& command) {
  const test_support::CommandOutput r = test_support::run_command(command + " 2>&1");
  EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
  return r.out;
}

// Handles of values named by their Namespace path and item: "IFACE_VQR/VQR300/VQR_SDO_PT.INDEX".
std::map<std::string, std::string> handles(int port, const std::string& dir, const std::vector<std::string>& names) {
  run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + std::to_string(port) + " sid out=" + dir +
      "/sid.gz");
  run("gzip -dc " + dir + "/sid.gz > " + dir + "/sid.xml");
  std::map<std::string, std::string> out;
  for (const std::string& n : names) {
    std::string path;
    std::string rest = n;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1))
      path += "/Namespace[@Name='" + rest.substr(0, slash) + "']";
    std::string h = run("xmllint --xpath \"string(/" + path + "/DataItem[@Name='" + rest +
                        "']/CommunicationProperties/Tarnwick/@Handle)\" " + dir + "/sid.xml");
    while (!h.empty() && (h.back() == '\n' || h.back() == ' ')) h.pop_back();
    EXPECT_FALSE(h.empty()) << n;
    out[n] = h;
  }
  return out;
}

std::map<std::string, long> read_values(int port, const std::map<std::string, std::string>& handles) {
  std::string args;
  std::map<std::string, std::string> name_of;
  for (const auto& [name, handle] : handles) {
    args += " " + handle;
    name_of[handle] = name;
  }
  std::istringstream in(run(python() + " " TC_SOURCE_DIR "/tests/peers/can1_read.py " + std::to_string(port) + args));
  std::map<std::string, long> values;
  std::string handle;
  long value = 0;
  while (in >> handle >> value) values[name_of[handle]] = value;
  return values;
}

TEST(Links3Controller, ServesTheDeviceLinksSettingsAndFaults) {
  char tmpl[] = "/tmp/links3_ctl_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const int offset = free_port_offset();
  {
    test_support::Controller c({"--root", dir + "/run", "--port-offset", std::to_string(offset)});
    ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
    const std::string pt = "IFACE_VQR/VQR300/VQR_SDO_PT.", ct = "IFACE_VQR/VQR300/VQR_SDO_CT.";
    const auto h = handles(666 + offset, dir,
                           {pt + "INDEX", pt + "SUB_INDEX", pt + "ENABLE", pt + "DN_TRIG", ct + "INDEX",
                            "IFACE_VQR/VQR300/DELTA", "IFACE_VQR/RANGE_FLT.IN_2", "IFACE_VQR/COMM_FLT.B_NAME",
                            "IFACE_VQR/ENA_VQR300_TO.AND", "CNFG_CAN3/USE_VQR.B_NAME", "CNFG_CAN3/USE_KB7.B_NAME",
                            "IFACE_KB7/KB7_UB/MSG_TM_OUT", "IFACE_KB7/COMM_FLT.B_NAME",
                            "IFACE_KB7/SYS_A_DUMMY.B_NAME", "IFACE_KB7/KB7_UB/SYS_A_DELTA"});
    const std::map<std::string, long> v = read_values(666 + offset, h);
    EXPECT_EQ(v.at(pt + "INDEX"), 9993);
    EXPECT_EQ(v.at(pt + "SUB_INDEX"), 1);
    EXPECT_EQ(v.at(pt + "ENABLE"), 1);
    EXPECT_EQ(v.at(pt + "DN_TRIG"), 0);
    EXPECT_EQ(v.at(ct + "INDEX"), 9998);
    EXPECT_EQ(v.at("IFACE_VQR/VQR300/DELTA"), 0);
    EXPECT_EQ(v.at("IFACE_VQR/RANGE_FLT.IN_2"), 1);
    EXPECT_EQ(v.at("IFACE_KB7/SYS_A_DUMMY.B_NAME"), 1);
    EXPECT_EQ(v.at("IFACE_KB7/KB7_UB/SYS_A_DELTA"), 0);
    EXPECT_EQ(v.at("IFACE_VQR/COMM_FLT.B_NAME"),
              v.at("CNFG_CAN3/USE_VQR.B_NAME") && v.at("IFACE_VQR/ENA_VQR300_TO.AND"));
    EXPECT_EQ(v.at("IFACE_KB7/COMM_FLT.B_NAME"),
              v.at("CNFG_CAN3/USE_KB7.B_NAME") && v.at("IFACE_KB7/KB7_UB/MSG_TM_OUT"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
