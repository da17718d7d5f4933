// The chassis supervision thread's start part and cycles on the host's
// recording substitutes (Ethernet, SNTP, CAN LEDs) and a recording stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/net_settings.h"
#include "host/platform_services.h"
#include "tests/application/can_nodes/can_nodes.h"

namespace {

// Runs the chassis thread's start part and its cycles against host doubles and checks what they
// leave on three sides: pins, recorded platform calls and recorded stack calls. The fixture fills
// board_port.chassis with lambdas that capture nothing, so they reach the running test's record
// through the static pointer in Recorded. A test sets pins and host scripts first, runs
// ChassisStart or ChassisCycle, then compares. Calls are kept in order, so the expected lists also
// fix the sequence and show that nothing was repeated.
struct Recorded {
  static Recorded*& current() {
    static Recorded* r = nullptr;
    return r;
  }
  std::vector<std::string> calls;
  // Indexed by the number the process hook receives, which must stay within 0 to 4; the node test
  // reads entry 3 for ko_node(4).
  int processed[5] = {};
  int hooks = 0;
};

class Chassis : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    host::net_settings_reset();
    // Set before the hooks go in, since each hook that records writes through this pointer.
    Recorded::current() = &rec_;
    board_port.chassis = {
        [](int) {},
        [](int k) {
          ++Recorded::current()->processed[k];
          return 4;
        },
        [](int port, std::uint8_t id) {
          Recorded::current()->calls.push_back("go " + std::to_string(port) + " " + std::to_string(id));
        },
        [](int port, std::uint8_t id) {
          Recorded::current()->calls.push_back("pre " + std::to_string(port) + " " + std::to_string(id));
        },
        [](int) { ++Recorded::current()->hooks; },
    };
    ChassisReset();
  }
  void TearDown() override {
    // The hooks go first: Recorded::current() still points at rec_, which dies with the fixture,
    // so a hook called later would write into a dead object.
    board_port.chassis = {};
    host::net_settings_reset();
    host::reset_all();
  }
  // rfind with position 0 matches only at the start of a call, and the recorded order is kept. The
  // prefix "ZT" takes in address, mask, gateway and LED calls alike, so a test using it must leave
  // the LEDs unchanged.
  std::vector<std::string> host_calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : host::recorded_calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  std::string text(const std::string& pin) { return b_.bench().get_text("CNFG_ENET1.ENET_IPS." + pin); }
  double ips(const std::string& pin) { return b_.get("CNFG_ENET1.ENET_IPS." + pin); }

  // Declared before b_ and therefore destroyed after it.
  Recorded rec_;
  Can1Bench b_;
};

TEST_F(Chassis, HardwareAddressTexts) {
  // Only the first 12 characters are shown, in upper case and in pairs. 19 characters are still
  // accepted, 20 give dashes throughout, as does a failed read. A short text keeps what it has:
  // "abcde" fills two and a half pairs and dashes stand for the rest.
  const struct {
    int result;
    const char* platform;
    const char* shown;
  } cases[] = {
      {0, "0050c2a1b2ff", "00:50:C2:A1:B2:FF"},
      {0, "0050c2a1b2ff0011223", "00:50:C2:A1:B2:FF"},
      {0, "0050c2a1b2ff00112233", "--:--:--:--:--:--"},  // 20 characters
      {-1, "0050c2a1b2ff", "--:--:--:--:--:--"},
      {0, "", ""},
      {0, "abcde", "AB:CD:E-:--:--:--"},
  };
  for (const auto& c : cases) {
    // The script is read, changed and written back so the port's other fields stay. Platform port
    // 1 appears on the pins ending in _2, because the ports count from 0 and the pins from 1.
    host::EnetPortScript p = host::net_settings_port(1);
    p.mac_result = c.result;
    p.mac = c.platform;
    host::net_settings_set_port(1, p);
    ChassisStart();
    EXPECT_EQ(text("MAC_ADDR_2"), c.shown) << c.platform;
  }
}

