// The pieces of this part in the whole application: the order of the first
// 80 ms task and of task 19, the stubs they still read, and the settings'
// initial values and limits.
//
// The Ethernet and time-synchronisation requests, the configuration lists of
// the network settings, the serial port's settings as the housekeeping task
// applies them, and the network-B node pieces of the 80 ms task 19.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/VantaCommPorts.h"
#include "application/links/eth_serial.h"
#include "executive/chassis_requests.h"
#include "executive/rederive.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "support/link_checks.h"
#include "tests/application/links/links.h"

namespace {

// The blocks of this part (other blocks of the same sheets belong to others).
const std::vector<std::string> kOwnBlocks = {
    "CNFG_ENET1.",          "CNFG_ENET2.",          "CNFG_ENET3.",         "CNFG_SIO.",
    "CNFG_ETHER.",          "CNFG_COM_TRAX.",       "CNFG_COM_VLMO.",      "VANTAT92_IO.INIT_BLINK.",
    "VANTAT92_IO.KEYPAD_T92.", "CNFG_CAN2.KO3_INIT", "CNFG_CAN2.KO4_",     "CNFG_CAN2.KO5_",
    "CNFG_CAN2.KO_RST.",    "CNFG_CAN2.RST_CAN2.",  "CNFG_CAN2.RXTXERRS.", "CNFG_CAN2.USE_DEG_F.",
    "CNFG_CAN2.USE_KO.",    "IFACE_TRAX2.AUTORST_COMMERR.", "IFACE_VQR.VQR300.RD_03.", "IFACE_VQR.VQR300.TPDO3_",
    "IFACE_IN_ACCEL.START_TO_", "ACCEL_CTRL.NOR."};

using Links4Whole = test_support::WholeAppLink;

// Steps of one task function in the order written, each checked against the
// listing: same task function, later index than the step before.
void expect_order(const std::string& task, const std::vector<std::string>& steps) {
  test_support::expect_in_order({{task, steps}});
}

TEST_F(Links4Whole, FirstEightyMsTaskRunsItsPiecesInOrder) {
  ASSERT_TRUE(report.ok());
  // The order is relative: other steps may stand between two listed ones. A step moved ahead of
  // the one that feeds it would work on the value of the pass before.
  expect_order("_R80_TASK_1",
               {// 1. the relay's message 3
                "IFACE_VQR.VQR300.RD_03", "IFACE_VQR.VQR300.TPDO3_MUX_ID", "IFACE_VQR.VQR300.TPDO3_DATA_BYTE3456",
                // 2. start-phase gate of the acceleration limiter
                "IFACE_IN_ACCEL.START_TO_L1", "IFACE_IN_ACCEL.START_TO_L1_OVRD", "IFACE_IN_ACCEL.START_TO_RTD",
                "IFACE_IN_ACCEL.START_TO_RTD_OVRD", "ACCEL_CTRL.NOR",
                // 4. reset contact
                "RESET.DEBUG_RST", "RESET.RESET_DI", "RESET.RMT_LCL_RS",
                // 5. panel
                "VANTAT92_IO.INIT_BLINK", "VANTAT92_IO.KEYPAD_T92",
                // 6. keypad reset, 7. coil list, 8. Modbus reset
                "RESET.RST_KEYPAD", "MOD_BW.OR_ENABLE", "MOD_BW.BW_CMD_EN", "RESET.RST_M1",
                // 9. synchronizer link's automatic reset
                "IFACE_TRAX2.AUTORST_COMMERR", "RESET.RST_OPC"});
  // The power-up delay and its one-shot come before the gates, the gates before the address steps.
  // This lets a delay of 0 reach the request flags within a single pass, as the power-up test
  // below expects.
  expect_order("_R80_TASK_19",
               {"CNFG_CAN2.KO3_INIT", "CNFG_CAN2.KO3_INIT_OS", "CNFG_CAN2.KO5_INIT_OS", "CNFG_CAN2.KO4_ENA",
                "CNFG_CAN2.KO_RST", "CNFG_CAN2.RST_CAN2", "CNFG_CAN2.USE_KO", "CNFG_ENET1.GATE_OR",
                "CNFG_ENET1.SET_GATEWAY", "CNFG_ENET1.PWR_UP_DLY", "CNFG_ENET1.PWR_UP_DLY_OS",
                "CNFG_ENET1.INIT_ENET3", "CNFG_ENET1.OR", "CNFG_ENET2.OR", "CNFG_ENET3.OR", "CNFG_ENET1.SET_IP_1",
                "CNFG_ENET1.SET_IP_3", "CNFG_ENET1.ENET_IPS"});
  // Only warnings that mention one of these names count here, wherever the name stands in the
  // text; others are ignored by this test.
  for (const std::string& w : report.warnings)
    for (const char* own : {"CNFG_ENET", "KEYPAD_T92", "INIT_BLINK", "IFACE_IN_ACCEL.START_TO", "CNFG_CAN2.KO"})
      EXPECT_EQ(w.find(own), std::string::npos) << w;
}

TEST_F(Links4Whole, SettingsHaveTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  struct Row {
    const char* pin;
    double init, min, max;
  };
  const Row rows[] = {
      {"VANTAT92_IO.KEYPAD_T92.DELAY_TIME", 100, 10, 1000}, {"CNFG_ENET1.PWR_UP_DLY.DLY_TIME", 5, 0, 120},
      {"CNFG_ENET1.ENET_IPS.SNTP_RATE", 300, 1, 9999},      {"CNFG_ENET1.ENET_IPS.SNTP_TIMEOUT", 300, 1, 9999},
      {"CNFG_ENET3.IP_1.IN", 192, 0, 255},                  {"CNFG_ENET3.IP_8.IN", 0, 0, 255},
      {"CNFG_COM_VLMO.IP_4.IN", 5, 0, 255},                 {"CNFG_COM_VLMO.SLAV_ADDR.IN", 247, 1, 255},
      {"CNFG_SIO.COMM1_PORT.BAUD", 12, 1, 12},              {"CNFG_SIO.COMM1_PORT.STOP", 1, 1, 3},
      {"CNFG_SIO.COMM1_PORT.ENDLINE", 3, 1, 3},             {"CNFG_SIO.COMM1_PORT.DRIVER", 1, 1, 3},
      {"CNFG_CAN2.RST_CAN2.DLY_TIME", 60, 10, 600},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pin);
    const auto it = loaded_app()->pins.find(r.pin);
    // A missing pin ends the whole test, because the next line dereferences the iterator; the rows
    // after it are then not checked.
    ASSERT_NE(it, loaded_app()->pins.end());
    const PinDecl& d = *it->second.second;
    // Checked before the limits are read through extra below.
    ASSERT_TRUE(d.tunable);
    EXPECT_EQ(d.init, r.init);
    EXPECT_EQ(d.extra->min, r.min);
    EXPECT_EQ(d.extra->max, r.max);
  }
  // On/off settings have no limits to compare; instead they must be both tunable and saved.
  struct Flag {
    const char* pin;
    bool init;
  };
  // INIT_ENET1 is off while INIT_ENET2 and INIT_ENET3 are on, which is why the power-up test
  // expects requests for the second and third port and none for the first.
  for (const Flag& f : {Flag{"CNFG_ENET1.INIT_ENET1.IN_2", false}, Flag{"CNFG_ENET1.INIT_ENET2.IN_2", true},
                        Flag{"CNFG_ENET1.INIT_ENET3.IN_2", true}, Flag{"CNFG_ENET1.ENET_IPS.SNTP_ENABLE", false},
                        Flag{"CNFG_CAN2.USE_DEG_F.IN", true}, Flag{"CNFG_CAN2.KO4_ENA.IN", false},
                        Flag{"CNFG_SIO.COMM1_PORT.P_FLUSH", false}}) {
    SCOPED_TRACE(f.pin);
    const auto it = loaded_app()->pins.find(f.pin);
    ASSERT_NE(it, loaded_app()->pins.end());
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved);
    EXPECT_EQ(it->second.second->init, f.init ? 1 : 0);
  }
}

}  // namespace

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

