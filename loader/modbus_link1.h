// The start-up of the Modbus slave instances of the application: instances 6,
// 7 and 8 are the three ports of link 1 (block MOD.MOD1).
#pragma once
#include <cstdint>

namespace loader {

// Starts slave instance `instance`: 6 to 8 serve link 1 (and the first of them
// gives the TCP listener its routing table); other instances start nothing yet.
void start_modbus_slave(std::int32_t instance);

}  // namespace loader
