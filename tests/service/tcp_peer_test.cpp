// An independent client in Python drives the service over TCP on loopback,
// with the kernel's real clock: values of every type, batches, the write
// statuses and the change token; eight sessions and a ninth refused; sessions
// that misbehave while another keeps being served.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <chrono>
#include <thread>
#include <cstdio>
#include <memory>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>

#include "support/command.h"
#include "support/peers.h"
#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/send_evt.h"
#include "host/accounts.h"
#include "host/kernel.h"
#include "platform/ztiobus.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwControl.h"
#include "service/TwSid.h"
#include "tcp_fixture.h"

namespace {

// Runs the client; answers its exit status and keeps its output.
int run_peer(int port, const std::string& scenario, const std::string& args, std::string* output) {
  const std::string cmd = std::string("python3 ") + TC_SOURCE_DIR + "/tests/service/peer_client.py " +
                          (port > 0 ? std::to_string(port) + " " : std::string()) + scenario + args + " 2>&1";
  const test_support::CommandOutput r = test_support::run_command(cmd);
  *output += r.out;
  return r.status;
}

std::int32_t read_int(const char* name) {
  CellRef c{};
  EXPECT_TRUE(find_cell(name, c));
  const int key = host::int_lock();
  const std::int32_t v = *static_cast<std::int32_t*>(c.address);
  host::int_unlock(key);
  return v;
}

std::string temp_path(const char* stem) {
  char name[64];
  std::snprintf(name, sizeof name, "/tmp/%sXXXXXX", stem);
  const int fd = mkstemp(name);
  close(fd);
  return name;
}

int saves = 0;

// Runs fn in a kernel task and waits for it: application memory is touched
// only by the holder of the run token.
void in_task(const std::function<void()>& fn) {
  std::atomic<bool> done{false};
  host::task_spawn("test", 30, 0, 0, [&] {
    fn();
    done = true;
  });
  while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

// Logins through an account file whose hashes the system's own tool made;
// each control command refused below its level and accepted at it; the save reaches the save operation, the shutdown locks the I/O and an
// accepted reset is carried out when a tool connects next.
TEST_F(PeerTest, LoginLevelsAndControlCommands) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const std::string accounts = temp_path("accounts");
  std::string out;
  ASSERT_EQ(run_peer(0, "accounts", " " + accounts, &out), 0) << out;
  start(host::ClockMode::real, TW_LEVEL_WRITE_CONTROL_INFO, TW_LEVEL_SERVICE_USER);
  std::string error;
  ASSERT_TRUE(host::accounts_load(accounts, &error)) << error;
  std::remove(accounts.c_str());
  in_task([] {
    ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, nullptr);
    SYS_INFO_C_PWD = 0;
    SYS_INFO_LOCK_PER = 1;
    SYS_INFO_STOP_PER = 1;
    InitAppEventRing();
    saves = 0;
    tw_port.update_ee = [] { ++saves; };
  });
  EXPECT_EQ(run_peer(port(), "control", handle_args(), &out), 0) << out;
  bool reset = false;
  for (int k = 0; k < 300 && !reset; ++k) {  // the reset event follows the connect by one second
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    in_task([&reset] {
      for (std::int32_t e = TailEvent; e != HeadEvent; e = (e + 1) % kAppEventRingSize)
        reset = reset || (EventSharedMem[e].level == 4 && std::string(EventSharedMem[e].text) == "Resetting Control");
    });
  }
  EXPECT_TRUE(reset);
  in_task([] {
    EXPECT_EQ(saves, 1);
    EXPECT_STREQ(pee_ConfigID, "CFG-A");
    EXPECT_EQ(Query_IOLOCK(), 1);
    tw_port.update_ee = nullptr;
    ZTIO_BindIoLock(nullptr, nullptr, nullptr);
    SYS_INFO_LOCK_PER = SYS_INFO_STOP_PER = 0;
  });
  host::accounts_clear();
}

TEST_F(PeerTest, InterfaceDefinitionDownloadsIn4092ByteSteps) {
  start(host::ClockMode::real);
  const std::string blob = temp_path("sid");
  std::string out;
  EXPECT_EQ(run_peer(port(), "sid", handle_args() + " out=" + blob, &out), 0) << out;
  std::ifstream in(blob, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(blob.c_str());
  EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(SidZipBuffer), SidZipBufferSize));
}