// This order is the layout of every expected vector below: entries 0 to 2 are addresses, 3 to 5
// masks, 6 the gateway, 7 time synchronisation. A flag put in the middle would shift them all.
// Pointers are returned so that clear_requests can write through them.
std::vector<std::int32_t*> request_flags() {
  return {&update_ip_flag_0,   &update_ip_flag_1,   &update_ip_flag_2, &update_mask_flag_0,
          &update_mask_flag_1, &update_mask_flag_2, &update_gw_flag,   &update_sntp_flag};
}
// The flags are globals and outlive a bench, so whatever one test leaves set would show up in the
// next.
void clear_requests() {
  for (std::int32_t* f : request_flags()) *f = 0;
}
// The requests as ip 0-2, mask 0-2, gateway, SNTP.
std::vector<std::int32_t> requests() {
  std::vector<std::int32_t> v;
  for (std::int32_t* f : request_flags()) v.push_back(*f);
  return v;
}

// Builds the network sheets with the request flags cleared on both sides: at construction against
// leftovers, at destruction for whichever test comes next.
class NetBench : public Links4Bench {
 public:
  NetBench() : Links4Bench({"CNFG_ENET1", "CNFG_ENET2", "CNFG_ENET3", "CNFG_SNTP"}) { clear_requests(); }
  ~NetBench() { clear_requests(); }
  void press(const std::string& in) {
    set(in, 1);
    // The pin is written first, so the call finds the new value behind the address it is given.
    special_case_tune(bench().address(in));
  }
};

