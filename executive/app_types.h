// Value types of the application memory and the rate groups that own blocks.
#pragma once
#include <cstdint>

// Timer value: seconds since 1970-01-01 00:00:00, then microseconds 0..999999.
struct TimerValue {
  std::int32_t sec;
  std::uint32_t usec;
};

// Text element of the application memory: at most 39 characters and a zero.
inline constexpr int TEXT_LEN = 40;
struct Text40 {
  char c[TEXT_LEN];
};

// Type letters of the variable table. A boolean is a 32-bit word holding 0 or
// 1; an unsigned integer lives in the integer array like a signed one.
enum class VarType : char {
  Real = 'A',
  Bool = 'B',
  Int = 'I',
  Text = 'C',
  Timer = 'T',
  Unsigned = 'U',
};

// Element type of each kind in the application memory.
template <VarType K> struct CellOf;
template <> struct CellOf<VarType::Real> { using type = float; };
template <> struct CellOf<VarType::Bool> { using type = std::int32_t; };
template <> struct CellOf<VarType::Int> { using type = std::int32_t; };
template <> struct CellOf<VarType::Unsigned> { using type = std::uint32_t; };
template <> struct CellOf<VarType::Text> { using type = Text40; };
template <> struct CellOf<VarType::Timer> { using type = TimerValue; };

// The five rate groups, fastest first, and "no rate group" for blocks that no
// rate-group task runs (their pins are read directly by every group).
enum class RateGroup : std::uint8_t { R10 = 0, R20, R40, R80, R160, None };
inline constexpr int NUM_RATE_GROUPS = 5;

// "_R10" ... "_R160", "_RNone": the rate-group texts of the variable table.
const char* rate_group_text(RateGroup g);
// Period of the group in seconds (0.01 ... 0.16); 0 for None.
float rate_group_period(RateGroup g);
