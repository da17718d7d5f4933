// The CAN networks in the running controller: once every rate group has run
// the chassis cycle opens the three ports, and a service tool reads the network
// blocks' state and settings over TCP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

// Handles of the values named "SHEET.BLOCK.PIN", from the interface definition
// the controller serves (downloaded, unpacked by gzip, read by xmllint).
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

// Values by name, as the service tool reads them.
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

TEST(CanNetworksRunning, PortsOpenAndTheBlocksAreServed) {
  char tmpl[] = "/tmp/can1_networks_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const int offset = free_port_offset();
  {
    test_support::Controller c({"--root", dir + "/run", "--port-offset", std::to_string(offset)});
    ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
    const auto h = handles(666 + offset, dir,
                           {"CNFG_CAN1.NETWORK1.STATE", "CNFG_CAN2.CAN2_NTW1.STATE", "CNFG_CAN3.NETWORK3.STATE",
                            "CNFG_CAN3.NETWORK3.QT_CAN3_ID", "CNFG_CAN3.PWR_MGMT_BAUD.QT_CAN3_BAUD",
                            "CNFG_CAN3.NETWORK3.BUS_OFF", "CNFG_CAN3.CAN3_PORT.VERSION"});
    std::map<std::string, long> v;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      v = read_values(666 + offset, h);
    } while (v["CNFG_CAN3.NETWORK3.STATE"] != 2 && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(v["CNFG_CAN1.NETWORK1.STATE"], 2);
    EXPECT_EQ(v["CNFG_CAN2.CAN2_NTW1.STATE"], 2);
    EXPECT_EQ(v["CNFG_CAN3.NETWORK3.STATE"], 2);
    EXPECT_EQ(v["CNFG_CAN3.NETWORK3.QT_CAN3_ID"], 55);
    EXPECT_EQ(v["CNFG_CAN3.PWR_MGMT_BAUD.QT_CAN3_BAUD"], 3);
    EXPECT_EQ(v["CNFG_CAN3.NETWORK3.BUS_OFF"], 0);
    EXPECT_EQ(v["CNFG_CAN3.CAN3_PORT.VERSION"], 3);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
