// The board's calibration record: 44 gain/offset pairs and a checksum word,
// copied from the platform's calibration store at start-up. A calibrated value
// is value x gain + offset.
#pragma once
#include <cstdint>

inline constexpr int VANTA_CAL_PAIRS = 44;
inline constexpr int VANTA_CAL_WORDS = 89;  // 2 words per pair, then the checksum
inline constexpr int VANTA_CAL_CHECKSUM = 88;
inline constexpr std::uint32_t VANTA_CAL_BYTES = 356;

// Pair k: gain (f32 bits) at word 2k, offset at word 2k+1; word 88 makes the
// sum of all words 0 (u32, wrapping).
extern std::uint32_t VantaCalData[VANTA_CAL_WORDS];
// Set to 1 by every change of pairs that recomputes the checksum.
extern std::uint32_t WriteFlash;

// Pair indices of the drivers.
inline constexpr int CAL_AO_DEMAND = 8;       // + analog output 0..5
inline constexpr int CAL_ACT_DEMAND_25 = 14;  // + actuator 0..1
inline constexpr int CAL_SRC_RB = 16;         // + channel 0..7 (actuators: 25 mA range)
inline constexpr int CAL_RTN_RB = 24;         // + channel 0..7
inline constexpr int CAL_ACT1_DEMAND_200 = 32;
inline constexpr int CAL_ACT2_DEMAND_200 = 35;

float VantaCalGain(int pair);
float VantaCalOffset(int pair);

// Copies the record from the store; the store's answer (0 done).
std::int32_t ReadCalValues();
// -1 for a never-written record (checksum word 0), else the sum of all words.
std::int32_t ValidateCalChecksum();
// Gain 1, offset 0 for every pair; the checksum word is left as it is.
void SetCalDefaults();
// Writes the record to the store; 0 done.
std::int32_t WriteCalValues();
// Stores / reads one pair (the unit argument is not used).
void put_cal_mb(std::int32_t unit, std::int32_t pair, float gain, float offset);
void get_cal_mb(std::int32_t unit, std::int32_t pair, float* gain, float* offset);
// Gain 1, offset 0 for the speed-channel pairs 38 to 43.
void SetSpdCalDefaults();