TEST_F(Chassis, AddressesMasksAndGatewayAsThePlatformHoldsThem) {
  host::EnetPortScript p = host::net_settings_port(2);
  // Only the mask read of port 2 fails; its address is still expected below, as IP4_ADDR_3.
  p.mask_result = -1;
  host::net_settings_set_port(2, p);
  host::net_settings_set_gateway("not an address");
  ChassisStart();
  // The broadcast address is the address with the mask's zero bits set: 10 with mask octet 0 gives
  // 255, while 192, 168 and 1 pass unchanged under 255.
  const int want_ip[4] = {192, 168, 1, 10}, want_mask[4] = {255, 255, 255, 0}, want_bcast[4] = {192, 168, 1, 255};
  for (int k = 0; k < 4; ++k) {
    const std::string o = std::to_string(k + 1);
    EXPECT_EQ(ips("IP" + o + "_ADDR_1"), want_ip[k]);
    EXPECT_EQ(ips("MASK" + o + "_ADD_1"), want_mask[k]);
    EXPECT_EQ(ips("BCAST_IP" + o + "_1"), want_bcast[k]);
    // 256 lies outside an octet's 0 to 255, so it can't be mistaken for a real value. The
    // broadcast address needs the mask and becomes 256 with it.
    EXPECT_EQ(ips("MASK" + o + "_ADD_3"), 256) << "unreadable mask";
    EXPECT_EQ(ips("BCAST_IP" + o + "_3"), 256);
  }
  EXPECT_EQ(ips("IP4_ADDR_3"), 12);
  EXPECT_EQ(text("GATEWAY_ADDR"), "---.---.---.---");
  EXPECT_EQ(text("SNTP_ADDR"), "000.000.000.000");
  EXPECT_EQ(ips("SNTP_RATE_RD"), 300);
}

TEST_F(Chassis, RequestsAreAppliedOnceAndCleared) {
  for (int k = 0; k < 8; ++k) {
    const int v[8] = {10, 0, 0, 7, 255, 255, 0, 0};
    b_.set("CNFG_ENET2.IP_" + std::to_string(k + 1) + ".I_NAME", v[k]);
  }
  const int gw[4] = {10, 0, 0, 1}, sntp[4] = {10, 14, 128, 1};
  for (int k = 0; k < 4; ++k) {
    b_.set("CNFG_ENET1.GW_IP_" + std::to_string(k + 1) + ".I_NAME", gw[k]);
    b_.set("CNFG_SNTP.IP_" + std::to_string(k + 1) + ".I_NAME", sntp[k]);
  }
  b_.set("CNFG_ENET1.ENET_IPS.SNTP_RATE", 64);
  b_.set("CNFG_ENET1.ENET_IPS.SNTP_TIMEOUT", 5);
  b_.set("CNFG_ENET1.ENET_IPS.SNTP_ENABLE", 1);
  ChassisStart();
  update_ip_flag_1 = 1;
  update_mask_flag_1 = 1;
  update_gw_flag = 1;
  update_sntp_flag = 1;
  ChassisCycle();
  // The second cycle would repeat every call if a flag were still set; the lists below allow each
  // call once.
  ChassisCycle();
  EXPECT_EQ(host_calls("ZT"), (std::vector<std::string>{"ZTIPSet 1 10.0.0.7", "ZTMaskSet 1 255.255.0.0",
                                                         "ZTGatewaySet 0 10.0.0.1"}));
  // The client starts last, after its server address, rate and time-out are in place.
  EXPECT_EQ(host_calls("YVSntp"),
            (std::vector<std::string>{"YVSntp_SetServerAddress 10.14.128.1", "YVSntp_SetUpdateRate 64",
                                      "YVSntp_SetServerTimeout 5", "YVSntp_ClientStart"}));
  for (std::int32_t flag : {update_ip_flag_1, update_mask_flag_1, update_gw_flag, update_sntp_flag}) EXPECT_EQ(flag, 0);
  EXPECT_EQ(ips("IP1_ADDR_2"), 10);
  EXPECT_EQ(ips("IP4_ADDR_2"), 7);
  EXPECT_EQ(ips("MASK3_ADD_2"), 0);
  EXPECT_EQ(text("GATEWAY_ADDR"), "010.000.000.001");
  EXPECT_EQ(text("SNTP_ADDR"), "010.014.128.001");
  EXPECT_EQ(ips("SNTP_RATE_RD"), 64);
  EXPECT_EQ(ips("SNTP_TIMEOUT_RD"), 5);
  EXPECT_EQ(ips("SNTP_ENABLED"), 1);
}

