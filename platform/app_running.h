// The word that tells the platform layer whether the application runs: 1 from
// the passed start until the stop (or an overrun stop) clears it. Device writes
// and datagram sends are refused while it is 0.
#pragma once
#include <cstdint>

extern std::int32_t ApplicationRunning;
