// The channels of board contact inputs 2 to 20: instances CNFG_BI.BI_02 ...
// CNFG_BI.BI_20 of the discrete-input channel block, with their wiring,
// initial values and the task functions that run each piece. They are
// registered on their own (CNFG_BI_CHANNELS), so a bench of the board inputs
// can link sheet CNFG_BI without them.
#pragma once
#include "application/discrete_in/bi_channel.h"

namespace cnfg_bi_channels {

// The wiring of the channel of board input n (2 ... 20).
BiChannelWiring wiring(int n);

// Task function and key of block b of the channel of board input n in its
// 160 ms function selection and sampling (b from EnaConfig to FunctInt). The
// sheet's copy of the wizard function of input n runs right before WizFunct,
// at wizard_key(n) of the same task function.
int sampling_task(int n, BiBlock b);
int sampling_key(int n, BiBlock b);
inline int wizard_key(int n) { return 5000 + 100 * n; }


}  // namespace cnfg_bi_channels
