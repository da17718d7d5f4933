// The three board processes run as processes of the kernel: they wait on the
// start gate, pass every 250 ms after a 1 s start delay, and end by themselves
// once the application stops running.
#include "board/VantaChassis.h"
#include "board/VantaTssProcess.h"
#include "board_fixture.h"
#include "platform/app_running.h"
#include "platform/platform_services.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"

namespace {

class BoardProcessTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ApplicationRunning = 1;
    gate_ = ZTOS_CreateSemaphore("app_inited", 0, 500);
    board_port.start_gate = &gate_;
  }
  void TearDown() override {
    ApplicationRunning = 0;
    host::advance_ms(300);
    board_port.start_gate = nullptr;
    BoardTest::TearDown();
  }

  static int count_calls(const std::string& call) {
    int n = 0;
    for (const std::string& c : host::chip_calls()) n += c == call ? 1 : 0;
    return n;
  }

  static int threshold_writes(std::uint32_t address) {
    int n = 0;
    for (const auto& [where, value] : writes()) n += where == address ? 1 : 0;
    return n;
  }

  std::int32_t gate_ = 0;
};

// The start-up steps start the processes, named and placed as the stop and the
// service tools know them, and keep their ids; the chassis step shows the
// board's model and the speed steps give each channel its 10 ms filters.
TEST_F(BoardProcessTest, PassesEvery250MsAfterTheGateAndEndWithTheApplication) {
  StartVantaTssChannel(0);
  StartVantaTssChannel(1);
  StartVantaChassisStatus();
  const std::int32_t chassis = VANTAT92_IO_CHASS_STATUS_4460pidTemp;
  const std::int32_t tss1 = VANTAT92_IO_TSS_01_4517pidOpenWireTest;
  const std::int32_t tss2 = VANTAT92_IO_TSS_02_4520pidOpenWireTest;
  ASSERT_NE(chassis, 0);
  ASSERT_NE(tss1, 0);
  ASSERT_NE(tss2, 0);
  std::vector<std::pair<std::string, int>> procs;
  for (host::TaskId id : host::task_list()) procs.emplace_back(host::task_name(id), host::task_priority_get(id));
  EXPECT_EQ(procs, (std::vector<std::pair<std::string, int>>{{"VANTAT92_IO_TSS_01_4517", 40},
                                                               {"VANTAT92_IO_TSS_02_4520", 40},
                                                               {"VANTAT92_IO_CHASS_STATUS_4460", 40}}));
  for (const VantaTssData& d : stVantaTssData) {
    EXPECT_EQ(d.SpeedTauMs, 10);
    EXPECT_EQ(d.DerivTauMs, 10);
  }
  char model[TEXT_LEN] = {};
  ZTGetModel(model);
  CellRef shown{};
  ASSERT_TRUE(find_cell("VANTAT92_IO.CHASS_STATUS.PRODUCT_MODEL", shown));
  EXPECT_STREQ(static_cast<const Text40*>(shown.address)->c, model);
  EXPECT_NE(model[0], '\0');
  // Each channel's initialisation set its threshold once.
  const int thresholds0 = threshold_writes(0x8080F200);
  const int thresholds1 = threshold_writes(0x8080F210);

  host::advance_ms(2000);  // the gate is still shut
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 0);

  ZTOS_FlushSemaphore(gate_);
  host::advance_ms(995);  // the 1 s start delay
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 0);
  host::advance_ms(1000);  // passes at 1000, 1250, 1500, 1750 ms after the gate
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 4);
  EXPECT_EQ(threshold_writes(0x8080F200) - thresholds0, 4);
  EXPECT_EQ(threshold_writes(0x8080F210) - thresholds1, 4);

  ApplicationRunning = 0;
  host::advance_ms(300);
  EXPECT_EQ(ZTOS_GetProcessStatus(chassis), 0);
  EXPECT_EQ(ZTOS_GetProcessStatus(tss1), 0);
  EXPECT_EQ(ZTOS_GetProcessStatus(tss2), 0);
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 4);  // no pass after the stop
}

TEST_F(BoardProcessTest, NotRunningAtTheGateEndsAtOnce) {
  ApplicationRunning = 0;
  const std::int32_t chassis =
      ZTOS_CreateProcess(VANTAT92_IO_CHASS_STATUS_4460Temp, 8192, 40, "VANTAT92_IO_CHASS_STATUS_4460", 0);
  ZTOS_FlushSemaphore(gate_);
  host::advance_ms(1000);
  EXPECT_EQ(ZTOS_GetProcessStatus(chassis), 0);
  EXPECT_TRUE(host::chip_calls().empty());
}

}  // namespace
