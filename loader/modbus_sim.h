// The start-up of Modbus slave instance 5: the external turbine simulator's
// link (block SIM.XFER_TO_SIM) on the UDP device of port 5005.
#pragma once
#include <cstdint>

namespace loader {

// Starts slave instance `instance`: 5 is the simulator's link; the others go
// to the start of Modbus link 1.
void start_modbus_slave_or_sim(std::int32_t instance);

}  // namespace loader