TEST_F(Chassis, LedTwoShowsItsLastWriterAndTheSerialHookComesEvery82ndCycle) {
  b_.set("CNFG_CAN2.CAN2_NTW1.GRN_LED", 1);
  b_.set("CNFG_CAN3.NETWORK3.RED_LED", 1);
  b_.set("CNFG_CAN1.NETWORK1.GRN_LED", 1);
  ChassisCycle();
  // CAN2 and CAN3 share LED 2, and CAN3's red comes second and stays. The order is the cycle's
  // own: CAN1's pin was set last, yet its call is first.
  EXPECT_EQ(host_calls("ZTCanLed"), (std::vector<std::string>{"ZTCanLed1Green", "ZTCanLed2Green", "ZTCanLed2Red"}));
  // 80 more cycles make 81, one short of the hook.
  for (int c = 1; c < 81; ++c) ChassisCycle();
  EXPECT_EQ(host_calls("ZTCanLed").size(), 3u) << "no change, no call";
  EXPECT_EQ(rec_.hooks, 0);
  ChassisCycle();  // the 82nd
  EXPECT_EQ(rec_.hooks, 1);
  for (int c = 0; c < 82; ++c) ChassisCycle();
  EXPECT_EQ(rec_.hooks, 2);
}

TEST_F(Chassis, NodesStartOnlyWhenFinishedAndFaultFree) {
  b_.set("CNFG_CAN2.CAN2_NTW1.NTW_OPEN", 1);
  b_.set("CNFG_CAN2.CAN2_NTW1.NMT_STATUS", 4);
  b_.set("CNFG_CAN2.KO4_ENA.B_NAME", 1);
  b_.set(ko_node(4) + "NODE_STATUS", 1u << 16);  // start-up running
  b_.set(ko_node(4) + "CFG_FAULT", 0);
  ChassisCycle();
  EXPECT_EQ(rec_.processed[3], 1) << "steps go on while the network is not operational";
  EXPECT_TRUE(rec_.calls.empty());
  EXPECT_EQ(b_.get(ko_node(4) + "ENA_SEEN"), 0);

  b_.set("CNFG_CAN2.CAN2_NTW1.NMT_STATUS", 5);
  ChassisCycle();
  EXPECT_EQ(b_.get(ko_node(4) + "ENA_SEEN"), 1) << "seen at once";
  EXPECT_TRUE(rec_.calls.empty()) << "start-up not finished";
  // The finished bit is enough for the start, even with bit 16 still set. Two cycles follow, and
  // only one go call may appear.
  b_.set(ko_node(4) + "NODE_STATUS", KO_FINISHED | (1u << 16));
  ChassisCycle();
  ChassisCycle();
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"go 1 4"}));
  EXPECT_EQ(b_.get(ko_node(4) + "STARTED"), 1);

  // Disabled: enter pre-operational once; enabled again with a fault: no start.
  b_.set("CNFG_CAN2.KO4_ENA.B_NAME", 0);
  ChassisCycle();
  // Set before the node is enabled again, so the cycle that sees the enable already sees the
  // fault.
  b_.set(ko_node(4) + "CFG_FAULT", 1);
  b_.set("CNFG_CAN2.KO4_ENA.B_NAME", 1);
  ChassisCycle();
  ChassisCycle();
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"go 1 4", "pre 1 4"}));
  EXPECT_EQ(b_.get(ko_node(4) + "STARTED"), 0);
  EXPECT_EQ(b_.get(ko_node(4) + "GO_OP_DONE"), 1);
}

TEST_F(Chassis, FailedPeriodicReadsCost32AndFiveLoseTheNode) {
  b_.set("CNFG_CAN2.CAN2_NTW1.NTW_OPEN", 1);
  const std::string n = ko_node(1);
  for (int k = 1; k <= 5; ++k) {
    // Armed anew on each round, because the cycle clears KO_FAILED.
    b_.set(n + "CURRENT_SDO", 2);
    b_.set(n + "NODE_STATUS", KO_FINISHED | KO_FAILED | (1u << 16));
    ChassisCycle();
    EXPECT_EQ(b_.get(n + "SDO_SLIP"), 32 * k);
    EXPECT_EQ(static_cast<std::uint32_t>(b_.get(n + "NODE_STATUS")) & KO_FAILED, 0u);
    EXPECT_EQ(b_.get(n + "COMM_LOST"), k == 5 ? 1 : 0) << k;
  }
  ChassisCycle();  // a good read found again
  // The count stood at 5 x 32 = 160; a good cycle takes off 1.
  EXPECT_EQ(b_.get(n + "SDO_SLIP"), 159);
}

}  // namespace
