// Operating-system layer: sleeps of the calling process.
#pragma once
#include <cstdint>

// Sleeps (ms x ticks per second) / 1000 ticks, formed in unsigned 32-bit
// arithmetic; 0 ticks becomes 1. 0 done, -1 failed.
std::int32_t ZTOS_SleepMillisec(std::uint32_t ms);
// Long sleeps, cut into delays whose tick counts fit 32 bits; the last delay's
// result (0 done, -1 failed).
std::int32_t ZTOS_SleepSeconds(std::uint32_t seconds);
std::int32_t ZTOS_SleepMinutes(std::uint32_t minutes);
std::int32_t ZTOS_SleepHours(std::uint32_t hours);
