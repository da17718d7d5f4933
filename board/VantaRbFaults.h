// Readback fault detection of the output channels: compares the source and
// return readback currents with the demand, with a tolerance that adapts to
// what the demand is doing, and sets the channel's fault flags.
#pragma once
#include <cstdint>

extern std::int16_t RbLoSourceCnt[8], RbLoReturnCnt[8];
extern std::int16_t RbHiSourceCnt[8], RbHiReturnCnt[8];
extern std::int16_t RbHiSrcSDCnt[8], RbHiRtnSDCnt[8];
extern std::int16_t steadyCnt[8];
extern float LastMaRef[8];
extern float RbSourceErr[8], RbReturnErr[8];
extern std::uint32_t LowCurrent[8];

// One pass for a channel 0..7.
void CheckVantaSrcRetReadbackFaults(std::int32_t channel);

// Every counter and tolerance back to its load-time value.
void VantaRbFaultsReset();
