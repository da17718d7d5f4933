// The service started on the linked service application, with a free port
// offset, the rate groups' flag set and no start gate; closed and the host
// reset after the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/kernel.h"

class TcpService : public ::testing::Test {
 protected:
  // Starts with the thresholds to write control settings and to act as service
  // user (0: open to every session).
  void start(host::ClockMode mode, std::uint8_t write_level = 0, std::uint8_t service_level = 0);
  void TearDown() override;

  int port() const { return port_; }
  // "name=0x..." arguments of the handles the peer client uses.
  static std::string handle_args();

 private:
  int port_ = 0;
  bool started_ = false;
  host::ClockMode mode_ = host::ClockMode::manual;
};
