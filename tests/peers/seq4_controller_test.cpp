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

  // Values the passes compute: the copied override time, the display margin,
  // and, with the timer enable not built yet (0), the hours since the trip
  // held at their maximum.
  for (const auto& [name, value] : {std::pair<const char*, int>{"IFACE_IN_START.MPU_OVRD_TIME.A_NAME", 600},
                                    {"IFACE_OUT_START.AT_IDL_DISP_MRGN.A_NAME", 5},
                                    {"TURB_TIME.MINUTES.RAMP", 12000},
                                    {"S_AUTOSTRT.S7.A_NAME", 200}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("value " + std::to_string(value) + "\n"), std::string::npos) << name << ": " << out;
  }
  s.controller().stop();
}

}  // namespace
