// Display outputs of the exhaust-pressure and extraction/admission
// controllers in _R160_TASK_101, after the auxiliary and cascade copies (keys
// 500-699): the status lamps of each controller's PID auto-tuner, one lamp per
// status code 1 ... 16 and the lamps that group several codes, and the copies
// of rates and entered-setpoint flags the display reads under the
// controller's output sheet. The tuner status comes from the 10 ms group.
#include "application/common/iface.h"
#include "application/common/iface_tuner.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXH_DISPLAY(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXH");
  PassSeq q{RateGroup::R160, 101, 500};
  iface::tuner_lamps(s, q, "EXH_CTRL.EXH_PID.OPTI_STATUS");
  // The limiter and not-used flags stand with the exhaust enable logic.
  iface::entered_setpoint_copies(s, q, "EXH");
  iface::tuner_flags(s, q);
  s.add<AName>("RMT_N_MATCH_RATE", q, {"EXH_RATE.N_MTCH_RMT.SAMP_TUNE"});
}

void declare_IFACE_OUT_EXT_DISPLAY(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXT");
  PassSeq q{RateGroup::R160, 101, 600};
  iface::tuner_lamps(s, q, "EXT_CTRL.EXT_PID.OPTI_STATUS");
  s.add<BName>("EXT_IS_LIMITER", q, {"EXT_ENBL.NO_EXT_CTR.NOT"});
  s.add<BName>("NOT_USED", q, {"EXT_ENBL.NO_EXT.NOT"});
  iface::entered_setpoint_copies(s, q, "EXT");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXH_DISPLAY, "display", declare_IFACE_OUT_EXH_DISPLAY);
TC_REGISTER_SHEET(IFACE_OUT_EXT_DISPLAY, "display", declare_IFACE_OUT_EXT_DISPLAY);
