// Cells for a block that a test runs on cells of its own.
//
// A pin handle reaches only the program's static data (executive/pin.h), not a
// test's stack, so such cells come from a static area of the test program:
// each call hands out fresh elements, and the area starts over with every
// test.
//
//   float& in = test_cell(7.0f);
//   auto& ins = test_cells<std::int32_t, 3>();   // three zeroed words
//   b.IN.bind(&in);
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <stdexcept>

namespace test_cells_detail {

inline constexpr std::size_t kBytes = std::size_t{1} << 20;
alignas(64) inline std::byte area[kBytes];
inline std::size_t used = 0;
inline const ::testing::TestInfo* owner = nullptr;

inline void* take(std::size_t bytes, std::size_t align) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test != owner) owner = test, used = 0;
  used = (used + align - 1) / align * align;
  if (used + bytes > kBytes) throw std::length_error("test cells: the static area is full");
  void* p = area + used;
  used += bytes;
  return p;
}

}  // namespace test_cells_detail

// A fresh cell holding `init`.
template <class T> T& test_cell(T init = T{}) {
  return *new (test_cells_detail::take(sizeof(T), alignof(T))) T(init);
}

namespace test_cells_detail {
// The array inside an object of its own: a placement new of an array type
// yields a pointer to its first element, not the array.
template <class T, std::size_t N> struct Array {
  T cells[N];
};
}  // namespace test_cells_detail

// N fresh zeroed cells.
template <class T, std::size_t N> auto test_cells() -> T (&)[N] {
  return test_cell<test_cells_detail::Array<T, N>>().cells;
}
