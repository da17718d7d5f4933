// The start sheets in the running controller: their settings are in the
// interface definition with their initial values, and their values are read
// over TCP with the independent client.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Seq4Controller, ServesTheStartSheets) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());
  const std::string port = s.port();
  const auto& items = s.items;
  std::string out;

  for (const auto& [name, initial] :
       {std::pair<const char*, const char*>{"START.SP_MINGOV.HYSTER", "1"},
        {"IFACE_IN_START.MPU_OVRD_TIME.IN", "600"},
        {"IFACE_IN_START.USE_RAMP_TO_IDLE.IN", "true"},
        {"TURB_TIME.RST_COUNT.DLY_TIME", "5"},
        {"START_TEMP.TEMP1_FLT_OVRD_OS.DLY_TIME", "1"},
        {"IFACE_OUT_START.AT_IDL_DISP_MRGN.IN", "5"}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, initial) << name;
  }

  // Values the passes compute: the copied override time and the display
  // margin.
  for (const auto& [name, value] : {std::pair<const char*, int>{"IFACE_IN_START.MPU_OVRD_TIME.A_NAME", 600},
                                    {"IFACE_OUT_START.AT_IDL_DISP_MRGN.A_NAME", 5}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("value " + std::to_string(value) + "\n"), std::string::npos) << name << ": " << out;
  }
  // The time since the power-up trip counts from 0 while the timer is
  // enabled: minutes, and hours for the automatic start.
  for (const auto& [name, most] : {std::pair<const char*, double>{"TURB_TIME.MINUTES.RAMP", 5.0},
                                   {"S_AUTOSTRT.S7.A_NAME", 5.0 / 60}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    const std::size_t at = out.find("value ");
    ASSERT_NE(at, std::string::npos) << out;
    const double v = std::stod(out.substr(at + 6));
    EXPECT_GT(v, 0.0) << name;
    EXPECT_LT(v, most) << name;
  }
  s.controller().stop();
}

}  // namespace
