// The serial and network settings in the running controller: the serial
// port's settings reach the pseudo-terminal (seen by stty) at start and after
// a service tool changes them, and the settings sheets' values are read over
// TCP with the independent client.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

std::string stty(const std::string& tty) {
  std::string out;
  run("stty -F " + tty + " -a", &out);
  return out;
}

bool has_word(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("(^|[ ;\n])" + std::regex_replace(word, std::regex("[-]"), "\\-") +
                                            "($|[ ;\n])"));
}

TEST(Links4Controller, SerialSettingsReachThePortAndSettingsAreServed) {
  REQUIRE_PEER("command -v stty", "stty", "coreutils");
  test_support::ServedController s;
  std::string accounts, out;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  std::smatch tty;
  const std::string log = s.controller().output();
  ASSERT_TRUE(std::regex_search(log, tty, std::regex(R"(Serial port /tyCo/0 is at (\S+))"))) << log;

  // At start: 115200 baud, 8 data bits, one stop bit, no parity.
  const std::string start = stty(tty[1].str());
  EXPECT_NE(start.find("speed 115200 baud"), std::string::npos) << start;
  for (const char* w : {"cs8", "-cstopb", "-parenb"}) EXPECT_TRUE(has_word(start, w)) << w << "\n" << start;

  const std::string port = s.port();
  ASSERT_TRUE(s.fetch_definition());
  const auto& items = s.items;
  const auto handle = [&](const std::string& name) {
    const auto it = items.find(name);
    EXPECT_NE(it, items.end()) << name;
    return it == items.end() ? std::string("0") : std::to_string(it->second.handle);
  };

  // Values of the settings sheets, as a tool reads them: reals with the
  // independent client, booleans and integers with the tool script.
  for (const auto& [name, value] : {std::pair<const char*, int>{"CNFG_ENET1.PWR_UP_DLY.DLY_TIME", 5},
                                    std::pair<const char*, int>{"VANTAT92_IO.KEYPAD_T92.DELAY_TIME", 100}}) {
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " + handle(name),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("value " + std::to_string(value) + "\n"), std::string::npos) << name << ": " << out;
  }
  EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/links4_serial.py " + port + " " + accounts + " " +
                    handle("CNFG_CAN2.USE_DEG_F.B_NAME") + "?1 " + handle("CNFG_CAN2.RXTXERRS.I_NAME") + "?0 " +
                    handle("CNFG_COM_VLMO.SLAV_ADDR.I_NAME") + "?247 " + handle("CNFG_ENET3.IP_2.I_NAME") + "?168",
                &out),
            0)
      << out;

  // 9600 baud and two stop bits: applied one per housekeeping cycle.
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/links4_serial.py " + port + " " + accounts + " " +
                    handle("CNFG_SIO.COMM1_PORT.BAUD") + "=8 " + handle("CNFG_SIO.COMM1_PORT.STOP") + "=2",
                &out),
            0)
      << out;
  std::string now;
  // The first calls after start re-apply every setting in turn (one per
  // 400 ms call, from about 4.4 s after the start), so allow for ten.
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < until;) {
    now = stty(tty[1].str());
    if (now.find("speed 9600 baud") != std::string::npos && has_word(now, "cstopb"))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(now.find("speed 9600 baud"), std::string::npos) << now;
  for (const char* w : {"cstopb", "cs8"}) EXPECT_TRUE(has_word(now, w)) << w << "\n" << now;
  s.controller().stop();
}

}  // namespace
