// Network B's 20 ms part on the manual clock: the node status blocks over a
// recording stack (message supervision, activity, the start-up checks they
// answer, the output messages) and the port supervision of sheet CNFG_CAN2.
#include <gtest/gtest.h>

#include <set>

#include "can3_bench.h"
#include "executive/master_clock.h"
#include <cmath>

namespace {

class NodeStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    stack_.install();
    nodes_.install();
    for (CanPortView& v : stack_.view) v.BaudRate = 500;
  }
  void TearDown() override { can_network_stack_reset(); }

  double get(int node, const std::string& pin) { return b_.get(ko_node(node) + pin); }
  void set(int node, const std::string& pin, double v) { b_.set(ko_node(node) + pin, v); }
  void pass(int n = 1) { b_.run_passes(RateGroup::R20, n); }
  // The node configured and started, as the start-up machine and the chassis
  // thread leave it.
  void running(int node) {
    set(node, "CFG_FAULT", 0);
    set(node, "STARTED", 1);
  }
  std::uint32_t status(int node) { return static_cast<std::uint32_t>(get(node, "NODE_STATUS")); }
  // One initialisation pulse of node 3 from the service command of the 80 ms
  // group, run until the pulse is over for the 20 ms group too.
  void init_pulse_3() {
    b_.set("CNFG_CAN2.INIT_NODES.OUT_3", 1);
    b_.run_passes(RateGroup::R80);
    b_.set("CNFG_CAN2.INIT_NODES.OUT_3", 0);
    b_.run_passes(RateGroup::R80, 15);
  }

  ScriptedStack stack_;
  ScriptedNodeStack nodes_;
  Can1Bench b_;
};

TEST_F(NodeStatus, StartValuesMarkTheNodesFinishedButNotConfigured) {
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(get(n, "CFG_FAULT"), 1) << n;
    EXPECT_EQ(status(n) >> 16, n == 3 ? 0x8001u : 0x8001u) << n;
    EXPECT_EQ((status(n) >> 13) & 7, n == 3 ? 2u : 0u) << n;
    EXPECT_EQ(get(n, "REC_NODE_ID"), n);
    EXPECT_EQ(get(n, "LAST_MSG_1"), 2147483647);
  }
  pass(60);  // no diagnosis request while not configured
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(get(n, "CURRENT_SDO"), 0) << n;
}

TEST_F(NodeStatus, ReinitialisationTakesTheScanRateInHundreds) {
  b_.set("CNFG_CAN2.CAN2_NTW1.NTW_USED", 1);
  const struct {
    int in, out;
  } cases[] = {{150, 100}, {999, 900}, {1000, 1000}, {100, 100}};
  for (auto c : cases) {
    set(3, "HT_SCAN_RT", c.in);
    init_pulse_3();
    EXPECT_EQ(get(3, "SCAN_RATE"), c.out) << c.in;
    EXPECT_EQ(status(3) & (KO_FINISHED | KO_START), KO_START) << "start requested, not finished";
    EXPECT_EQ(get(3, "LAST_MSG_1"), 2147483647);
    EXPECT_EQ(get(3, "ACTIVE"), 0);
    set(3, "NODE_STATUS", KO_FINISHED | (1u << 16) | (2u << 13));
  }
  // Without INIT_PERM the pulse is ignored and a network reset's request dropped.
  set(3, "INIT_PERM", 0);
  set(3, "NODE_STATUS", KO_FINISHED | KO_REINIT);
  set(3, "NODE_ID", 42);
  init_pulse_3();
  EXPECT_EQ(status(3), KO_FINISHED);
  EXPECT_EQ(get(3, "REC_NODE_ID"), 3);
  // A network reset's request takes the node id over.
  set(3, "INIT_PERM", 1);
  set(3, "NODE_STATUS", KO_FINISHED | KO_REINIT);
  pass();
  EXPECT_EQ(get(3, "REC_NODE_ID"), 42);
  EXPECT_EQ(status(3) & (KO_REINIT | KO_START), KO_START);
}

