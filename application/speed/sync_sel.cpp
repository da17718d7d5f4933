// Synchronizer selection: which input's fault counts (the synchronizer input,
// or the combined synchronizer/load-sharing input), the synchronizer in
// control, and whether load sharing is permitted.
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* USE_SYNC = "CNFG_CHECK.USE_SYNC.B_NAME";

TC_SHEET(SYNC_SEL, "speed") {
  // _R40_TASK_9, before the hold pulse of a failed input.
  PassSeq q{RateGroup::R40, 9, 515};
  s.add<BSw>("FLT_HOLD", q, {USE_SYNC, "AI_MUX.SYNC_PV_FLT.B_NAME", "AI_MUX.SYNCLS_PV_FLT.B_NAME"});

  // _R80_TASK_12, first of the synchronizer enable.
  q = {RateGroup::R80, 12, 300};
  s.add<BSw>("FLT_SEL", q, {USE_SYNC, "AI_MUX.SYNC_PV_FLT.B_NAME", "AI_MUX.SYNCLS_PV_FLT.B_NAME"});

  // _R80_TASK_12, after the enable latch: load sharing is permitted unless a
  // synchronizer-only input is not enabled or the synchronizer is inhibited.
  q = {RateGroup::R80, 12, 390};
  s.add<Not>("N_SYNC", q, {"SYNC.ENABLED.LATCH_R"});
  s.add<And<2>>("SYNC_ONLY", q, {"N_SYNC.NOT", USE_SYNC});
  s.add<Nor<2>>("ENBL_LS", q, {"SYNC_ONLY.AND", "SYNC.SYNC_IH.LATCH1"});

  // _R80_TASK_50, after load sharing's control flag.
  q = {RateGroup::R80, 50, 300};
  s.add<And<2>>("SYNC_CTRL", q, {"SYNC.ENABLED.LATCH_R", "MPU.SPD_GT_MIN.A_COMPARE"});
  s.add<Or<2>>("SYNCLDSHR", q, {"LOAD_SHARE.LS_CTRL.AND", "SYNC_CTRL.AND"});
}

}  // namespace
