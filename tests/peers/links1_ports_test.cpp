// The ports of Modbus link 1 on the real device layer, serving the tables of
// the link's slave block on the bench, against mbpoll and a libmodbus client:
// the master's writes reach the application while a port is alive, and return
// to 0 once every port has been silent beyond its time-out; a port that is not
// in use answers a write but does not store it. The bench's passes run in a
// task of the kernel, between the ports' requests.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "application/links/mod_link1.h"
#include "support/app_bench.h"
#include "support/controller_process.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/registry.h"
#include "host/net.h"
#include "host/serial_port.h"
#include "modbus/mod_peer.h"
#include "modbus/scan_tcp.h"
#include "platform/ztosproc.h"

namespace {

using namespace modpeer;
using namespace std::chrono_literals;

constexpr RateGroup R160 = RateGroup::R160;
// A port offset of this program's own, so that test programs side by side
// (two test commands on one machine) never share the ports.
const int kOffset = test_support::free_port_offset();
const int kTcpPort = 502 + kOffset;

bool has(const Output& o, const std::string& text) { return o.out.find(text) != std::string::npos; }

class Link1Ports : public ::testing::Test {
 protected:
  AppBench b{sheets_named({"C_COMM", "CNFG_COMMS", "MOD", "MOD_BW"}), {.allow_stubs = true, .runtime_pins = false}};
  ModLink1Block* m = nullptr;
  std::int32_t serial_device = 1;  // the serial port, as the start-up sets it
  TCPModEntry routes[2] = {{-1, -1, -1}, {-1, -1, -1}};

  void SetUp() override {
    host::reset_all();
    InitAppEventRing();
    std::fill(std::begin(_modSPid), std::end(_modSPid), -1);
    host::set_clock_mode(host::ClockMode::real);
    host::net_reset();
    host::set_port_offset(kOffset);
    host::set_listen_address(host::kLoopback);
    ApplicationRunning = 1;
    b.start();
    m = mod_link1_block();
    ASSERT_NE(m, nullptr);
    b.set("PWR_UP_MSG.N_ERR_DLY.DELAY", 1);
    b.set("CNFG_ETHER.NETADDR_1.TCP_P", 2);
    b.set("MOD.MOD1.AW_M_1", 0.5);
  }
  void TearDown() override {
    in_task([] {
      if (_scan_tcpPid > 0) ZTOS_KillProcess(_scan_tcpPid);
      _scan_tcpPid = 0;
      modbus_stop();
      DeleteDevs();
    });
    TCPMods = nullptr;
    ApplicationRunning = 0;
    host::reset_all();
    host::serial_reset();
    host::net_reset();
  }

  void passes(int n) {
    in_task([this, n] { b.run_passes(R160, n); });
  }
  double get(const std::string& name) {
    return locked([&] { return b.get(name); });
  }
  std::int32_t* cell(const char* name) { return static_cast<std::int32_t*>(b.address(name)); }

  // Starts link port n (1 serial, 2 or 3 network) as the start-up does.
  void start_port(int n, std::int32_t* device, const char* protocol) {
    const int k = n - 1;
    in_task([this, k, device, protocol] {
      modbus(device, m->ADDR[k].get(), cell(protocol), nullptr, m->bw.data(), 0, 113, m->br.data(), 0, 545,
             m->ar.data(), 0, 249, m->aw.data(), 0, 9, m->ERRC[k].get(), m->MSGC[k].get(), m->ERR_NUM[k].get(),
             6 + k, 0, m->TIME_OUT[k].get(), m->COIL_WE[k].get(), m->REG_WE[k].get());
    });
  }
  static std::string libmodbus(const std::string& args) {
    const Output o = run(std::string(kPython) + " " + script("links1_link.py") + " tcp " + std::to_string(kTcpPort) +
                         " 2 " + args);
    return o.out;
  }
  // One mbpoll request to port 2; its answer is awaited for mbpoll's longest
  // time-out, 10 s. A connection the listener refused carried no request, so
  // it is tried again for up to 20 s while the listener is not yet open.
  static Output mbpoll_tcp(const std::string& args) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    for (;;) {
      Output o = run("mbpoll -m tcp -p " + std::to_string(kTcpPort) + " -1 -o 10 -a 2 " + args);
      if (o.out.find("Connection refused") == std::string::npos || std::chrono::steady_clock::now() > until) return o;
      std::this_thread::sleep_for(200ms);
    }
  }
};

