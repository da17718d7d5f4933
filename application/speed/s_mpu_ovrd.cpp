// Sheet S_MPU_OVRD: status copies of the two failed-speed override flags and
// the self-powered actuator's threshold setting.
#include "application/common/settings.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(S_MPU_OVRD, "speed") {
  // _R10_TASK_10: right after the self-powered actuator override.
  PassSeq q = PassSeq::after(RateGroup::R10, "MPU_OVRD.SELFPWRED");
  s.add<BName>("S3", q, {"MPU_OVRD.OVRD1_OR.OR"});

  // _R160_TASK_2: after the failed-speed levels in use.
  q = {RateGroup::R160, 2, 145};
  settings::real(s, q, "SELFPWRACT", 20, 1, 100);

  // _R160_TASK_137, first line (key 10): display copy of the override of
  // speed probe 2.
  q = {RateGroup::R160, 137, 10};
  s.add<BName>("S4", q, {"MPU_OVRD.MPU2_OVRD.B_SW"});
}
