// The running controller's start-up list: the port pins hold their device
// numbers and the protocol identification its text, read over TCP from the
// whole application.
#include <gtest/gtest.h>

#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

TEST(IntConformanceController, StartUpListValuesAreServed) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());

  const std::pair<const char*, long> values[] = {
      {"CNFG_ETHER.NETADDR_1.TCP_P", 2},    {"CNFG_ETHER.NETADDR_2.TCP_P", 5},    {"CNFG_ETHER.PORT_5001.UDP_P", 4},
      {"CNFG_ETHER.PORT_5001.P_STATUS", 1}, {"CNFG_ETHER.PORT_5002.UDP_P", 6},    {"CNFG_ETHER.PORT_5002.P_STATUS", 1},
      {"CNFG_SIO.COMM1_PORT.SIO_PORT", 1},  {"CNFG_SIO.COMM1_PORT.P_STATUS", 1},  {"IFACE_TRAX2.TCP_P.TCP_P", 8},
      {"IFACE_VELMO.TCP_P.TCP_P", 9},       {"SIM.PORT5005_TO_SIM.UDP_P", 7},     {"SIM.PORT5005_TO_SIM.P_STATUS", 1},
  };
  ASSERT_NO_FATAL_FAILURE(s.expect_integers(values));

  // A text: the client reports the answer's bytes.
  const test_support::DefinitionItem* item = nullptr;
  ASSERT_NO_FATAL_FAILURE(s.find("IFACE_MODE.TARNWICK.PROTOCOL_ID", &item));
  std::string out;
  test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + s.port() +
                        " read " + std::to_string(item->handle),
                    &out);
  EXPECT_NE(out.find("Tarnwick Classic v2.05\\x00"), std::string::npos) << out;
  s.controller().stop();
}

}  // namespace
