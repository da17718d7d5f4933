// Build identity and initial values of the saved values: what a new
// application starts from and what a save file must name to be this build's.
#pragma once
#include <cstdint>
#include <vector>

#include "executive/app_types.h"

// Application name; the save files are named after it.
inline constexpr char uvAppName[] = "7300-2210_f";
// Coder date of the build, zero-filled to its field width in the save file.
inline constexpr int EE_DATE_LEN = 28;
extern const char _uvMOEDATE[EE_DATE_LEN];

// Initial values of the saved values by kind, in table order within a kind.
extern std::vector<float> _uvREAL;
extern std::vector<std::int32_t> _uvINTEGER;
extern std::vector<std::int32_t> _uvZTBOOLEAN;
extern std::vector<std::int32_t> _uvZTTIMER;
extern std::vector<Text40> _uvSTRNG;