TEST_F(Link1Ports, TcpMasterWritesUntilEveryPortFallsSilent) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  b.set("C_COMM.C1.IN", 1);
  passes(1);
  ASSERT_EQ(get("MOD.PORT2_COMM_USED.I_SW"), 2);
  ASSERT_EQ(*m->ADDR[1], 2);
  // The listener's route to port 2: its device and slave-address words.
  const auto index = [](const std::int32_t* p) { return static_cast<std::int32_t>(p - mr_i); };
  routes[0] = {MEM_MR, index(cell("MOD.PORT2_COMM_USED.I_SW")), index(m->ADDR[1].get())};
  TCPMods = routes;
  in_task([] { ZTIO_devInit(2); });
  start_port(2, cell("MOD.PORT2_COMM_USED.I_SW"), "CNFG_COMMS.PORT2_PROTO.I_NAME");
  in_task([] { scan_tcp_start(); });
  std::this_thread::sleep_for(2500ms);

  EXPECT_TRUE(has(mbpoll_tcp("-t 0 -r 5 127.0.0.1 1"), "Written 1 references"));
  EXPECT_TRUE(has(mbpoll_tcp("-t 4 -r 1 127.0.0.1 65535 40000"), "Written 2 references"));
  EXPECT_EQ(locked([this] { return m->bw[4]; }), 1u);
  passes(1);
  EXPECT_EQ(get("MOD.MOD1.LNK_ERR_2"), 0);
  EXPECT_EQ(get("MOD.MOD1.BW_V_5"), 1);
  EXPECT_FLOAT_EQ(get("MOD.MOD1.AW_V_1"), -0.5);
  EXPECT_FLOAT_EQ(get("MOD.MOD1.AW_V_2"), -25536);
  EXPECT_EQ(libmodbus("coils 0 8"), "0 0 0 0 1 0 0 0\n");
  EXPECT_EQ(libmodbus("holding 0 2"), "65535 40000\n");

  // Ports 1 and 3 never heard a request; port 2 now stays silent.
  passes(64);
  EXPECT_EQ(get("MOD.MOD1.LNK_ERR_1") + get("MOD.MOD1.LNK_ERR_2") + get("MOD.MOD1.LNK_ERR_3"), 3);
  EXPECT_EQ(get("MOD.MOD1.BW_V_5"), 0);
  EXPECT_EQ(get("MOD.MOD1.AW_V_1"), 0);
  EXPECT_EQ(libmodbus("coils 0 8"), "0 0 0 0 0 0 0 0\n");
  EXPECT_EQ(libmodbus("holding 0 2"), "0 0\n");
}

TEST_F(Link1Ports, PortNotInUseAnswersAWriteButDoesNotStoreIt) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  b.set("C_COMM.C3.IN", 2);  // RTU
  passes(1);
  ASSERT_EQ(get("MOD.PORT1_ENBL_WRT.AND"), 0);
  in_task([] {
    ZTIO_devInit(1);
    for (auto [code, value] : {std::pair{0, 12}, {4, 1}, {7, 3}, {8, 2}, {15, 1}}) ZTIO_devControl(1, code, value, 0);
  });
  const std::string tty = host::serial_peer_path("/tyCo/0");
  ASSERT_FALSE(tty.empty());
  start_port(1, &serial_device, "C_COMM.C3.I_NAME");
  std::this_thread::sleep_for(3800ms);
  const std::string write = "mbpoll -m rtu -a 1 -b 115200 -P none -1 -o 10 -t 0 -r 5 " + tty + " 1";

  // No pass runs between the write and the look at the table.
  EXPECT_TRUE(has(run(write), "Written 1 references"));
  EXPECT_EQ(locked([this] { return m->bw[4]; }), 0u);
  EXPECT_EQ(locked([this] { return *m->ERRC[0]; }), 0) << "an answered write is no error";

  // The link in use: the same write is stored and taken.
  b.set("C_COMM.C1.IN", 1);
  passes(1);
  ASSERT_EQ(get("MOD.PORT1_ENBL_WRT.AND"), 1);
  EXPECT_TRUE(has(run(write), "Written 1 references"));
  EXPECT_EQ(locked([this] { return m->bw[4]; }), 1u);
  passes(1);
  EXPECT_EQ(get("MOD.MOD1.BW_V_5"), 1);
}

}  // namespace
