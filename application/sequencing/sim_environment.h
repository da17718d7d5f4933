// Whether the controller runs in the simulation environment, as the loader was
// told at start. The configuration sheet compares `simulation_load_word` with
// 0: it is 0 exactly while the simulation environment is on and 1 otherwise,
// so the measured load figures never pass for a simulation.
#pragma once
#include <cstdint>

extern std::int32_t simulation_load_word;

inline void set_simulation_environment(bool on) { simulation_load_word = on ? 0 : 1; }