TEST_F(NodeStatus, ASilentNodeIsLostAbout360MsAfterItsLastMessage) {
  running(4);
  set(4, "RX_FLAG_1", 1);
  pass();
  EXPECT_EQ(get(4, "NEW_MSG_1"), 1);
  EXPECT_EQ(get(4, "ACTIVE"), 1);
  int ms = 0;
  while (get(4, "COMM_LOST") == 0 && ms < 2000) {
    pass();
    ms += 20;
    if (ms == 120) {
      EXPECT_EQ(get(4, "DBS_M1_P1"), 64);
    }
  }
  EXPECT_EQ(ms, 360);
  EXPECT_EQ(get(4, "COMM_FLT_1"), 1) << "the fault follows in the same pass";
  EXPECT_EQ(get(4, "COMM_FLT_2"), 0);
  EXPECT_EQ(get(4, "ACTIVE"), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(get(4, "MSG_1_RATE")), 1.0e38f);

  // KO_RST clears the faults and slip counts once; a held reset acts once.
  b_.set("CNFG_CAN2.KO_RST.IN_2", 1);
  b_.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(get(4, "COMM_FLT_1"), 0);
  EXPECT_EQ(get(4, "COMM_LOST"), 0);
  EXPECT_EQ(get(4, "DBS_M1_P1"), 0);
}

TEST_F(NodeStatus, APortOtherThanTheKnownOnesGivesTheSecondCommFault) {
  running(4);
  set(4, "THIS_PORT", 3);
  set(4, "COMM_LOST", 1);
  pass();
  EXPECT_EQ(get(4, "COMM_FLT_1"), 0);
  EXPECT_EQ(get(4, "COMM_FLT_2"), 1);
}

TEST_F(NodeStatus, FilteredIntervalAndTheRelayReadbackWhileInactive) {
  set(5, "RX_1_1", 0x1234);
  pass();
  EXPECT_EQ(get(5, "RX_1_1"), 0xFFFF) << "not started: all readback bits 1";
  running(5);
  for (int k = 0; k < 10; ++k) {
    set(5, "RX_FLAG_1", 1);
    set(5, "RX_1_1", 0x1234);
    pass(5);
  }
  EXPECT_EQ(get(5, "ACTIVE"), 1);
  EXPECT_EQ(get(5, "RX_1_1"), 0x1234);
  // Arrivals every 100 ms: (9 x rate + 100) / 10 from 0 after the first.
  EXPECT_NEAR(get(5, "MSG_1_RATE"), 100.0 * (1 - std::pow(0.9, 9)), 0.01);
  pass(11);  // 300 ms without a message: no longer active
  EXPECT_EQ(get(5, "COMM_LOST"), 0);
  EXPECT_EQ(get(5, "ACTIVE"), 0);
  EXPECT_EQ(get(5, "RX_1_1"), 0xFFFF);
}

TEST_F(NodeStatus, ABootUpAfterTheStartUpSetsIdFault) {
  nodes_.boot[3] = 1;
  pass();
  EXPECT_EQ(get(4, "ID_FAULT"), 1);
  EXPECT_EQ(get(1, "ID_FAULT"), 0);
}

// The checks the block answers for the start-up machine at its rest steps.
TEST_F(NodeStatus, StartUpChecks) {
  const struct Case {
    const char* what;
    int step, sub, boot, reply, port, lost;
    int next_step, next_sub;
    bool finished, id_fault, comm_lost;
  } cases[] = {
      {"one boot-up", 15, 0, 1, 5, 0, 0, 12, 2, false, false, false},
      {"two boot-ups: reset once more", 15, 0, 2, 0, 0, 0, 14, 1, false, false, false},
      {"two boot-ups again", 15, 1, 2, 0, 0, 0, 0, 1, true, true, false},
      {"no boot-up", 15, 0, 0, 0, 0, 0, 0, 0, true, true, true},
      {"one reply to the serial number", 13, 2, 0, 1, 0, 0, 16, 2, false, false, false},
      {"two replies", 13, 2, 0, 2, 0, 0, 0, 2, true, true, false},
      {"port 1", 17, 2, 0, 0, 1, 0, 10, 2, false, false, false},
      {"port 2", 17, 2, 0, 0, 2, 0, 0, 2, true, true, false},
      {"lost before the port check", 17, 2, 0, 0, 0, 1, 18, 2, false, false, true},
      {"after the port", 10, 2, 0, 0, 17, 0, 18, 2, false, false, false},
      {"verdict given", 38, 2, 0, 0, 17, 0, 0, 2, true, false, false},
  };
  for (const Case& c : cases) {
    set(4, "NODE_STATUS", 1u << 16);
    set(4, "CURRENT_SDO", c.step);
    set(4, "BOOT_SUB", c.sub);
    set(4, "THIS_PORT", c.port);
    set(4, "COMM_LOST", c.lost);
    set(4, "ID_FAULT", 0);
    set(4, "ID_STAT", 0);
    nodes_.boot[3] = static_cast<std::uint8_t>(c.boot);
    nodes_.reply[3] = static_cast<std::uint8_t>(c.reply);
    pass();
    EXPECT_EQ(get(4, "CURRENT_SDO"), c.next_step) << c.what;
    EXPECT_EQ(get(4, "BOOT_SUB"), c.next_sub) << c.what;
    EXPECT_EQ((status(4) & KO_FINISHED) != 0, c.finished) << c.what;
    EXPECT_EQ(get(4, "ID_FAULT"), c.id_fault) << c.what;
    EXPECT_EQ(get(4, "COMM_LOST"), c.comm_lost) << c.what;
    if (c.step == 15) {
      EXPECT_EQ(nodes_.boot[3], 0) << c.what;
    }
    if (c.step == 15 && c.boot == 1) {
      EXPECT_EQ(nodes_.reply[3], 0) << c.what;
    }
    if (c.step == 17 && c.port == 1) {
      EXPECT_EQ(static_cast<std::uint32_t>(get(4, "ID_STAT")) >> 28, 8u);
      EXPECT_EQ(get(4, "THIS_PORT"), 17);
    }
  }
}

