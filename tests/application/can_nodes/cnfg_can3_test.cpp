// The baud search of network C on the real stack, against a device on the
// simulated bus that talks at 125 kbit/s only: the chassis cycle's network
// check reopens the port at each stored code when the operator resets the
// link fault, until frames arrive.
//
// Sheet CNFG_CAN3 on a scripted stack: device lists, link supervision, the
// reset request and the baud search.
#include <gtest/gtest.h>

#include <vector>

#include "canopen/canopen_mscan.h"
#include "host/can_bus.h"
#include "host/platform_services.h"
#include "tests/application/can_nodes/can_nodes.h"

namespace {

class CanBaudSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    host::can_bus_set_bit_rate(2, 125'000);
    peer_ = host::can_test_node_add(2, 125'000);
    bind_real_can_stack();
    b_.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    b_.set("CNFG_CAN3.CNFG_B_VQR.IN_1", 1);  // the relay is used on network C
    init_can_protocols();
  }
  void TearDown() override {
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
  }

  // One 5 ms tick of the controller: the rate groups due, the peer's frame every
  // 10 ms, the bus, and one chassis cycle.
  void tick() {
    b_.run_ms(5);
    if (++ticks_ % 2 == 0) {
      host::CanBusFrame f;
      f.id = 0x714;  // the relay's heartbeat, operational
      f.length = 1;
      f.data[0] = 5;
      host::can_test_node_send(peer_, f);
    }
    host::can_bus_run();
    if (b_.bench().passes(RateGroup::R160) >= 2) AllRgExecutedwMMM = 1;
    COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
    COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
    COpenNtwCheckCNFG_CAN3_NETWORK3_11339();
  }
  void run_ms(int ms) {
    for (int t = 0; t < ms / 5; ++t) tick();
  }

  Can1Bench b_;
  int peer_ = -1;
  int ticks_ = 0;
};

TEST_F(CanBaudSearch, StepsTheStoredCodeUntilTheLinkIsHealthy) {
  run_ms(2000);
  EXPECT_EQ(b_.get("CNFG_CAN3.NETWORK3.STATE"), 2);
  EXPECT_EQ(host::can_controller_bit_rate(2), 1'000'000u);  // the stored code 3
  EXPECT_EQ(b_.get("CNFG_CAN3.P_STAT.LNK_ERR"), 1);

  b_.set("CNFG_CAN3.FIND_BAUD.ENBL_PULSE.IN_1", 1);
  run_ms(320);
  b_.set("CNFG_CAN3.FIND_BAUD.ENBL_PULSE.IN_1", 0);
  std::vector<int> codes = {static_cast<int>(b_.get("CNFG_CAN3.PWR_MGMT_BAUD.TUNE"))};
  for (int ms = 0; ms < 30000 && b_.get("CNFG_CAN3.FIND_BAUD.ENABLED") == 1; ms += 5) {
    tick();
    const int code = static_cast<int>(b_.get("CNFG_CAN3.PWR_MGMT_BAUD.TUNE"));
    if (code == codes.back()) continue;
    codes.push_back(code);
    // The operator resets the link fault: the port reopens with the new code.
    run_ms(200);
    b_.set("RESET.RESET.B_NAME", 1);
    run_ms(80);
    b_.set("RESET.RESET.B_NAME", 0);
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(b_.get("CNFG_CAN3.FIND_BAUD.ENABLED"), 0);
  EXPECT_EQ(b_.get("CNFG_CAN3.FIND_BAUD.FOUND_BAUD"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN3.FIND_BAUD.TIME_OUT"), 0);
  EXPECT_EQ(host::can_controller_bit_rate(2), 125'000u);
  EXPECT_EQ(b_.get("CNFG_CAN3.P_STAT.LNK_ERR"), 0);
  EXPECT_GT(b_.get("CNFG_CAN3.NETWORK3.CAN_LOAD"), 0);
}

}  // namespace

namespace {

constexpr const char* kCnfgMode = "MASTER.IO_LOCK_OR_PWR.B_NAME";
constexpr const char* kTune = "CNFG_CAN3.PWR_MGMT_BAUD.TUNE";
constexpr const char* kFindBaud = "CNFG_CAN3.FIND_BAUD.ENBL_PULSE.IN_1";

class CnfgCan3 : public ::testing::Test {
 protected:
  void SetUp() override {
    stack_.install();
    b_.set(kCnfgMode, 1);
    AllRgExecutedwMMM = 1;
    b_.run_ms(2000);  // no frame from the bus: the link has failed
  }
  double get(const std::string& pin) { return b_.get("CNFG_CAN3." + pin); }
  void set(const std::string& pin, double v) { b_.set("CNFG_CAN3." + pin, v); }
  // 10 ms passes; a frame arrives in each when `traffic`.
  void r10(int n, bool traffic) {
    for (int i = 0; i < n; ++i) {
      if (traffic) ++stack_.rx_count[2];
      b_.run_passes(RateGroup::R10);
    }
  }
  // A search requested: QT_FIND_BAUD for two 160 ms passes.
  void request_search() {
    b_.set(kFindBaud, 1);
    b_.run_passes(RateGroup::R160, 2);
    b_.set(kFindBaud, 0);
  }
  // Codes stored in the next `seconds` (a frame in each 10 ms pass when
  // `traffic`), in order; `request` starts with a search request.
  std::vector<int> stored_codes(double seconds, bool traffic = false, bool request = false) {
    std::vector<int> codes;
    int last = static_cast<int>(b_.get(kTune));
    const auto note = [&] {
      const int now = static_cast<int>(b_.get(kTune));
      if (now != last) codes.push_back(now);
      last = now;
    };
    if (request) {
      b_.set(kFindBaud, 1);
      b_.run_passes(RateGroup::R160);
      note();
      b_.run_passes(RateGroup::R160);
      note();
      b_.set(kFindBaud, 0);
    }
    for (int pass = 0; pass < static_cast<int>(seconds / 0.01); ++pass) {
      if (traffic) ++stack_.rx_count[2];
      b_.run_passes(RateGroup::R10);
      note();
    }
    return codes;
  }
  void common_reset() {
    b_.set("RESET.RESET.B_NAME", 1);
    b_.run_passes(RateGroup::R80);
    b_.set("RESET.RESET.B_NAME", 0);
  }

  ScriptedStack stack_;
  Can1Bench b_;
};

TEST_F(CnfgCan3, DeviceListsTakeEffectOnlyInConfigurationMode) {
  b_.set(kCnfgMode, 0);
  set("CNFG_B_VQR.IN_1", 1);
  set("CNFG_I_VQR.IN_1", 20);
  set("CNFG_B_TOLM.IN_1", 1);
  b_.run_ms(400);
  EXPECT_EQ(get("USE_VQR.B_NAME"), 0);
  EXPECT_EQ(get("VQR_NOD_ID.I_NAME"), 1);  // the id copied at start
  EXPECT_EQ(get("CAN3_USED.B_NAME"), 0);
  // A link error without a device used on the network is no fault.
  r10(10, false);
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 1);
  EXPECT_EQ(get("CAN3_FLT.AND"), 0);
  b_.set(kCnfgMode, 1);
  b_.run_ms(400);
  EXPECT_EQ(get("USE_VQR.B_NAME"), 1);
  EXPECT_EQ(get("VQR_NOD_ID.I_NAME"), 20);
  EXPECT_EQ(get("USE_TOLM.B_NAME"), 1);
  EXPECT_EQ(get("CAN3_USED.B_NAME"), 1);
  EXPECT_EQ(get("CAN3_FLT.AND"), 1);
  EXPECT_EQ(get("NTW_HLTHY.NOT"), 0);
}

TEST_F(CnfgCan3, LinkSupervisionAlarmsAfterOneSilentPassAndFailsAfterSeven) {
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 1);
  r10(2, true);
  common_reset();
  r10(20, true);
  EXPECT_EQ(get("P_STAT.LNK_ALM"), 0);
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 0);
  EXPECT_EQ(get("P_STAT.BKUP_ERR"), 1);
  r10(1, false);
  EXPECT_EQ(get("P_STAT.LNK_ALM"), 1);
  r10(5, false);
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 0);
  r10(1, false);
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 1);
  EXPECT_EQ(get("NTW_HLTHY.NOT"), 0);
  // Frames again: the flags stay until the reset clears them.
  r10(20, true);
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 1);
  common_reset();
  r10(20, true);
  EXPECT_EQ(get("P_STAT.LNK_ALM"), 0);
  EXPECT_EQ(get("P_STAT.LNK_ERR"), 0);
  EXPECT_EQ(get("NTW_HLTHY.NOT"), 1);
}

