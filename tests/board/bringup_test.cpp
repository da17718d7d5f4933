// Bring-up of the board I/O, the output lock, the watchdog, the LEDs.
#include "board/VantaAnalogOuts.h"
#include "board_fixture.h"
#include "device_stand_in.h"

namespace {

using Writes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Every register write of init_local, in order, with the SPI engine done on
// its first poll.
Writes golden_init_local() {
  // The tests compare this list with the whole write log, so an added, dropped or reordered
  // register write in the bring-up fails them. Each of the three writes of 5 to 0x8080F080 starts
  // one SPI transfer.
  Writes w = {
      {0x8080F044, 0},      {0x8080F082, 3},    {0x8080F084, 1},      {0x8080F086, 0x1800},
      {0x8080F088, 0x60},   {0x8080F08A, 0x5848}, {0x8080F080, 5},     {0x8080F088, 0x50},
      {0x8080F08A, 0},      {0x8080F080, 5},    {0x8080F086, 0x1800}, {0x8080F088, 0x60},
      {0x8080F08A, 0x1C0C}, {0x8080F080, 5},    {0x8080F080, 0x104},  {0x8080F044, 3},
      {0x8080F044, 0},      {0x8080F0C2, 7},    {0x8080F044, 3},                                // readbacks
      {0x8080F1F0, 0},      {0x8080F1F2, 6400},                                                 // backlight
      {0x8080F1D0, 0},      {0x8080F1D2, 14222}, {0x8080F1E0, 0},     {0x8080F1E2, 14222},      // actuators
      {0x8080F200, 0},      {0x8080F202, 14222}, {0x8080F210, 0},     {0x8080F212, 14222},      // probes
  };
  for (int relay = 0; relay < 8; ++relay) w.emplace_back(0x8080F150, 0x4000);
  // Six register pairs 0x10 apart, from 0x8080F170 to 0x8080F1C2. In each pair the first register
  // is set to 0 before the second gets 14222.
  for (std::uint32_t n = 0; n < 6; ++n) {
    w.emplace_back(0x8080F170 + 0x10 * n, 0);
    w.emplace_back(0x8080F172 + 0x10 * n, 14222);
  }
  return w;
}

constexpr const char* kCalFault = "Vanta Calibration Fault - Applying default calibration values.";

class BringUpTest : public BoardTest {};

TEST_F(BringUpTest, GoodRecordGoldenTrace) {
  std::uint32_t words[host::kCalStoreWords];
  unit_record(words);
  // Pair n keeps its gain in word 2n and its offset in word 2n + 1, as float bits; 0x40000000 is
  // 2.0 and 0x3F800000 is 1.0.
  words[32] = 0x40000000u;  // pair 16 gain 2.0, checksum fixed below
  // The record is valid when its words and the checksum add up to 0 modulo 2^32. The gain word
  // grew by 0x00800000, so the checksum must shrink by as much.
  words[88] -= 0x40000000u - 0x3F800000u;
  ASSERT_TRUE(host::cal_store_put(words));

  EXPECT_EQ(init_local(), 0);
  EXPECT_EQ(writes(), golden_init_local());
  EXPECT_EQ(VantaCalGain(16), 2.0f);  // the record as read, not the defaults
  EXPECT_TRUE(recorded_events().empty());
  EXPECT_EQ(host::console_text(), "");
  EXPECT_EQ(host::chip_calls(), (std::vector<std::string>{"MSCANAConnect", "MSCANBConnect", "MSCANCConnect"}));
}

TEST_F(BringUpTest, BadRecordsApplyDefaultsWithTheSameTrace) {
  struct Case {
    const char* name;
    bool present;
    std::uint32_t checksumDelta;  // added to a valid checksum word
    const char* storeMessage;
  };
  const Case cases[] = {
      {"missing store", false, 0, "Reading calibration values from Flash to RAM has failed!\n"},
      {"checksum off by one", true, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture set-up, so the state the first one leaves must be cleared by
    // hand. Logging is switched on again after the model reset because writes() reads the log.
    host::board_model_reset();
    host::board_reg_set_logging(true);
    host::console_reset();
    recorded_events().clear();
    std::memset(VantaCalData, 0, sizeof VantaCalData);
    std::uint32_t words[host::kCalStoreWords];
    unit_record(words);
    words[0] = 0x40400000u;  // gain 3.0 that must not survive
    // The subtraction makes up for the changed gain word, so the record's sum equals checksumDelta
    // alone: 0 would be valid, 1 is off by one.
    words[88] += c.checksumDelta - (0x40400000u - 0x3F800000u);
    if (c.present) {
      ASSERT_TRUE(host::cal_store_put(words));
    } else {
      ASSERT_TRUE(host::cal_store_remove());
    }

    init_local();
    EXPECT_EQ(writes(), golden_init_local());
    // Gain 1.0 shows that the defaults replaced the whole table: it would be 3.0 if the rejected
    // record had stayed, or 0.0 if nothing had been applied.
    EXPECT_EQ(VantaCalGain(0), 1.0f);
    EXPECT_EQ(recorded_events(), (std::vector<std::string>{std::string("3:") + kCalFault}));
    EXPECT_EQ(host::console_text(), std::string(c.storeMessage) + kCalFault + "\n");
  }
}

// The board fresh from the factory: a store is written only where none exists,
// and the bring-up accepts it; a corrupt store is left for the fault path.
TEST_F(BringUpTest, FactoryRecordIsWrittenOnlyWhereNoneExists) {
  ASSERT_TRUE(host::cal_store_remove());
  EXPECT_TRUE(host::cal_store_provide_factory());
  EXPECT_FALSE(host::cal_store_provide_factory()) << "an existing store is kept";
  init_local();
  EXPECT_TRUE(recorded_events().empty());
  EXPECT_EQ(host::console_text(), "");
  EXPECT_EQ(VantaCalGain(0), 1.0f);
  // 88 data words make 44 pairs, so 43 is the last one.
  EXPECT_EQ(VantaCalOffset(43), 0.0f);

  std::uint32_t words[host::kCalStoreWords];
  ASSERT_TRUE(host::cal_store_get(words));
  // One count more in the checksum makes the sum 1, which corrupts the record while the store
  // itself stays readable.
  words[88] += 1;
  ASSERT_TRUE(host::cal_store_put(words));
  EXPECT_FALSE(host::cal_store_provide_factory()) << "a corrupt store is not replaced";
  host::console_reset();
  init_local();
  EXPECT_EQ(recorded_events(), (std::vector<std::string>{std::string("3:") + kCalFault}));
}

// A record of zeros also sums to 0 and so satisfies the checksum rule; it takes a separate check
// to reject it, or every gain would be 0.
TEST_F(BringUpTest, AllZeroRecordIsReportedAndDefaulted) {
  std::uint32_t zeros[host::kCalStoreWords] = {};
  ASSERT_TRUE(host::cal_store_put(zeros));
  init_local();
  EXPECT_EQ(host::console_text(), std::string("\nCAL Values are all zeros.\n") + kCalFault + "\n");
  EXPECT_EQ(VantaCalGain(43), 1.0f);
}

TEST_F(BringUpTest, SpiTimeOutsPrintAndStartUpGoesOn) {
  std::uint32_t words[host::kCalStoreWords];
  unit_record(words);
  ASSERT_TRUE(host::cal_store_put(words));
  // With -1 the engine does not report done, so each wait runs to its limit.
  host::board_model_set_spi_done_after(-1);
  init_local();
  EXPECT_EQ(host::console_text(), "Spif bit error1.\nSpif bit error1.\nSpif bit error2.\n");
  int polls = 0;
  for (const host::BoardRegAccess& a : host::board_reg_log()) {
    if (a.kind == host::BoardRegAccessKind::read && a.offset == 0xF080) ++polls;
  }
  // Three transfers each give up after 10000 reads of the control register, one console message
  // per transfer.
  EXPECT_EQ(polls, 3 * 10000);
  EXPECT_EQ(reg(0x8080F044), 3);  // the rest of the bring-up ran
  // This is the last register the bring-up writes, so reaching it proves that no time-out cut the
  // sequence short.
  EXPECT_EQ(reg(0x8080F1C2), 14222);

  // Done on the 10000th poll is in time.
  host::board_model_reset();
  host::board_reg_set_logging(true);
  host::console_reset();
  host::board_model_set_spi_done_after(10000);
  init_local();
  EXPECT_EQ(host::console_text(), "");
}

TEST_F(BringUpTest, InitIoAnnouncesAndEnablesTimeStamps) {
  std::uint32_t words[host::kCalStoreWords];
  unit_record(words);
  ASSERT_TRUE(host::cal_store_put(words));
  board_test_device0().clear();
  EXPECT_EQ(init_io(), 0);
  EXPECT_EQ(board_test_device0(), "\vInitializing IO Modules \f");
  // init_io makes the same register writes as init_local; the announcement goes to the device and
  // not into the register log.
  EXPECT_EQ(writes(), golden_init_local());
}

TEST_F(BringUpTest, IoLockTouchesOnlyItsBit) {
  for (std::uint16_t others : {std::uint16_t{0x0000}, std::uint16_t{0x0BFF}, std::uint16_t{0x7FFF}}) {
    host::board_reg_poke(0xF040, 16, others);
    // The argument acts as a mask: 0x8000 sets bit 15 and releases the outputs, 0x7FFF clears it
    // and locks them. IoLock runs the other way, 1 meaning locked, and both must change together.
    io_lock(0x8000);
    EXPECT_EQ(reg(host::kBoardCtrlWord), others | 0x8000);
    EXPECT_EQ(IoLock, 0);
    io_lock(0x7FFF);
    EXPECT_EQ(reg(host::kBoardCtrlWord), others);
    EXPECT_EQ(IoLock, 1);
  }
}

TEST_F(BringUpTest, OutputsStayZeroUntilReleased) {
  WriteAnalogOut(3, 5000.0f);
  // The fixture starts with IoLock at 1, so the demand of 5000 is replaced by 0 before it reaches
  // the register.
  EXPECT_EQ(reg(0x8080F190), 0);
  io_lock(0x8000);
  WriteAnalogOut(3, 5000.0f);
  EXPECT_EQ(reg(0x8080F190), 5000);
  io_lock(0x7FFF);
  WriteAnalogOut(3, 5000.0f);
  EXPECT_EQ(reg(0x8080F190), 0);
  EXPECT_EQ(reg(host::kBoardCtrlWord) & 0x8000, 0);

  // An actuator computes 0 counts while locked.
  SetCalDefaults();
  VantaActData& a = stVantaActData[6];
  a.MaDemand = 10.0f;
  a.SlopeMaBits = 517.86f;
  a.Rategroup = 10;
  CalcVantaActOutput(6);
  EXPECT_EQ(a.S_actout, 0.0f);
  io_lock(0x8000);
  CalcVantaActOutput(6);
  // The demand of 10 mA times 517.86 counts per mA is about 5179 counts, so 5000 leaves a margin
  // for offsets.
  EXPECT_GT(a.S_actout, 5000.0f);
}

TEST_F(BringUpTest, WatchdogLedsAndStop) {
  host::board_reg_poke(0xA000, 16, 0x00F0);
  WatchdogEnable();
  EXPECT_EQ(reg(0x8080A000), 0x00F1);
  // The log is compared before WatchdogDisable, whose own write would be added to it. Only bit 0
  // changes: 0x00F0 becomes 0x00F1 and later returns.
  EXPECT_EQ(writes(), (Writes{{0x8080A000, 0x00F0}, {0x8080A000, 0x00F1}}));
  WatchdogDisable();
  EXPECT_EQ(reg(0x8080A000), 0x00F0);

  DriveVantaGreenLED(1);
  DriveVantaRedLED(0);
  Vanta_application_stop_tasks();
  // The list is exact and in order: the stop adds a single chip write and leaves both LEDs as they
  // were set.
  EXPECT_EQ(host::chip_calls(),
            (std::vector<std::string>{"ZTRunLed(1)", "ZTFaultLed(0)", "MAX7317_Write(0x0801)"}));
}

TEST_F(BringUpTest, ChassisProgressReportsOnceAChassis) {
  board_test_device0().clear();
  putModInitedStatus(2);
  putModInitedStatus(2);
  putModInitedStatus(3);
  EXPECT_EQ(recorded_events(), (std::vector<std::string>{"3:Initializing Chassis 2 Modules...",
                                                         "3:Initializing Chassis 3 Modules..."}));
  // The repeated call for chassis 2 adds no event, yet the device shows three dots after three
  // calls.
  EXPECT_EQ(board_test_device0(), "...");
}

}  // namespace