TEST(Links4Ethernet, ListsTakeTheirSettingsOnlyInConfigurationMode) {
  NetBench b;
  // This lock at 1 is configuration mode; the first pass in it carries the initial settings into
  // the lists.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_ENET1.IP_1.I_NAME"), 172);
  EXPECT_EQ(b.get("CNFG_ENET1.GW_IP_4.I_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_ENET2.IP_8.I_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_ENET3.CONFIG_IP.LIST_3"), 129);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  // Changed outside configuration mode. Port 1's name comes from its list, so both stay at 172
  // through three passes; port 3's name follows its tunable while its list stays at 129.
  b.set("CNFG_ENET1.CONFIG_IP.IN_1", 10);
  b.set("CNFG_ENET3.IP_3.IN", 7);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CNFG_ENET1.CONFIG_IP.LIST_1"), 172);
  EXPECT_EQ(b.get("CNFG_ENET1.IP_1.I_NAME"), 172);
  EXPECT_EQ(b.get("CNFG_ENET3.IP_3.I_NAME"), 7) << "port 3's names follow their tunables at once";
  EXPECT_EQ(b.get("CNFG_ENET3.CONFIG_IP.LIST_3"), 129) << "... its list only in configuration mode";
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  // One pass in configuration mode is enough to take over both waiting changes.
  b.run_passes(R160);
  EXPECT_EQ(b.get("CNFG_ENET1.IP_1.I_NAME"), 10);
  EXPECT_EQ(b.get("CNFG_ENET3.CONFIG_IP.LIST_3"), 7);
}