TEST_F(CnfgCan3, ResetReopensOnlyOnAFaultOrOnRequest) {
  // The common reset without a fault: no reopening request.
  b_.set("RESET.RESET.B_NAME", 1);
  b_.run_passes(RateGroup::R80);
  EXPECT_EQ(get("CAN3_RST.OR"), 1);
  EXPECT_EQ(get("CAN3_RST_OS.ONE_SHOT"), 0);
  b_.set("RESET.RESET.B_NAME", 0);
  // With a device used and the link failed, the common reset reopens the port.
  set("CNFG_B_KB7.IN_1", 1);
  r10(20, false);
  ASSERT_EQ(get("CAN3_FLT.AND"), 1);
  b_.set("RESET.RESET.B_NAME", 1);
  b_.run_passes(RateGroup::R80);
  b_.set("RESET.RESET.B_NAME", 0);
  int passes = 0;
  while (get("CAN3_RST_OS.ONE_SHOT") == 1) {
    b_.run_passes(RateGroup::R80);
    ++passes;
  }
  EXPECT_EQ(passes, 13) << "a 1 s one-shot lasts 13 passes at 80 ms";
  b_.run_passes(RateGroup::R80);
  // The service tool's request alone.
  set("RST_OR.IN_2", 1);
  b_.run_passes(RateGroup::R80);
  EXPECT_EQ(get("CAN3_RST_OS.ONE_SHOT"), 1);
}

