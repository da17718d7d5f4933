/*
 * Checks the Modbus helpers on small tables: the CRC, the hex digits, the packing of registers and
 * bits into bytes and their storing back, and the redundant CPU hook. The fetch tests pass the
 * number of table words left, beyond which zeros are expected. The store tests need a FakeWiring,
 * which records every offered change in modtest::offers; modtest::hook_answer decides whether an
 * offered value reaches the table.
 */
#include "modbus/modutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mod_fake.h"

namespace {

using modtest::Bytes;
using modtest::SysMessage;

TEST(ModUtil, CrcTableAndKnownFrames) {
  EXPECT_EQ(crctab[0], 0x0000);
  EXPECT_EQ(crctab[1], 0xC0C1);
  EXPECT_EQ(crctab[0x80], 0xA001);
  EXPECT_EQ(crctab[255], 0x4040);

  struct Case {
    Bytes frame;
    std::uint16_t crc;  // as appended: low byte first on the wire
  };
  const Case cases[] = {
      {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x0A84},  // wire 84 0A
      {{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x8776},  // wire 76 87
      {{0x01, 0x04, 0x02, 0xFF, 0xFF}, 0x80B8},        // wire B8 80
      {{}, 0xFFFF},
  };
  for (const Case& c : cases) {
    // The empty frame yields the CRC's starting value, 0xFFFF.
    EXPECT_EQ(ModCrc16(c.frame.data(), c.frame.size()), c.crc);
    Bytes whole = c.frame;
    whole.push_back(static_cast<std::uint8_t>(c.crc));
    whole.push_back(static_cast<std::uint8_t>(c.crc >> 8));
    EXPECT_EQ(ModCrc16(whole.data(), whole.size()), 0) << "frame with its CRC";
  }
}

TEST(ModUtil, HexPairsBothCasesAndSum) {
  char out[2];
  // Starting from 5 shows that the byte is added to the sum and does not replace it: 5 + 0xA7 =
  // 172.
  std::uint32_t sum = 5;
  btoh(out, &sum, 0xA7);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(out[1], '7');
  EXPECT_EQ(sum, 5u + 0xA7u);

  struct Case {
    const char* text;
    std::uint8_t byte;
  };
  const Case cases[] = {{"00", 0x00}, {"0a", 0x0A}, {"0A", 0x0A}, {"fF", 0xFF}, {"7e", 0x7E}, {"19", 0x19}};
  for (const Case& c : cases) {
    std::uint32_t s = 0;
    EXPECT_EQ(htob(c.text, &s), c.byte) << c.text;
    EXPECT_EQ(s, c.byte);
  }
  for (char c : {'0', '9', 'a', 'f', 'A', 'F'}) EXPECT_TRUE(ModIsHex(c)) << c;
  // '/' and ':' stand just outside '0' to '9', '@' and 'G' just outside 'A' to 'F', and 'g'
  // follows 'f', so a range one too wide fails here.
  for (char c : {'g', 'G', ':', '/', '@', ' ', '\r'}) EXPECT_FALSE(ModIsHex(c)) << c;
}

TEST(ModUtil, FetchRegPadsBeyondTableWithZero) {
  const std::uint16_t table[3] = {0x1234, 0xABCD, 0x8001};
  std::uint8_t out[8];
  // The filler makes padding visible: a zero found later was written by fetchreg.
  std::fill(std::begin(out), std::end(out), 0xEE);
  EXPECT_EQ(fetchreg(table + 2, 3, out, 1), 6);
  // One word is left at table + 2, so 0x8001 goes out high byte first and the other two registers
  // are zero; the answer is still 2 * 3 = 6 bytes.
  EXPECT_EQ(Bytes(out, out + 6), (Bytes{0x80, 0x01, 0, 0, 0, 0}));
  EXPECT_EQ(fetchreg(table, 2, out, 3), 4);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x12, 0x34, 0xAB, 0xCD}));
  EXPECT_EQ(fetchreg(table, 0, out, 3), 0);
}