TEST_F(NodeStatus, DiagnosisOnceASecondAndTemperatureOnNodeOneOnly) {
  for (int n : {1, 2}) set(n, "CFG_FAULT", 0);  // configured, not started: no message supervision
  set(1, "NODE_T_EN", 1);
  pass(50);
  EXPECT_EQ(get(1, "CURRENT_SDO"), 1) << "diagnosis after 1000 ms";
  EXPECT_EQ(get(2, "CURRENT_SDO"), 1);
  // The machine read the error register: generic and temperature bits.
  for (int n : {1, 2}) {
    set(n, "NODE_DIAG", 0x09);
    set(n, "CURRENT_SDO", 2);
  }
  pass();
  for (int n : {1, 2}) {
    EXPECT_EQ(get(n, "NODE_FLT"), 1);
    EXPECT_EQ(get(n, "NODE_T_ALM"), 1);
  }
  EXPECT_EQ(get(1, "CURRENT_SDO"), 5) << "the temperature read follows";
  EXPECT_EQ(get(2, "CURRENT_SDO"), 0);
  set(1, "NODE_TEMP_RAW", 65);
  set(1, "CURRENT_SDO", 6);
  pass();
  EXPECT_EQ(get(1, "NODE_TEMP"), 25);
  EXPECT_EQ(get(2, "NODE_TEMP"), 0);
}

TEST_F(NodeStatus, OutputMessagesEveryScanRateWhileTheNodeRuns) {
  b_.set("KO1_AIO.AO_1.NODE_OUT", 0x11223344);
  b_.set("KO1_AIO.AO_2.NODE_OUT", 0x5566);
  b_.set("KO5_BO.BOUT_01.DISPLAY", 1);
  b_.set("KO5_BO.BOUT_16.DISPLAY", 1);
  pass(10);
  EXPECT_TRUE(nodes_.calls.empty()) << "not configured, not started, not enabled";
  EXPECT_EQ(nodes_.tx[0][0], 0x44) << "the data are refreshed every pass";
  EXPECT_EQ(nodes_.tx[0][1], 0x33);
  EXPECT_EQ(nodes_.tx[0][2], 0x66);
  EXPECT_EQ(nodes_.tx[2][0], 0x01);
  EXPECT_EQ(nodes_.tx[2][1], 0x80);

  for (int n : {1, 5}) running(n);
  b_.set("CNFG_CAN2.KO1_ENABLED.B_NAME", 1);
  b_.set("CNFG_CAN2.KO5_ENA.IN", 1);
  b_.run_passes(RateGroup::R80, 2);
  nodes_.calls.clear();
  for (int k = 0; k < 25; ++k) {
    for (const char* m : {"RX_FLAG_1", "RX_FLAG_2", "RX_FLAG_3"}) set(1, m, 1);
    set(5, "RX_FLAG_1", 1);
    pass();
  }
  EXPECT_EQ(nodes_.count("SendPdoNow 1 1 5"), 5);
  EXPECT_EQ(nodes_.count("SendPdoNow 1 3 3"), 5);
  EXPECT_EQ(nodes_.count("SendPdoNow 1 2 5"), 0) << "node 2 not enabled";
  EXPECT_EQ(nodes_.tx[0][4], ko_R20_watchdog);
}

