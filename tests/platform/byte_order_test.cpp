/*
 * Checks the byte-order helpers against literal byte images. Values are written and compared with
 * the expected bytes, then read from those same literals and not from the written buffer, so
 * matching mistakes in a put and its get cannot cancel out. The conversions of reals are checked
 * through their bit patterns.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Bytes = std::array<std::uint8_t, 4>;

TEST(ByteOrder, ThirtyTwoBitFieldsInBothOrders) {
  struct Case {
    std::uint32_t value;
    Bytes big, little;
  };
  const Case cases[] = {
      {0x00000000u, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
      {0x12345678u, {0x12, 0x34, 0x56, 0x78}, {0x78, 0x56, 0x34, 0x12}},
      {0x80000001u, {0x80, 0x00, 0x00, 0x01}, {0x01, 0x00, 0x00, 0x80}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes b{};
    be_put32(b.data(), c.value);
    EXPECT_EQ(b, c.big);
    EXPECT_EQ(be_get32(c.big.data()), c.value);
    le_put32(b.data(), c.value);
    EXPECT_EQ(b, c.little);
    EXPECT_EQ(le_get32(c.little.data()), c.value);
  }
}

TEST(ByteOrder, SixteenBitFieldsTouchOnlyTheirTwoBytes) {
  struct Case {
    std::uint16_t value;
    Bytes big, little;  // after writing into a field of 0xEE
  };
  const Case cases[] = {
      {0x0000, {0x00, 0x00, 0xEE, 0xEE}, {0x00, 0x00, 0xEE, 0xEE}},
      {0x1234, {0x12, 0x34, 0xEE, 0xEE}, {0x34, 0x12, 0xEE, 0xEE}},
      {0xFF01, {0xFF, 0x01, 0xEE, 0xEE}, {0x01, 0xFF, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes b;
    // The filler is renewed before each put, so both orders must leave bytes 2 and 3 at 0xEE on
    // their own.
    b.fill(0xEE);
    be_put16(b.data(), c.value);
    EXPECT_EQ(b, c.big);
    EXPECT_EQ(be_get16(c.big.data()), c.value);
    b.fill(0xEE);
    le_put16(b.data(), c.value);
    EXPECT_EQ(b, c.little);
    EXPECT_EQ(le_get16(c.little.data()), c.value);
  }
}

TEST(ByteOrder, RealsTravelBitForBit) {
  EXPECT_EQ(real_bits(1.0f), 0x3F800000u);
  // -0.0f compares equal to 0.0f, so only the bits show that the sign was kept.
  EXPECT_EQ(real_bits(-0.0f), 0x80000000u);
  EXPECT_EQ(real_of_bits(0xC0490FDBu), -3.14159274f);
  // A NaN keeps its payload both ways.
  const float nan = real_of_bits(0x7FC01234u);
  EXPECT_TRUE(std::isnan(nan));
  // A NaN is unequal even to itself, which is why the comparison is made on the bits.
  EXPECT_EQ(real_bits(nan), 0x7FC01234u);
}

}  // namespace
