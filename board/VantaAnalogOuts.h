// The six 4-20 mA analog outputs (numbered 1 to 6).
#pragma once
#include <cstdint>

// Writes the duty of an output: 0 while locked or for negative counts, at most
// 13937; outputs other than 1..6 write nothing.
void WriteAnalogOut(std::int32_t output, float counts);
// Duty 0, then the period.
void InitAnalogOut(std::int32_t output);
