// The running controller serves the control messages and the display pages:
// their settings are listed with the sheets' initial values, and the numbers
// read over TCP show the tripped unit's control
// message ("Shutdown", 1), no ratio-limiter or map-limit code, and the one
// controller page of the default configuration.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Disp1Controller, ServesTheControlMessageNumbersAndPages) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const std::pair<const char*, double> initial[] = {
      {"CONT_MESS.DELAY.DLY_TIME", 0.5},       {"CONT_MESS.DELAY.NEG_DTIME", 0.5},
      {"CONT_MESS_XT.LMT_ONE_PARAM.IN_2", 6},  {"CONT_MESS_XT.MAP_LIMIT_INT.IN_2", 22},
      {"CONT_MESS_XT.MESSAGE_OFFSET.IN_2", 4},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), value) << name;
  }
  for (const char* name : {"CONT_MESS.RST.IN_4", "CONT_MESS_XT.RMT_CASC_ACT.IN_2"}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, "false") << name;
  }

  auto read = [&](const char* name) {
    const auto it = items.find(name);
    EXPECT_NE(it, items.end()) << name;
    if (it == items.end()) return -1.0f;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    const std::size_t at = out.rfind("value ");
    EXPECT_NE(at, std::string::npos) << out;
    return at == std::string::npos ? -1.0f : static_cast<float>(std::stod(out.substr(at + 6)));
  };
  // The unit starts tripped: the shutdown message, number 1, for the Modbus
  // map; no ratio-limiter control in ratio mode 0; only the speed page of the
  // default configuration.
  EXPECT_FLOAT_EQ(read("CONT_MESS.CNTRL_PARAMTR.OUT_1"), 1);
  EXPECT_FLOAT_EQ(read("CONT_MESS_XT.RATLIM_VAL.OUT_1"), 0);
  EXPECT_FLOAT_EQ(read("CNTRL_DISP.CONTROLLERS_VISIBLE.A_NAME"), 1);
  // The map-limit text's number, whichever limit the ratio limiter reports.
  const float limit = read("CONT_MESS_XT.MAP_LIMIT_MESSAGE.OUT_1");
  EXPECT_TRUE(limit >= 0 && limit <= 25 && limit == static_cast<float>(static_cast<int>(limit))) << limit;
}

}  // namespace
