// IFACE_IN_EXT_DMD: the manual extraction demand's inputs: the copies of the
// pins of other sheets its sheets read, the display's saved inputs and
// tunables, and the display's raise and lower commands, each ending by itself
// after 60 s.
#include "application/ratio/process_iface.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_EXT_DMD, "ratio") {
  iface::Placer placer(13100);
  // Raise (IN_1) and lower (IN_2), before their copies (80 ms).
  PassSeq cmd{RateGroup::R80, 9, 13000};
  auto& rse_lwr = s.add<HmiVal<2, 60>>("RSE_LWR", cmd);
  iface::momentary(s, rse_lwr.IN, {"QT_EXT_RSE", "QT_EXT_LWR"});
  iface::declare_table(s, process_iface::kFamily, "IFACE_IN_EXT_DMD", placer);
  // The inverted flags, after the copies of the same pass (_R10_TASK_31 and
  // _R20_TASK_13).
  PassSeq fast{RateGroup::R10, 31, 100};
  s.add<Not>("EXT_NOT_ACTIVE", fast, {"EXT_ACTIVE.B_NAME"});
  PassSeq r20{RateGroup::R20, 13, 13600};
  s.add<Not>("EXT_ADM_NO_FLT", r20, {"EXT_ADM_PV_FLT.B_NAME"});
}
