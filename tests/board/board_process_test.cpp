// The three board processes run as processes of the kernel: they wait on the
// start gate, pass every 250 ms after a 1 s start delay, and end by themselves
// once the application stops running.
#include "board/VantaChassis.h"
#include "board/VantaTssProcess.h"
#include "board_fixture.h"
#include "platform/app_running.h"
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

TEST_F(BoardProcessTest, PassesEvery250MsAfterTheGateAndEndWithTheApplication) {
  const std::int32_t chassis =
      ZTOS_CreateProcess(VANTAT92_IO_CHASS_STATUS_4460Temp, 8192, 40, "VANTAT92_IO_CHASS_STATUS_4460", 0);
  const std::int32_t tss1 =
      ZTOS_CreateProcess(VANTAT92_IO_TSS_01_4517OpenWireTest, 8192, 40, "VANTAT92_IO_TSS_01_4517", 0);
  const std::int32_t tss2 =
      ZTOS_CreateProcess(VANTAT92_IO_TSS_02_4520OpenWireTest, 8192, 40, "VANTAT92_IO_TSS_02_4520", 0);
  ASSERT_NE(chassis, 0);
  ASSERT_NE(tss1, 0);
  ASSERT_NE(tss2, 0);

  host::advance_ms(2000);  // the gate is still shut
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 0);

  ZTOS_FlushSemaphore(gate_);
  host::advance_ms(995);  // the 1 s start delay
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 0);
  host::advance_ms(1000);  // passes at 1000, 1250, 1500, 1750 ms after the gate
  EXPECT_EQ(count_calls("MAX7317_Write(0x0901)"), 4);
  EXPECT_EQ(threshold_writes(0x8080F200), 4);
  EXPECT_EQ(threshold_writes(0x8080F210), 4);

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
