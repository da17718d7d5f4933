// Puts the subsystems linked into this controller in their places: the
// executive's port, the event senders of the layers below and beside it, the
// I/O lock, the host's board model and the loader's network settings.
#pragma once
#include "loader/loader_settings.h"

namespace loader {

// False when the executive's port still has an empty hook (each is
// reported on the standard error): the controller must not start.
bool bind_module(const Settings& settings);

}  // namespace loader
