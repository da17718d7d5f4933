// Sheet _GENERIC: the eight generic blocks C1 ... C8, each calling the hook of
// one custom-function type with the addresses of its own outputs. They run at
// the end of the last 160 ms task function that holds blocks, after every
// sheet of the pass.
#include <string>

#include "blocks/custom_fn.h"
#include "executive/registry.h"

TC_SHEET(_GENERIC, "system") {
  const auto types = custom_fn_types();
  for (std::size_t k = 0; k < types.size(); ++k) {
    auto& c = s.block<CustomFnGeneric>("C" + std::to_string(k + 1), RateGroup::R160);
    c.hook = types[k].hook_fn;
    s.run(c, 185, 1000000 + static_cast<int>(k));
  }
}
