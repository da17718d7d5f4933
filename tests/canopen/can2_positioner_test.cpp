// The positioners' identity and slow-message processes against positioner
// doubles on network A's simulated bus. The application values they read and
// write are stubs of an empty linked application, driven by name; the
// processes' sleeps run the bus, the doubles and the stack's cycle.
#include "canopen/qkt_processes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "canopen/can_networks.h"
#include "canopen/canopen_mscan.h"
#include "canopen_stack_fixture.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/link.h"
#include "host/can_bus.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "host/positioner_double.h"
#include "platform/ztosleep.h"

namespace {

void* address(const std::string& name) {
  CellRef c{};
  if (!find_cell(name, c)) throw std::out_of_range(name);
  return c.address;
}
std::int32_t& cell(const std::string& name) { return *static_cast<std::int32_t*>(address(name)); }
float& real(const std::string& name) { return *static_cast<float*>(address(name)); }

struct Can2Positioners : ::testing::Test {
  static Can2Positioners* current;
  std::unique_ptr<host::PositionerDouble> qkt[2];
  std::uint32_t slept_ms = 0;
  CanOpenGlobalsGuard globals_;
  decltype(COImagesApp) images_ = COImagesApp;
  SdoParameterRecord sdo_a_ = Sdo1A;
  IdentityRecord id_a_ = IdentityA;

