// Network B's nodes in the running controller: with no node on the bus, the
// first opening's reset starts every node's start-up, which ends without a
// boot-up (identity fault, never started), and the link supervision reports
// the silent bus; a service tool reads it all over TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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

// Handles of the values named "SHEET.BLOCK.PIN" in the interface definition.
std::map<std::string, std::string> handles(int port, const std::string& dir, const std::vector<std::string>& names) {
  run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + std::to_string(port) + " sid out=" + dir +
      "/sid.gz");
  run("gzip -dc " + dir + "/sid.gz > " + dir + "/sid.xml");
  std::map<std::string, std::string> out;
  for (const std::string& n : names) {
    const std::size_t dot = n.find('.');
    std::string h = run("xmllint --xpath \"string(//Namespace[@Name='" + n.substr(0, dot) + "']/DataItem[@Name='" +
                        n.substr(dot + 1) + "']/CommunicationProperties/Tarnwick/@Handle)\" " + dir + "/sid.xml");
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

TEST(CanNodesRunning, NodesWithoutABootUpEndTheirStartUpWithAnIdentityFault) {
  char tmpl[] = "/tmp/can3_nodes_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const int offset = free_port_offset();
  {
    test_support::Controller c({"--root", dir + "/run", "--port-offset", std::to_string(offset)});
    ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
    const auto h = handles(666 + offset, dir,
                           {"CNFG_CAN2.KO_NODE3_RTD_8C.ID_FAULT", "CNFG_CAN2.KO_NODE3_RTD_8C.CFG_FAULT",
                            "CNFG_CAN2.KO_NODE1_AIO.ACTIVE", "CNFG_CAN2.CAN2_P_STAT.LNK_ALM",
                            "CNFG_CAN2.NTW1_STATE.I_NAME", "CNFG_CAN2.STAT_5.EQ"});
    std::map<std::string, long> v;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      v = read_values(666 + offset, h);
    } while (v["CNFG_CAN2.KO_NODE3_RTD_8C.ID_FAULT"] != 1 && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(v["CNFG_CAN2.KO_NODE3_RTD_8C.ID_FAULT"], 1);
    EXPECT_EQ(v["CNFG_CAN2.KO_NODE3_RTD_8C.CFG_FAULT"], 1);
    EXPECT_EQ(v["CNFG_CAN2.KO_NODE1_AIO.ACTIVE"], 0);
    EXPECT_EQ(v["CNFG_CAN2.CAN2_P_STAT.LNK_ALM"], 1);
    EXPECT_EQ(v["CNFG_CAN2.NTW1_STATE.I_NAME"], 2);
    c.stop(SIGTERM);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
