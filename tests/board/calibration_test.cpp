// The calibration record: checksum rule, defaults, pair access and the store.
#include <bit>
#include <fstream>
#include <iterator>

#include "board_fixture.h"

namespace {

using CalibrationTest = BoardTest;

// A record is valid, with result 0, when data words 0 to 87 and checksum word 88 add up to zero in
// 32 bits; a nonzero total comes back as a signed value. The last row totals 7 yet expects -1, so
// a zero checksum word is a case of its own, not a plain sum.
TEST_F(CalibrationTest, ChecksumCases) {
  struct Case {
    const char* name;
    std::uint32_t dataSum;  // placed in word 0, the other data words 0
    std::uint32_t checksum;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"sum 5 with its negation", 5u, 0xFFFFFFFBu, 0},
      {"sum 5 with a wrong word", 5u, 0xFFFFFFFAu, -1},  // total 0xFFFFFFFF
      {"sum 5 with one", 5u, 1u, 6},
      {"wrap-around", 0x80000000u, 0x80000000u, 0},
      {"never written", 7u, 0u, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(VantaCalData, 0, sizeof VantaCalData);
    VantaCalData[0] = c.dataSum;
    VantaCalData[88] = c.checksum;
    EXPECT_EQ(ValidateCalChecksum(), c.expected);
  }
  EXPECT_NE(host::console_text().find("\nCAL Values are all zeros.\n"), std::string::npos);
}

TEST_F(CalibrationTest, DataSpreadOverWordsSumsWithWrap) {
  // The product itself wraps from i = 16 on: 0x0FFFFFFF * 17 becomes 0x0FFFFFEF.
  for (int i = 0; i < 88; ++i) VantaCalData[i] = 0x0FFFFFFFu * static_cast<std::uint32_t>(i + 1);
  std::uint32_t sum = 0;
  for (int i = 0; i < 88; ++i) sum += VantaCalData[i];
  // Unsigned negation brings the full total to zero modulo 2^32, whatever the data sum is.
  VantaCalData[88] = 0u - sum;
  EXPECT_EQ(ValidateCalChecksum(), 0);
}

TEST_F(CalibrationTest, DefaultsKeepTheChecksumWord) {
  VantaCalData[88] = 0x12345678u;
  SetCalDefaults();
  for (int pair = 0; pair < VANTA_CAL_PAIRS; ++pair) {
    EXPECT_EQ(VantaCalGain(pair), 1.0f);
    EXPECT_EQ(VantaCalOffset(pair), 0.0f);
  }
  EXPECT_EQ(VantaCalData[88], 0x12345678u);
  // The old word 88 does not negate the new data sum, so the record stays invalid until put_cal_mb
  // recomputes it.
  EXPECT_NE(ValidateCalChecksum(), 0);
  EXPECT_EQ(WriteFlash, 0u);
}

TEST_F(CalibrationTest, PutRecomputesTheChecksumAndGetReadsThePair) {
  SetCalDefaults();
  // The first argument is 99 here and 0 in the read below, yet both reach pair 17, so it does not
  // choose the pair.
  put_cal_mb(99, 17, 1.25f, -0.5f);
  EXPECT_EQ(ValidateCalChecksum(), 0);
  EXPECT_EQ(WriteFlash, 1u);
  float gain = 0, offset = 0;
  get_cal_mb(0, 17, &gain, &offset);
  EXPECT_EQ(gain, 1.25f);
  EXPECT_EQ(offset, -0.5f);
  // The gain of pair n sits in word 2n as its raw float bits, here 0x3FA00000 in word 34.
  EXPECT_EQ(VantaCalData[34], std::bit_cast<std::uint32_t>(1.25f));
}

TEST_F(CalibrationTest, SpeedDefaultsTouchOnlyTheSpeedPairs) {
  for (int pair = 0; pair < VANTA_CAL_PAIRS; ++pair) put_cal_mb(0, pair, 2.0f, 0.25f);
  // The puts above have already set the flag, so it must be cleared to show that SetSpdCalDefaults
  // sets it too.
  WriteFlash = 0;
  SetSpdCalDefaults();
  EXPECT_EQ(ValidateCalChecksum(), 0);
  EXPECT_EQ(WriteFlash, 1u);
  for (int pair = 0; pair < VANTA_CAL_PAIRS; ++pair) {
    const bool speed = pair >= 38;
    EXPECT_EQ(VantaCalGain(pair), speed ? 1.0f : 2.0f) << pair;
    EXPECT_EQ(VantaCalOffset(pair), speed ? 0.0f : 0.25f) << pair;
  }
}

TEST_F(CalibrationTest, StoreRoundTripIsBigEndianOnDisk) {
  SetCalDefaults();
  put_cal_mb(0, 0, 1.5f, 0.125f);
  ASSERT_EQ(WriteCalValues(), 0);

  std::ifstream in(root_ / "FLASH" / "VantaCal.dat", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 88 data words and the checksum word, 4 bytes each, make 356 bytes.
  ASSERT_EQ(bytes.size(), 356u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x3Fu);  // 1.5f = 0x3FC00000
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xC0u);

  const std::uint32_t kept = VantaCalData[88];
  // Wiping the RAM copy proves that the values checked below come from the file.
  std::memset(VantaCalData, 0, sizeof VantaCalData);
  ASSERT_EQ(ReadCalValues(), 0);
  EXPECT_EQ(VantaCalGain(0), 1.5f);
  EXPECT_EQ(VantaCalOffset(0), 0.125f);
  EXPECT_EQ(VantaCalData[88], kept);
  EXPECT_EQ(ValidateCalChecksum(), 0);
}

TEST_F(CalibrationTest, StoreFailuresReportAndKeepTheRecord) {
  SetCalDefaults();
  EXPECT_NE(ReadCalValues(), 0);  // no store file
  EXPECT_NE(host::console_text().find("Reading calibration values from Flash to RAM has failed!\n"),
            std::string::npos);

  host::ChipSettings s;
  s.cal_write_answer = -1;
  host::set_chip_settings(s);
  put_cal_mb(0, 3, 4.0f, 1.0f);
  EXPECT_NE(WriteCalValues(), 0);
  EXPECT_NE(host::console_text().find("Writing calibration values from RAM to Flash has failed!\n"),
            std::string::npos);
  EXPECT_EQ(VantaCalGain(3), 4.0f);

  // A short store file is a failed read too.
  std::filesystem::create_directories(root_ / "FLASH");
  // The temporary stream closes at the end of this statement, so the 5 bytes are on disk before
  // the read.
  std::ofstream(root_ / "FLASH" / "VantaCal.dat", std::ios::binary) << "short";
  EXPECT_NE(ReadCalValues(), 0);
}

}  // namespace
