// Analog I/O node 2 of network B, analog-input side: the node input blocks,
// their channel blocks and the inputs' gain and offset constants; the two
// current outputs with their channel blocks and settings.
#include "application/can_nodes/node_analog_inputs.h"
#include "application/can_nodes/node_analog_outputs.h"
#include "executive/registry.h"

namespace {

void declare_KO2_AIO(AppDecl& app) { declare_node_analog_io(app, 2); }

}  // namespace

TC_REGISTER_SHEET(KO2_AIO, "can_nodes", declare_KO2_AIO);