// As shipped ports 2 and 3 are set once after the power-up delay; with a delay
// of 0 the pulse starts in the first pass.
TEST(Links4Ethernet, PowerUpRequestsPortsTwoAndThreeOnce) {
  for (const double delay : {0.0, 5.0}) {
    SCOPED_TRACE(delay);
    // A new bench for each delay, which also clears the flags.
    NetBench b;
    b.set("CNFG_ENET1.PWR_UP_DLY.DLY_TIME", delay);
    b.run_passes(R80);
    // Entries 1 and 2 are the addresses and 4 and 5 the masks of the second and third port.
    const std::vector<std::int32_t> none(8, 0), ports_2_3 = {0, 1, 1, 0, 1, 1, 0, 0};
    if (delay == 0.0) {
      EXPECT_EQ(b.get("CNFG_ENET1.PWR_UP_DLY_OS.ONE_SHOT"), 1);
      EXPECT_EQ(requests(), ports_2_3);
    } else {
      EXPECT_EQ(requests(), none);
      b.run_passes(R80, 62);  // 62 x 0.08 s < 5 s
      EXPECT_EQ(requests(), none);
      // With the first pass this makes 65 in all; 64 intervals of 0.08 s are 5.12 s, so the delay
      // has run out.
      b.run_passes(R80, 2);
      EXPECT_EQ(requests(), ports_2_3);
    }
    clear_requests();  // the chassis thread applied them
    // Another 3.2 s: neither the rest of the pulse nor its end may raise a flag the thread has
    // already cleared.
    b.run_passes(R80, 40);
    EXPECT_EQ(requests(), none) << "one request per power-up";
  }
}

