// Sheet MOD_IO: values the input registers of Modbus link 1 carry for the
// board's channels, each times 100: the analog inputs' percentages of range
// (input 8 its current in mA), the analog outputs' currents and the
// actuators' source-current readbacks.
#include <string>

#include "blocks/arith.h"
#include "executive/registry.h"

TC_SHEET(MOD_IO, "links") {
  // _R160_TASK_119, after the link status of the network ports.
  PassSeq q{RateGroup::R160, 119, 3100};
  s.add<Multiply<2>>("ACT1_100", q, {"CNFG_ACT.ACT_01_SRC.A_NAME", 100});
  s.add<Multiply<2>>("ACT2_100", q, {"CNFG_ACT.ACT_02_SRC.A_NAME", 100});

  // _R160_TASK_120, after the analog code lists (keys 300-399).
  q = {RateGroup::R160, 120, 300};
  for (int n = 1; n <= 6; ++n)
    s.add<Multiply<2>>("OUT" + std::to_string(n) + "_100", q,
                       {"CNFG_AO.AO_0" + std::to_string(n) + ".MA_SIGNAL.A_NAME", 100});

  // _R160_TASK_124 (keys 100-199).
  q = {RateGroup::R160, 124, 100};
  for (int n = 1; n <= 8; ++n)
    s.add<Multiply<2>>("IN" + std::to_string(n) + "_100", q,
                       {"CNFG_AI.AI_0" + std::to_string(n) + (n == 8 ? ".MA.A_NAME" : ".PCT.A_NAME"), 100});
}
