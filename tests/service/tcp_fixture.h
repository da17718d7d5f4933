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
  void start(host::ClockMode mode);
  void TearDown() override;

  int port() const { return port_; }
  // "name=0x..." arguments of the handles the peer client uses.
  static std::string handle_args();

 private:
  int port_ = 0;
  bool started_ = false;
  host::ClockMode mode_ = host::ClockMode::manual;
};
