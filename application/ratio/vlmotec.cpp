// VLMOTEC: the coil value the Modbus master link writes first to the
// protection device, a saved setting that no sheet changes.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(VLMOTEC, "ratio") {
  // _R160_TASK_105, after the HP limiter's 160 ms part.
  PassSeq q{RateGroup::R160, 105, 900};
  auto& coil = s.add<BName>("BW_22020", q);
  s.constant(coil.IN, 0);
}
