// The running controller serves the general and start messages, the message
// codes and the site identification: their settings are listed with the
// sheets' initial values, and the values read over TCP show the tripped
// unit's legacy codes (control message "Shutdown": 23; operating state
// "Shutdown": 37; the power-up trip, number 8: 15), the change delay and the
// time-out of 4 hours in seconds.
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

TEST(Disp2Controller, ServesTheMessageCodesAndSiteSettings) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const std::pair<const char*, double> initial[] = {
      {"GENERAL_MESS.CHANG_DLY.IN", 0.5},
      {"GENERAL_MESS.KW_LAG.LAG_TAU", 0.1},
      {"SYS_ID.SS_HOURS.IN", 4.0},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_FLOAT_EQ(std::stof(it->second.initial), static_cast<float>(value)) << name;
  }
  const std::pair<const char*, const char*> named[] = {
      {"GENERAL_MESS.SEL_CTRL.IN_2", "true"},
      {"SYS_ID.SITE_NAME.IN", "Customer Site Name"},
      {"SYS_ID.SITE_LOCAL.IN", "Location"},
      {"SYS_ID.SITE_UNIT.IN", "Unit ID"},
  };
  for (const auto& [name, value] : named) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, value) << name;
  }
  for (const char* name : {"MESSAGE_START.START_INH_MSG.B_TO_STR", "MESSAGE_START.TURB_TEMP.I_TO_STR",
                           "GENERAL_MESS.F_FREQ.MSG_SEL", "SYS_ID.SS_SECONDS.I_NAME"})
    EXPECT_NE(items.find(name), items.end()) << name;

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
  EXPECT_FLOAT_EQ(read("MESS_CONVERT.VORO92_CONT_PARA.A_MUX_N_1"), 23);
  EXPECT_FLOAT_EQ(read("MESS_CONVERT.EXTT92E_LIST2.A_MUX_N_1"), 37);
  EXPECT_FLOAT_EQ(read("MESS_CONVERT.MOD_LAST_TRIP.A_MUX_N_1"), 15);
  EXPECT_FLOAT_EQ(read("GENERAL_MESS.CHANG_DLY.A_NAME"), 0.5f);
  EXPECT_FLOAT_EQ(read("SYS_ID.CONVRT.MULTIPLY"), 14400);
}

}  // namespace
