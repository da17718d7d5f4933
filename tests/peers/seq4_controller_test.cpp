// The start sheets in the running controller: their settings are in the
// interface definition with their initial values, and their values are read
// over TCP with the independent client.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

TEST(Seq4Controller, ServesTheStartSheets) {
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
  const std::map<std::string, Item> items = test_support::definition_items(out);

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
  c.stop();
}

}  // namespace
