// Shared Modbus port data.
#include "modbus/modbus_ports.h"

std::int32_t ModbusLooper[kModLooperCount];
std::int32_t _modSPid[kModPortInstances];
std::int32_t _modMPid[kModPortInstances];

std::int32_t* ModTabEnd() {
  // The end record's first word holds all ones, as in the original tables.
  return reinterpret_cast<std::int32_t*>(~std::uintptr_t{0});
}
