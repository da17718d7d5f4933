#include <cstdint>

// Set to 1 by the application start-up: this controller is the master.
std::uint32_t VmeMasterController = 0;