TEST_F(NodeStatus, AStrayStepReturnsTheMachineToRest) {
  for (int step : {39, 100, 253}) {
    set(4, "CURRENT_SDO", step);
    KPlusNodeRecord r = CO_K_PLUS_NodeRecordB(3);
    EXPECT_EQ(Process_CO_K_PLUS_Sdo(&r, nullptr), 4) << step;
    EXPECT_EQ(get(4, "CURRENT_SDO"), 0) << step;
    EXPECT_EQ(Process_CO_K_PLUS_Sdo(&r, nullptr), 4) << "at rest without a start request";
  }
}

// Network B's port supervision, reset pulse and summary flags.
TEST_F(NodeStatus, PortSupervisionOfNetworkB) {
  stack_.rx_count[1] = 7;
  pass();
  int alm = 0, err = 0;
  for (int ms = 20; ms <= 600; ms += 20) {
    pass();
    if (!alm && b_.get("CNFG_CAN2.CAN2_P_STAT.LNK_ALM") == 1) alm = ms;
    if (!err && b_.get("CNFG_CAN2.CAN2_P_STAT.LNK_ERR") == 1) err = ms;
  }
  EXPECT_EQ(alm, 280);
  EXPECT_EQ(err, 380);
  EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_FLT.AND"), 0) << "no node enabled";
  b_.set("CNFG_CAN2.USE_KO.IN", 1);  // a node enabled: network B in use
  b_.run_passes(RateGroup::R160, 2);
  pass(8);
  EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_FLT.AND"), 1);

  // A held reset request gives one pulse of DLY_TIME; CAN2_RST clears the
  // latches (a frame arrives meanwhile, else the silence latches them again).
  // (The request: the network's 80 ms power-up reset, a pulse of 60 s.)
  b_.set("CNFG_CAN2.ALL_PWRUP.AND", 1);
  stack_.rx_count[1] = 8;
  int pulse = 0;
  bool seen = false;
  for (int k = 0; k < 150; ++k) {
    pass();
    pulse += static_cast<int>(b_.get("CNFG_CAN2.CAN2_RST_OS.ONE_SHOT"));
    if (!seen && b_.get("CNFG_CAN2.CAN2_RST.OR") == 1) {
      seen = true;
      EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_P_STAT.LNK_ERR"), 0);
    }
  }
  EXPECT_TRUE(seen);
  EXPECT_NEAR(pulse, 50, 1);

  // A closed network: NMT_STATUS -1 is below 5.
  EXPECT_EQ(b_.get("CNFG_CAN2.NTW1_NMT_STATUS.I_NAME"), -1);
  EXPECT_EQ(b_.get("CNFG_CAN2.STAT_5.LT"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.NOT_OPER.OR"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.NOT.NOT"), 1);
}

// The pins of sheet CNFG_CAN2 that nobody computes yet, exactly.
TEST(NodeStatusSheet, StubsItReads) {
  AppBench b(sheets_named({"CNFG_CAN2"}), {.allow_stubs = true, .runtime_pins = false});
  std::set<std::string> stubs;
  for (const StubCell& s : b.report().stubs) stubs.insert(s.source);
  std::set<std::string> want = {"MPU.PWR_UP_DLY.DELAY", "CNFG_CAN2.ALL_PWRUP.AND", "RESET.RESET.B_NAME",
                                "CNFG_CAN2.NONE_ACTIV.NOR", "KORV_VIB.WIZ_VIB.B_NAME",
                                "CNFG_CAN2.INIT_ALL.B_NAME", "CNFG_CAN2.KO1_ENABLED.B_NAME",
                                "KO1_AIO.AO_1.NODE_OUT", "KO1_AIO.AO_2.NODE_OUT", "KO2_AIO.AO_1.NODE_OUT",
                                "KO2_AIO.AO_2.NODE_OUT"};
  for (int n = 1; n <= 2; ++n) want.insert("CNFG_CAN2.KO" + std::to_string(n) + "_INIT_OS.ONE_SHOT");
  for (int n = 3; n <= 5; ++n) want.insert("CNFG_CAN2.INIT_NODES.OUT_" + std::to_string(n));
  for (int n = 2; n <= 3; ++n) want.insert("CNFG_CAN2.KO" + std::to_string(n) + "_ENA.B_NAME");
  for (int i = 1; i <= 16; ++i)
    want.insert(std::string("KO5_BO.BOUT_") + (i < 10 ? "0" : "") + std::to_string(i) + ".DISPLAY");
  EXPECT_EQ(stubs, want);
}

}  // namespace
