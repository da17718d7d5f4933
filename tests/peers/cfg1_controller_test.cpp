// The configuration sheets in the running controller: the service tool finds
// their tunables in the interface definition with their defaults and write
// levels, and reads their named values over TCP with the independent client.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;

std::string attribute(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

struct Item {
  std::uint32_t handle = 0;
  std::string initial;
  int write_level = -1;
};

// The data items of the interface definition by full dotted name.
std::map<std::string, Item> items_of(const std::string& xml) {
  std::map<std::string, Item> items;
  std::vector<std::string> stack;
  std::string current;
  std::istringstream in(xml);
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of(' ')));
    if (line.rfind("<Namespace ", 0) == 0) {
      stack.push_back(attribute(line, "Name"));
    } else if (line.rfind("</Namespace>", 0) == 0) {
      if (!stack.empty()) stack.pop_back();
    } else if (line.rfind("<DataItem ", 0) == 0) {
      current.clear();
      for (const std::string& s : stack) current += s + ".";
      current += attribute(line, "Name");
      items[current];
    } else if (!current.empty() && line.rfind("<CommunicationProperties>", 0) == 0) {
      items[current].handle = static_cast<std::uint32_t>(std::stoul(attribute(line, "Handle")));
    } else if (!current.empty() && line.rfind("<InitialValue>", 0) == 0) {
      items[current].initial = line.substr(14, line.find('<', 14) - 14);
    } else if (!current.empty() && line.rfind("<Security Operation=\"Write\"", 0) == 0) {
      items[current].write_level = std::stoi(attribute(line, "Level"));
    } else if (line.rfind("</DataItem>", 0) == 0) {
      current.clear();
    }
  }
  return items;
}

TEST(CfgController, ServesTheConfigurationSheets) {
  test_support::TempRoot tmp;
  const int offset = free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  const std::string port = std::to_string(666 + offset);

  std::string out;
  const std::string blob = tmp.dir + "/sid.gz";
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port + " sid out=" + blob, &out), 0)
      << out;
  ASSERT_EQ(run("gzip -dc " + blob, &out), 0);
  const std::map<std::string, Item> items = items_of(out);

  // Tunables under their service names, with default and write level.
  struct Tunable {
    const char* name;
    const char* initial;
    int level;
  };
  for (const Tunable& t : {Tunable{"CNFG_START.CONFIG_A.QT_IDLE_1_SP", "1000", 3},
                           Tunable{"CNFG_DRIVER.CONFIG_B.QT_USE_HP1_FLT_SD", "true", 3},
                           Tunable{"CNFG_CASC.SPD_MAX_RATE.QT_SPD_MAX_RATE", "20", 2},
                           Tunable{"CNFG_SNTP.IP_1.QT_IP_ADDR1", "10", 2}}) {
    const auto it = items.find(t.name);
    ASSERT_NE(it, items.end()) << t.name;
    EXPECT_EQ(it->second.initial, t.initial) << t.name;
    EXPECT_EQ(it->second.write_level, t.level) << t.name;
  }

  // Named values computed by the sheets' passes, read as a tool reads them.
  for (const auto& [name, value] : {std::pair<const char*, double>{"CNFG_CASC.SPD_MAX_RATE.A_NAME", 20},
                                    std::pair<const char*, double>{"CNFG_START.RATE_MIN_SPD.A_NAME", 10}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("value " + std::to_string(static_cast<int>(value)) + "\n"), std::string::npos)
        << name << ": " << out;
  }
  kill(c.pid(), SIGTERM);
  c.wait_exit();
}

}  // namespace