TEST_F(CnfgCan3, SearchStepsTheStoredCodeUntilItTimesOut) {
  EXPECT_EQ(b_.get(kTune), 3);
  EXPECT_EQ(get("PWR_MGMT_BAUD.SAMP_ITUNE"), 3);
  const std::vector<int> codes = stored_codes(60, false, true);
  // The first code is stored by the enable pulse itself.
  const std::vector<int> want = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  EXPECT_EQ(codes, want);
  EXPECT_EQ(get("FIND_BAUD.TIME_OUT"), 1);
  EXPECT_EQ(get("FIND_BAUD.ENABLED"), 0);
  EXPECT_EQ(get("PWR_MGMT_BAUD.SAMP_ITUNE"), 3);
  // A new request clears the time-out.
  request_search();
  EXPECT_EQ(get("FIND_BAUD.TIME_OUT"), 0);
  EXPECT_EQ(get("FIND_BAUD.ENABLED"), 1);
}

TEST_F(CnfgCan3, CyclerAtThreeStoresThreeThenWrapsToOne) {
  set("FIND_BAUD.BAUD_CYCLER.COUNTER", 3);
  b_.set(kTune, 2);
  b_.set(kFindBaud, 1);
  b_.run_passes(RateGroup::R160);
  EXPECT_EQ(get("FIND_BAUD.BAUD"), 4);
  EXPECT_EQ(b_.get(kTune), 3);
  b_.run_passes(RateGroup::R160);
  b_.set(kFindBaud, 0);
  EXPECT_EQ(get("FIND_BAUD.BAUD"), 0);
  const std::vector<int> codes = stored_codes(5);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), 1);
}

TEST_F(CnfgCan3, InhibitOrLeavingConfigurationModeStopsTheSearchAtOnce) {
  for (const char* inhibit : {"DISABLE.IN_2", kCnfgMode}) {
    SCOPED_TRACE(inhibit);
    request_search();
    stored_codes(2);
    ASSERT_EQ(get("FIND_BAUD.ENABLED"), 1);
    const double code = b_.get(kTune);
    b_.set(std::string(inhibit) == kCnfgMode ? kCnfgMode : "CNFG_CAN3.DISABLE.IN_2",
           std::string(inhibit) == kCnfgMode ? 0 : 1);
    b_.run_passes(RateGroup::R160);
    EXPECT_EQ(get("FIND_BAUD.ENABLED"), 0);
    EXPECT_TRUE(stored_codes(20).empty());
    EXPECT_EQ(b_.get(kTune), code);
    // An inhibited request starts nothing.
    request_search();
    EXPECT_EQ(get("FIND_BAUD.ENABLED"), 0);
    b_.set(kCnfgMode, 1);
    set("DISABLE.IN_2", 0);
  }
}

TEST_F(CnfgCan3, HealthyLinkEndsTheSearch) {
  request_search();
  stored_codes(5);
  ASSERT_EQ(get("FIND_BAUD.ENABLED"), 1);
  // Frames arrive and the reset clears the latched error: the link is healthy.
  stored_codes(0.1, true);
  common_reset();
  EXPECT_TRUE(stored_codes(20, true).empty());
  EXPECT_EQ(get("FIND_BAUD.FOUND_BAUD"), 1);
  EXPECT_EQ(get("FIND_BAUD.ENABLED"), 0);
  EXPECT_EQ(get("FIND_BAUD.TIME_OUT"), 0);
}

}  // namespace