  void SetUp() override {
    current = this;
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    ASSERT_TRUE(link_application(std::make_unique<AppDecl>(), {.allow_stubs = true}).ok());
    cell("CNFG_CAN1.NETWORK1.CAN_NTW_EN") = 1;
    cell("CNFG_CAN1.NETWORK1.NODE_ID") = 31;
    cell("CNFG_CAN1.NETWORK1.CAN_BAUD") = 2;
    cell("CNFG_CAN2.CAN2_NTW1.CAN_BAUD") = 2;
    cell("CNFG_CAN1.NETWORK1.HB_PDCR_RT") = 1000;
    cell("CNFG_CAN1.QKT1_NOD_ID.I_NAME") = 10;
    cell("CNFG_CAN1.QKT2_NOD_ID.I_NAME") = 11;
    qkt[0] = std::make_unique<host::PositionerDouble>(0, 10);
    qkt[1] = std::make_unique<host::PositionerDouble>(0, 11);
    init_can_protocols();
    AllRgExecutedwMMM = 1;
    COpenNtwCheckCNFG_CAN1_NETWORK1_11188();  // opens network A: STATE 2, reads requested
    ASSERT_EQ(cell("CNFG_CAN1.NETWORK1.STATE"), 2);
    CanOpenGoOperational(0);
    cycle();
    cycle();
    qkt_process_sleep = [](std::uint32_t ms) {
      current->slept_ms += ms;
      current->cycle();
    };
  }
  void TearDown() override {
    qkt_process_sleep = [](std::uint32_t) {};
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    COImagesApp = images_;
    Sdo1A = sdo_a_;
    IdentityA = id_a_;
    VmeMasterController = 0;
    AllRgExecutedwMMM = 0;
  }
  // The bus moves, the doubles answer, the stack takes what arrived.
  void cycle() {
    host::can_bus_run();
    for (auto& q : qkt) q->serve();
    host::can_bus_run();
    CanOpen(0, 10);
    CanOpen(0, 10);
  }
  static std::string pin(int k, const char* p) { return "CNFG_CAN1.QKT" + std::to_string(k) + "." + p; }
};
Can2Positioners* Can2Positioners::current = nullptr;

TEST_F(Can2Positioners, IdentityReadAfterOpeningWithSilentSubIndices) {
  const std::uint32_t values[7] = {0x12345678, 0x2A, 3, 40000, 5, 6, 7};
  for (std::uint8_t s = 1; s <= 7; ++s) qkt[0]->set_identity(s, values[s - 1]);
  qkt[1]->set_identity(1, 0xCAFE);
  qkt[1]->set_identity(2, 0xBEEF);
  QktIdentityRound();
  EXPECT_EQ(cell(pin(1, "RD_ID_STAT")), 0x01111111);
  const char* outs[7] = {"VENDOR_ID", "QKT_PRODCD", "QKT_REV", "QKT_SER", "VLV_PRODCD", "VLV_REV", "VLV_SER"};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(cell(pin(1, outs[s])), static_cast<std::int32_t>(values[s])) << outs[s];
  // Positioner 2 answers only sub-indices 1 and 2: 2 s for each of the others.
  EXPECT_EQ(cell(pin(2, "RD_ID_STAT")), 0x01133333);
  EXPECT_EQ(cell(pin(2, "VENDOR_ID")), 0xCAFE);
  EXPECT_EQ(cell(pin(2, "QKT_PRODCD")), 0xBEEF);
  EXPECT_EQ(cell(pin(2, "VLV_SER")), 0);
  EXPECT_GE(slept_ms, 10000u);
  EXPECT_LT(slept_ms, 10000u + 9 * 50u + 200u);
  EXPECT_EQ(qkt[1]->requests(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Can2Positioners, RefusedSubIndexGivesCodeTwoAndTheNextIsTried) {
  for (std::uint8_t s = 1; s <= 7; ++s) qkt[0]->set_identity(s, s);
  qkt[0]->refuse(3);
  qkt[1]->set_identity(1, 1);  // positioner 2 is read too, mostly silent
  QktIdentityRound();
  EXPECT_EQ(cell(pin(1, "RD_ID_STAT")), 0x01121111);
  EXPECT_EQ(cell(pin(1, "QKT_REV")), 0);
  EXPECT_EQ(cell(pin(1, "QKT_SER")), 4);
}

// A trigger held at 1 reads once; another read needs a round with the
// trigger at 0 after the request was cleared.
TEST_F(Can2Positioners, TriggerHeldReadsOnce) {
  for (std::uint8_t s = 1; s <= 7; ++s) {
    qkt[0]->set_identity(s, s);
    qkt[1]->set_identity(s, s);
  }
  QktIdentityRound();  // the read after opening
  QktIdentityRound();  // request cleared
  QktIdentityRound();  // done cleared
  EXPECT_EQ(qkt[0]->requests().size(), 7u);
  cell(pin(1, "RD_ID_TRG")) = 1;
  for (int r = 0; r < 5; ++r) QktIdentityRound();
  EXPECT_EQ(qkt[0]->requests().size(), 14u);
  EXPECT_EQ(qkt[1]->requests().size(), 7u);
  cell(pin(1, "RD_ID_TRG")) = 0;
  QktIdentityRound();
  QktIdentityRound();
  cell(pin(1, "RD_ID_TRG")) = 1;
  QktIdentityRound();
  EXPECT_EQ(qkt[0]->requests().size(), 21u);
}

// Network A not yet operational (STATE 1): a held trigger requests nothing
// until STATE is 2; the read starts in the first round after that.
TEST_F(Can2Positioners, TriggerWaitsForNetworkState) {
  for (std::uint8_t s = 1; s <= 7; ++s) qkt[0]->set_identity(s, s);
  QktIdentityRound();
  QktIdentityRound();
  QktIdentityRound();
  const std::size_t before = qkt[0]->requests().size();
  cell("CNFG_CAN1.NETWORK1.STATE") = 1;
  cell(pin(1, "RD_ID_TRG")) = 1;
  QktIdentityRound();
  QktIdentityRound();
  EXPECT_EQ(qkt[0]->requests().size(), before);
  EXPECT_EQ(cell(pin(1, "ID_READ_REQ")), 0);
  cell("CNFG_CAN1.NETWORK1.STATE") = 2;
  QktIdentityRound();
  EXPECT_EQ(qkt[0]->requests().size(), before + 7);
}

TEST_F(Can2Positioners, SlowMessagesCarryTheSettings) {
  real(pin(1, "TRK_ALM_LM")) = 5;
  real(pin(1, "TRK_SD_LIM")) = 10;
  real(pin(1, "RES_MX_DF1")) = 1;
  real(pin(1, "RES_MX_DF2")) = 2;
  const struct {
    float alarm_s, shutdown_s;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {60, 2.5f, {0x60, 0xEA, 0xC4, 0x09}},
      {70, 0, {0xFF, 0xFF, 0x00, 0x00}},  // 70000 ms saturates
      {65.535f, 1000, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0.0019f, 0.001f, {0x01, 0x00, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    real(pin(1, "TRK_ALM_TM")) = c.alarm_s;
    real(pin(1, "TRK_SD_TM")) = c.shutdown_s;
    ASSERT_TRUE(QktSlowMessages(0));
    cycle();
    const auto pdo4 = qkt[0]->received(0x500);
    ASSERT_FALSE(pdo4.empty());
    EXPECT_EQ(pdo4.back(), c.bytes) << c.alarm_s;
  }
  const auto pdo2 = qkt[0]->received(0x300);
  ASSERT_FALSE(pdo2.empty());
  float lm = 0, sd = 0;
  std::memcpy(&lm, pdo2.back().data(), 4);
  std::memcpy(&sd, pdo2.back().data() + 4, 4);
  EXPECT_EQ(lm, 5.0f);
  EXPECT_EQ(sd, 10.0f);
  // Lengths 8, 8, 4, 2, 8, 8, 8 on TPDOs 2-8; positioner 2's go to its own ids.
  const std::pair<std::uint32_t, std::size_t> lengths[] = {{0x300, 8}, {0x400, 8}, {0x500, 4}, {0x260, 2},
                                                           {0x360, 8}, {0x460, 8}, {0x560, 8}};
  for (const auto& [base, length] : lengths) EXPECT_EQ(qkt[0]->received(base).back().size(), length) << base;
  EXPECT_TRUE(qkt[1]->received(0x500).empty());
  ASSERT_TRUE(QktSlowMessages(1));
  cycle();
  EXPECT_EQ(qkt[1]->received(0x500).size(), 1u);
}

// VmeMasterController 0: no identity request; the slow messages are filled and
// offered to the stack, whose driver glue puts nothing on the bus.
TEST_F(Can2Positioners, NotMasterControllerPutsNothingOnTheBus) {
  for (std::uint8_t s = 1; s <= 7; ++s) qkt[0]->set_identity(s, s);
  VmeMasterController = 0;
  QktIdentityRound();
  EXPECT_TRUE(qkt[0]->requests().empty());
  EXPECT_EQ(slept_ms, 0u);
  real(pin(1, "TRK_ALM_TM")) = 60;
  real(pin(1, "TRK_SD_TM")) = 2.5f;
  ASSERT_TRUE(QktSlowMessages(0));
  cycle();
  EXPECT_EQ(COAFifoTx[3][0], 0x60);
  EXPECT_EQ(COAFifoTx[3][3], 0x09);
  EXPECT_TRUE(qkt[0]->received(0x500).empty());
  // Network A disabled: nothing is filled.
  cell("CNFG_CAN1.NETWORK1.CAN_NTW_EN") = 0;
  EXPECT_FALSE(QktSlowMessages(0));
}

// The start-up step starts both processes, named and placed as the stop and the
// service tools know them, and keeps their ids.
TEST(Can2PositionerProcesses, StartUpStartsBothAndKeepsTheirIds) {
  host::reset_all();
  // The processes' own sleep: on the manual clock they wait in it.
  const auto sleep_before = qkt_process_sleep;
  qkt_process_sleep = [](std::uint32_t ms) { ZTOS_SleepMillisec(ms); };
  StartQktProcesses();
  EXPECT_NE(CANOPEN_QKTSlowMsgPid0, 0);
  EXPECT_NE(QKT_Tx_Rcv_IdentityPid0, 0);
  std::vector<std::pair<std::string, int>> procs;
  for (host::TaskId id : host::task_list()) procs.emplace_back(host::task_name(id), host::task_priority_get(id));
  EXPECT_EQ(procs, (std::vector<std::pair<std::string, int>>{{"_CANOPEN_QKTSlowMsg", 39}, {"_QKT_Tx_Rcv_Identity", 39}}));
  host::reset_all();
  qkt_process_sleep = sleep_before;
  CANOPEN_QKTSlowMsgPid0 = QKT_Tx_Rcv_IdentityPid0 = 0;
}

}  // namespace
