// Puts the subsystems linked into this controller in their places: the
// executive's seams, the event senders of the layers below and beside it, the
// I/O lock, the host's board model and the loader's network settings.
#pragma once
#include "loader/loader_settings.h"

namespace loader {

void bind_module(const Settings& settings);

}  // namespace loader
