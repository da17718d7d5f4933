// Integer-to-real conversion block, run on cells of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "blocks/int_to_an.h"
#include "support/test_cells.h"

namespace {

// Drives a three-channel converter with rows of integers and checks each real output against its
// own input.
TEST(LibIntToAn, EachChannelConvertsItsOwnInteger) {
  IToAnN<3> b;
  auto& in = test_cells<std::int32_t, 3>();
  auto& out = test_cells<float, 3>();
  for (int k = 0; k < 3; ++k) {
    b.IN[k].bind(&in[k]);
    b.OUT[k].bind(&out[k]);
  }
  // 16777217 lies halfway between the neighbouring reals 16777216 and 16777218 and goes to the
  // even one; 2147483647 likewise rounds up to 2147483648.
  struct Row {
    std::int32_t in[3];
    float out[3];
  } rows[] = {
      {{0, -5, 600}, {0, -5, 600}},
      {{16777217, -16777217, 16777216}, {16777216, -16777216, 16777216}},  // nearest real beyond 2^24
      {{2147483647, -2147483647 - 1, 1}, {2147483648.0f, -2147483648.0f, 1}},
  };
  for (const Row& r : rows) {
    std::memcpy(in, r.in, sizeof in);
    b.pass();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], r.out[k]) << r.in[k];
  }
}

}  // namespace
