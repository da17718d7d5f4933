// Sheet _GENERIC: the eight generic blocks C1 ... C8, each calling the hook of
// one custom-function type with the addresses of its own outputs. They run at
// the end of the last 160 ms task function that holds blocks, after every
// sheet of the pass.
#include "blocks/custom_fn.h"
#include "executive/registry.h"

TC_REGISTER_SHEET(_GENERIC, "system", [](AppDecl& app) { declare_GENERIC(app, 185, 1000000); });
