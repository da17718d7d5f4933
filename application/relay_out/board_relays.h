// The seven relay output channels of board relays 2 to 8 (sheet CNFG_BO).
#pragma once
#include "executive/declare.h"

// Declares the instances CNFG_BO.RELAY_02 ... RELAY_08: their wiring and
// defaults, the fast halves in the 10 ms relay task functions, the function
// selection and sampling (part A) among the relay checks of the 160 ms
// configuration-check task functions and the rest (part B) in the 160 ms relay
// task functions.
void declare_board_relay_channels(AppDecl& app);
