// Speed-sensor channels 0 and 1: start-up of the proximity-probe threshold PWMs.
#pragma once
#include <cstdint>

// Duty 0 and period 14222.
void InitVantaProxVThresh(std::int32_t channel);
