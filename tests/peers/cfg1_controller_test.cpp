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
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(CfgController, ServesTheConfigurationSheets) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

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
}

}  // namespace
