// IFACE_OUT_EXT: the extraction/admission controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXT(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXT");
  iface::Placer placer(14000);
  iface::declare_table(s, process_iface::kFamily, "IFACE_OUT_EXT", placer);
  // The tuner in use, beside the other 80 ms copies.
  PassSeq dyn{RateGroup::R80, 9, 14900};
  s.add<BName>("USING_OPTIDYN", dyn, {"EXT_CTRL.OPTI_STATUS.OPTIDYN_IN_USE.AND"});
  // The tuner's status flags, after the status lamps (_R160_TASK_101).
  PassSeq q{RateGroup::R160, 101, 14000};
  s.add<BName>("OPTI_RDY", q, {"QT_STATUS_LEDS.OUT_1"});
  s.add<BName>("OPTI_SETTLING", q, {"QT_STATUS_LEDS.OUT_2"});
  s.add<BName>("OPTI_STEPS_ALYZ", q, {"ANLYZ_STEPS.OR"});
  s.add<BName>("OPTI_STEPS_THRESH", q, {"DATA_STEPS.OR"});
  s.add<BName>("OPTI_CALC_GAINS", q, {"QT_STATUS_LEDS.OUT_7"});
  s.add<BName>("OPTI_AT_SETPT", q, {"AT_SETPT.OR"});
  s.add<Or<4>>("STEPS", q,
               {"QT_STATUS_LEDS.OUT_9", "QT_STATUS_LEDS.OUT_10", "QT_STATUS_LEDS.OUT_13", "QT_STATUS_LEDS.OUT_14"});
  s.add<BName>("OPTI_STEP_GAINS", q, {"STEPS.OR"});
  s.add<BName>("OPTI_FAULT_ABORT", q, {"QT_STATUS_LEDS.OUT_11"});
  s.add<BName>("OPTI_STEADY", q, {"QT_STATUS_LEDS.OUT_15"});
  s.add<BName>("OPTI_CMPLT", q, {"QT_STATUS_LEDS.OUT_16"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXT, "ratio", declare_IFACE_OUT_EXT);
