// Which controllers each ratio mode puts in control: mode 0 pairs S with the
// extraction demand P, modes 1 ... 5 hand one or both valves to the inlet (Q)
// or exhaust (R) controller, mode 6 is never active, 7 and 8 are the fully
// decoupled operations.
#pragma once

namespace ratio_modes {

struct Column {
  const char* name;    // the flag's block name on the mode sheets
  bool in_mode[9];     // in control in modes 0 ... 8
};

inline constexpr Column kColumns[] = {
    {"EXH_CTRL_MODE", {false, false, false, true, true, true, false, false, true}},
    {"EXT_CTRL_MODE", {true, false, true, false, true, false, false, true, false}},
    {"INL_CTRL_MODE", {false, true, true, false, false, true, false, false, false}},
    {"S_CTRL_MODE", {true, true, false, true, false, false, false, true, true}},
};

}  // namespace ratio_modes
