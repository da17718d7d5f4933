// Pins of the loaded application that the scheduler, the dispatchers and the
// I/O gathers read and write by name, bound once per start (and by tests after
// they link). A pin the loaded application does not have is replaced by a cell
// of the executive's own, so the executive never tests for it in a pass: writes
// to it go nowhere else and reads give what was last written (0 at first).
#pragma once
#include <string_view>

#include "executive/app_types.h"

// The pin's element, or `fallback` when the loaded application has no such pin
// of that type (an unsigned pin counts as an integer).
void* bind_app_cell(std::string_view name, VarType type, void* fallback);
// Whether the loaded application has the pin with that type.
bool app_has_cell(std::string_view name, VarType type);

// Binds every pin of the executive (scheduler, load figures, gathers, network-B
// unpack).
void bind_executive_pins();
