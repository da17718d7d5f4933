// The slave block of Modbus link 1 (MOD.MOD1): its shape, and the block of the
// loaded application for the start-up of its three ports.
#pragma once
#include "blocks/modbus_slave.h"

// 113 coils, 545 discrete inputs, 249 input registers, 9 holding registers;
// discrete inputs 10052 and 10229 are boolean tunables of the block.
using ModLink1Block = ModSlaveBlock<113, 545, 249, 9, 2, ModTunableInputs<2>{{52, 229}}>;

// The block of the loaded application, nullptr when none is loaded or it has
// no link 1.
ModLink1Block* mod_link1_block();
