// Which seams of the executive still hold their recording stand-ins: after the
// loader has bound every subsystem linked into the controller, only the seams
// that need no owner on this host may stay.
#pragma once
#include <string>
#include <vector>

// "table.field" of every seam that holds its stand-in now (for the scheduler's
// table: its recording stand-ins, not the executive's own functions).
std::vector<std::string> exec_seams_standins_left();
