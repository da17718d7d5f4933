// Puts the subsystems linked into this controller in their places: the ports
// of the executive, the service protocol, storage, the board drivers and
// Modbus, the tables of the application's blocks, the platform's event sender,
// the I/O lock, the host's board model and the loader's network settings.
#pragma once
#include "loader/loader_settings.h"

namespace loader {

// False when a port still has an empty hook (each is reported on the
// standard error): the controller must not start.
bool bind_module(const Settings& settings);

}  // namespace loader