TEST(ModUtil, FetchDigPacksWholeBytesOfTableWords) {
  // Only a word of exactly 1 is on; 2 and 0xFFFFFFFF are off.
  const std::uint32_t table[10] = {1, 0, 1, 1, 0, 1, 2, 1, 1, 0xFFFFFFFFu};
  std::uint8_t out[4];
  // Quantity 3 with 10 words left: bits 3 to 7 carry words 3 to 7.
  EXPECT_EQ(fetchdig(table, 3, out, 10), 1);
  // Words 0, 2, 3, 5 and 7 are 1 and set their bits: 1 + 4 + 8 + 32 + 128 = 0xAD. Word 6 holds 2
  // and leaves bit 6 clear.
  EXPECT_EQ(out[0], 0b10101101);
  // Quantity 9: the second byte holds word 8 and, beyond the quantity, word 9.
  EXPECT_EQ(fetchdig(table, 9, out, 10), 2);
  EXPECT_EQ(out[1], 0x01);
  // Words past the words left are 0; bytes wholly past them too.
  EXPECT_EQ(fetchdig(table + 7, 17, out, 3), 3);
  // Words 7 and 8 give bits 0 and 1, word 9 is off; 17 bits still fill three bytes.
  EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x03, 0x00, 0x00}));
  EXPECT_EQ(fetchdig(table, 0, out, 10), 0);
}

TEST(ModUtil, StoreRegOffersChangedRegistersOnly) {
  modtest::FakeWiring wiring;
  std::uint16_t table[4] = {1, 2, 3, 4};
  const std::uint8_t src[] = {0x00, 0x01, 0xFF, 0xFE, 0x00, 0x04};  // the last one unchanged
  storereg(table + 1, 3, src, 7, 1, 0);
  EXPECT_EQ(table[1], 0x0001);
  EXPECT_EQ(table[2], 0xFFFE);
  EXPECT_EQ(table[3], 0x0004);
  // An offer carries 0x60000 plus the new value and the register's number, counted from the 1
  // passed in. Register 3 already held 4 and is not offered.
  EXPECT_EQ(modtest::offers, (std::vector<SysMessage>{{0x2208, 7, 0x60001, 1}, {0x2208, 7, 0x6FFFE, 2}}));

  modtest::offers.clear();
  // The table already holds these values after the first call, so without the force flag nothing
  // would be offered.
  storereg(table + 1, 3, src, 7, 1, 1);  // forced: every register offered
  EXPECT_EQ(modtest::offers.size(), 3u);

  modtest::hook_answer = 0;  // refused: nothing stored
  const std::uint8_t other[] = {0x55, 0x55};
  storereg(table, 1, other, 7, 0, 0);
  EXPECT_EQ(table[0], 1);
}

TEST(ModUtil, StoreDigLeastSignificantBitFirst) {
  modtest::FakeWiring wiring;
  // The comparison is with the whole word: the 5 at index 2 becomes 1 and is offered as a change,
  // while the 1 at index 1 stays and is not. The number offered is 20 plus the index.
  std::uint32_t table[10] = {0, 1, 5, 0, 1, 0, 0, 0, 0, 7};
  // Bits 0..9 = 1,1,1,0,0,0,0,0 | 1,0
  const std::uint8_t src[] = {0x07, 0x01};
  storedig(table, 10, src, 3, 20, 0);
  EXPECT_EQ(std::vector<std::uint32_t>(table, table + 10), (std::vector<std::uint32_t>{1, 1, 1, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(modtest::offers, (std::vector<SysMessage>{{0x2208, 3, 0x50001, 20},
                                                      {0x2208, 3, 0x50001, 22},
                                                      {0x2208, 3, 0x50000, 24},
                                                      {0x2208, 3, 0x50001, 28},
                                                      {0x2208, 3, 0x50000, 29}}));
  // Bit 0 would turn table[0] from 1 to 0, but the refusal keeps it.
  modtest::hook_answer = 0;
  const std::uint8_t off[] = {0x00};
  storedig(table, 1, off, 3, 20, 0);
  EXPECT_EQ(table[0], 1u);
}

TEST(ModUtil, RedundantCpuHookActsOnlyWhenExpected) {
  std::int32_t last = -1, force = 0, countdown = 10;
  BackupCpuStatus = 0;
  CheckRedundantCpusModbusSlave(&last, &force, &countdown, 1);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(force, 0);

  // Now the call acts: `last` goes from -1 to 0, the value of BackupCpuStatus, and that change
  // raises `force`.
  RedundantCpusExpected = 1;
  CheckRedundantCpusModbusSlave(&last, &force, &countdown, 1);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(force, 1);
  EXPECT_EQ(countdown, 10);
  // With the countdown at 0, `force` is dropped only by a call whose last argument is 1.
  countdown = 0;
  CheckRedundantCpusModbusSlave(&last, &force, &countdown, 0);
  EXPECT_EQ(force, 1);
  CheckRedundantCpusModbusSlave(&last, &force, &countdown, 1);
  EXPECT_EQ(force, 0);
  // The flag is global, so it is cleared for the tests that follow.
  RedundantCpusExpected = 0;
}

}  // namespace