TEST(Links4Ethernet, ConfirmationsRequestOnlyInConfigurationModeExceptTimeSync) {
  struct Case {
    int channel;
    bool config_mode;
    std::vector<std::int32_t> expected;
  };
  // Channel 1 asks for the first port's address and mask, 3 for the third port's, 4 for the
  // gateway, 5 for time synchronisation. Only channel 5 is expected to work outside configuration
  // mode.
  const Case cases[] = {
      {1, false, {0, 0, 0, 0, 0, 0, 0, 0}}, {1, true, {1, 0, 0, 1, 0, 0, 0, 0}},
      {3, true, {0, 0, 1, 0, 0, 1, 0, 0}},  {4, true, {0, 0, 0, 0, 0, 0, 1, 0}},
      {4, false, {0, 0, 0, 0, 0, 0, 0, 0}}, {5, false, {0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("channel " + std::to_string(c.channel) + (c.config_mode ? " in" : " outside") +
                 " configuration mode");
    NetBench b;
    // The longest delay allowed. The ten passes of a case last 1.6 s, so the power-up pulse can't
    // add its own requests.
    b.set("CNFG_ENET1.PWR_UP_DLY.DLY_TIME", 120);
    b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", c.config_mode);
    b.run_passes(R160, 2);
    b.press("CNFG_ENET1.QT_CONFIRM_IP.IN_" + std::to_string(c.channel));
    // 8 x 0.16 s = 1.28 s, past the end of the hold, so the input must read 0 again below.
    b.run_passes(R160, 8);  // the command is held 1 s
    EXPECT_EQ(requests(), c.expected);
    EXPECT_EQ(b.get("CNFG_ENET1.QT_CONFIRM_IP.IN_" + std::to_string(c.channel)), 0) << "the command ended";
  }
}

TEST(Links4Ethernet, RequestTunableOfAPortSetsItsAddress) {
  NetBench b;
  b.set("CNFG_ENET1.PWR_UP_DLY.DLY_TIME", 120);
  b.run_passes(R80, 2);
  b.set("CNFG_ENET2.OR.IN_1", 1);
  b.run_passes(R80, 30);
  EXPECT_EQ(requests(), (std::vector<std::int32_t>{0, 1, 0, 0, 1, 0, 0, 0}));
  clear_requests();
  // The second port's input is still 1 here. The vector below has only the gateway's entry set, so
  // a request comes from the input's rise and not from its level.
  b.set("CNFG_ENET1.GATE_OR.IN_1", 1);
  // One pass is enough, because GATE_OR runs ahead of SET_GATEWAY in task 19.
  b.run_passes(R80);
  EXPECT_EQ(requests(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(b.get("CNFG_ENET1.ENET_IPS.SNTP_FAULT"), 0);
}

// The serial port's device-layer requests, recorded by a device table whose
// serial entry only records.
struct SerialRecorder {
  // Static because the control entry is a lambda without captures and has no object to write to.
  // All recorders share it, so the constructor and cycle() both empty it.
  static inline std::vector<std::pair<std::int32_t, std::intptr_t>> calls;
  DeviceEntry table[ndevs];
  SerialRecorder() {
    // Every device keeps its usual entry; only the control function of the serial one is replaced
    // below.
    for (int d = 0; d < ndevs; ++d) table[d] = devtab[d];
    table[kSerialDevice].control = [](const DeviceEntry*, std::int32_t code, std::intptr_t value, std::intptr_t) {
      calls.emplace_back(code, value);
      return std::uint32_t{0};
    };
    calls.clear();
    ZTIO_useTable(table);
  }
  // Withdraws the table before its memory goes with this object.
  ~SerialRecorder() { ZTIO_useTable(nullptr); }
  // The calls of one housekeeping cycle.
  static std::vector<std::pair<std::int32_t, std::intptr_t>> cycle() {
    // Emptied first, so the result holds this cycle's calls alone.
    calls.clear();
    CheckTTYControlPrams();
    return calls;
  }
};

using Calls = std::vector<std::pair<std::int32_t, std::intptr_t>>;

TEST(Links4Serial, OneSettingPerCallAndEverySettingOnceAfterStart) {
  Links4Bench b({"CNFG_SIO"});
  SerialRecorder rec;
  // The applied copies start at 0: the first ten calls apply every setting
  // in turn, with its control code.
  const Calls start = {{0, 12}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 3}, {8, 2}, {14, 1}};
  for (const auto& expected : start) EXPECT_EQ(rec.cycle(), Calls{expected});
  // The eleventh call finds every applied copy equal to its setting and sends nothing.
  EXPECT_EQ(rec.cycle(), Calls{});

  b.set("CNFG_SIO.COMM1_PORT.BAUD", 8);
  b.set("CNFG_SIO.COMM1_PORT.PARITY", 3);
  // Two settings changed together still go out one per call, baud (code 0) before parity (code 3).
  EXPECT_EQ(rec.cycle(), (Calls{{0, 8}}));
  EXPECT_EQ(rec.cycle(), (Calls{{3, 3}}));
  EXPECT_EQ(rec.cycle(), Calls{});

  // A flush on the rising edge only; the falling edge spends a call.
  b.set("CNFG_SIO.COMM1_PORT.P_FLUSH", 1);
  b.set("CNFG_SIO.COMM1_PORT.ECHO", 2);
  // The flush goes ahead of the echo change made at the same time, which waits for the next call.
  EXPECT_EQ(rec.cycle(), (Calls{{16, 0}}));
  EXPECT_EQ(rec.cycle(), (Calls{{6, 2}}));
  b.set("CNFG_SIO.COMM1_PORT.P_FLUSH", 0);
  EXPECT_EQ(rec.cycle(), Calls{});
  EXPECT_EQ(rec.cycle(), Calls{});
}

TEST(Links4Serial, PeerAddressesOfTheSocketDevicesAtStart) {
  Links4Bench b({"CNFG_ETHER"});
  // Filled with values other than 0, so a 0 found later was written by InitEthPorts and a 77 was
  // left alone.
  for (std::int32_t d = 0; d < ndevs; ++d) {
    PentEthPortIP[d] = 0x01020304;
    PentEthPortNum[d] = 77;
  }
  // The octets are saved values only (no name): set through the block.
  UdpDevicePins* port = nullptr;
  // Searches every category's blocks for the one with this path and name; the assertion below
  // catches a renamed block before the null pointer is used.
  for (const auto& c : loaded_app()->decl->categories())
    for (const auto& blk : c->blocks())
      if (c->path() == "CNFG_ETHER" && blk->name == "PORT_5002") port = block_object<UdpDevicePins>(*blk);
  ASSERT_NE(port, nullptr);
  const int octets[4] = {192, 168, 1, 200};
  for (int k = 0; k < 4; ++k) *port->OCTET[static_cast<std::size_t>(k)] = octets[k];
  InitEthPorts();
  for (std::int32_t d : kTcpDevices) EXPECT_EQ(PentEthPortIP[d], 0u) << d;
  EXPECT_EQ(PentEthPortIP[4], 0u);
  // The first octet is the highest byte: 192, 168, 1, 200 are C0, A8, 01, C8.
  EXPECT_EQ(PentEthPortIP[6], 0xC0A801C8u);
  EXPECT_EQ(PentEthPortIP[7], 0u) << "the simulator's device: its sheet is not built";
  for (std::int32_t d : kUdpDevices) EXPECT_EQ(PentEthPortNum[d], 0u) << d;
  EXPECT_EQ(PentEthPortNum[1], 77u) << "other devices keep theirs";
  // The arrays are globals; later tests must not find these values.
  for (std::int32_t d = 0; d < ndevs; ++d) PentEthPortIP[d] = PentEthPortNum[d] = 0;
}

// Counts the passes a signal is on and its changes from 0 to 1. last starts at 0, so a signal
// already on at the first look counts as a rise: 0, 1, 1, 0, 1 gives on 3 and rises 2.
struct Trace {
  int on = 0, rises = 0, last = 0;
  void see(double v) {
    const int now = v != 0 ? 1 : 0;
    on += now;
    rises += now && !last;
    last = now;
  }
};

TEST(Links4Nodes, InitialisationPulsesAndSettingsOfNetworkB) {
  Links4Bench b({"CNFG_CAN2"});
  b.run_passes(R80);
  EXPECT_EQ(b.get("CNFG_CAN2.KO4_ENA.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CAN2.KO4_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(b.get("CNFG_CAN2.KO5_ENA.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CAN2.RXTXERRS.I_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CAN2.USE_DEG_F.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_CAN2.USE_KO.B_NAME"), 0);

  // A node's own command pulses that node; the all-nodes flag pulses all three.
  b.set("CNFG_CAN2.INIT_NODES.OUT_4", 1);
  Trace n3, n4, n5;
  // The command stays at 1 for all 30 passes (2.4 s), yet one rise is expected: the pulse comes
  // from the edge and ends by itself. Its 13 passes are 1.04 s.
  for (int k = 0; k < 30; ++k) {
    b.run_passes(R80);
    n3.see(b.get("CNFG_CAN2.KO3_INIT_OS.ONE_SHOT"));
    n4.see(b.get("CNFG_CAN2.KO4_INIT_OS.ONE_SHOT"));
    n5.see(b.get("CNFG_CAN2.KO5_INIT_OS.ONE_SHOT"));
  }
  EXPECT_EQ(n4.rises, 1);
  EXPECT_EQ(n4.on, 13);
  // Neither count can be negative, so a sum of 0 means both nodes stayed off.
  EXPECT_EQ(n3.on + n5.on, 0);
  b.set("CNFG_CAN2.INIT_NODES.OUT_4", 0);
  // This pass lets node 4 see its command at 0; without it the all-nodes flag would bring that
  // node no new edge.
  b.run_passes(R80);
  b.set("CNFG_CAN2.INIT_ALL.B_NAME", 1);
  b.run_passes(R80);
  for (const char* node : {"KO3", "KO4", "KO5"})
    EXPECT_EQ(b.get(std::string("CNFG_CAN2.") + node + "_INIT_OS.ONE_SHOT"), 1) << node;

  // The network's power-up reset lasts its tunable time (60 s) once.
  b.set("CNFG_CAN2.ALL_PWRUP.AND", 1);
  Trace reset;
  // 800 passes are 64 s, so the 60 s pulse ends inside the loop and a second one would have 4 s to
  // show itself.
  for (int k = 0; k < 800; ++k) {
    b.run_passes(R80);
    reset.see(b.get("CNFG_CAN2.RST_CAN2.ONE_SHOT"));
  }
  EXPECT_EQ(reset.rises, 1);
  // 60 s / 0.08 s = 750 passes, with one pass allowed for rounding at the end.
  EXPECT_NEAR(reset.on, 750, 1);
}

}  // namespace
