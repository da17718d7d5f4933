// An independent client in Python drives the service over TCP on loopback,
// with the kernel's real clock: values of every type, batches, the write
// statuses and the change token; eight sessions and a ninth refused; sessions
// that misbehave while another keeps being served.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "executive/link.h"
#include "host/kernel.h"
#include "tcp_fixture.h"

namespace {

// Runs the client; answers its exit status and keeps its output.
int run_peer(int port, const std::string& scenario, const std::string& args, std::string* output) {
  const std::string cmd = std::string("python3 ") + TC_SOURCE_DIR + "/tests/service/peer_client.py " +
                          std::to_string(port) + " " + scenario + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), buf.size(), p)) *output += buf.data();
  return pclose(p);
}

std::int32_t read_int(const char* name) {
  CellRef c{};
  EXPECT_TRUE(find_cell(name, c));
  const int key = host::int_lock();
  const std::int32_t v = *static_cast<std::int32_t*>(c.address);
  host::int_unlock(key);
  return v;
}

}  // namespace

using PeerTest = TcpService;

TEST_F(PeerTest, ValuesOfEveryTypeBatchesStatusesAndTheChangeToken) {
  start(host::ClockMode::real);
  std::string out;
  EXPECT_EQ(run_peer(port(), "values", handle_args(), &out), 0) << out;
  EXPECT_EQ(read_int("TW.MODE.IN"), 12) << "the last write reached the application memory";
}

TEST_F(PeerTest, EightSessionsAndANinthRefused) {
  start(host::ClockMode::real);
  std::string out;
  EXPECT_EQ(run_peer(port(), "sessions", handle_args(), &out), 0) << out;
}

TEST_F(PeerTest, MisbehavingSessionsDoNotDisturbTheOthers) {
  start(host::ClockMode::real);
  std::string out;
  EXPECT_EQ(run_peer(port(), "abuse", handle_args(), &out), 0) << out;
}
