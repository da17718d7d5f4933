// IFACE_IN_VLV: the valve drivers', manual ramps' and valve limiters' names
// for the signals they take from elsewhere (the controllers' outputs for the
// low-signal select, ratio control, the actuator channels, configuration),
// the valve settings and the raise/lower commands of the two limiters.
#include "application/speed/speed_iface.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_VLV, "speed") {
  iface::Placer placer(68000);

  // The auxiliary controller's output for the speed low-signal select, at the
  // start of the 20 ms tags.
  PassSeq aux{RateGroup::R20, 14, 5};
  s.add<AName>("AUX_USE", aux, {"AUX_CTRL.AUX_USE_IT.A_SW"});

  // Copies beside the speed dynamics and the actuator faults (_R10_TASK_32).
  PassSeq& brk = placer.at(RateGroup::R10, 32);
  s.add<BName>("ONLINE", brk, {"SPD_DYN.HI_GAINS.OR"});
  s.add<BName>("HP_FAULT", brk, {"ACT_MUX.HP_FLT_ACTOUT.B_NAME"});
  s.add<BName>("HP2_FAULT", brk, {"ACT_MUX.HP2_FLT_ACTOUT.B_NAME"});
  s.add<BName>("LP_FAULT", brk, {"ACT_MUX.LP_FLT_ACTOUT.B_NAME"});
  s.add<BName>("OFF_RATIO", brk, {"IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});

  // The LP valve's use flag after the load-source checks and before the LP
  // configuration checks that read it (_R160_TASK_43).
  PassSeq lp_used{RateGroup::R160, 43, 3990};
  // The trip state together with the shutdowns' own, right after the list
  // (_R10_TASK_7, after the first-out number), so that the valve drivers and
  // the demand switches that read it cut the demands in the pass in which a
  // trip latches.
  PassSeq trip{RateGroup::R10, 7, 1100};
  iface::declare_table(
      s, speed_iface::kFamily, "IFACE_IN_VLV", placer,
      {{"INVERT_HP_DMD", {.task_fn = 79}}, {"LP_USED", {.seq = &lp_used}}, {"ANY_SD", {.seq = &trip}}});

  // Raise (IN_1) and lower (IN_2) of the HP and of the LP valve limiter, 60 s
  // at most.
  PassSeq& slow = placer.at(RateGroup::R160, 99);
  auto& hp = s.add<HmiVal<2, 60>>("RSE_LWR", slow);
  for (auto& in : hp.IN) s.named(in);
  auto& lp = s.add<HmiVal<2, 60>>("LP_RSE_LWR", slow);
  for (auto& in : lp.IN) s.named(in);

  // Fully decoupled operation on exhaust (not extraction) control: set and
  // configured.
  s.add<And<2>>("F_DCLP_EXH", slow, {"DCPL_EXH.IN", "IFACE_IN_EXT_DMD.USE_FULL_DECUP.B_NAME"});
  s.add<Not>("NO_STEAM_MAP", slow, {"STEAM_MAP_USED.B_NAME"});
}
