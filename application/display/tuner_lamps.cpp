// Display outputs of the exhaust-pressure and extraction/admission
// controllers in _R160_TASK_101, after the auxiliary and cascade copies (keys
// 500-699): the status lamps of each controller's PID auto-tuner, one lamp per
// status code 1 ... 16 and the lamps that group several codes, and the copies
// of rates and entered-setpoint flags the display reads under the
// controller's output sheet. The tuner status comes from the 10 ms group.
#include <string>

#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// The sixteen one-hot lamps of tuner status `status` and the lamps of the
// analysing, data-gathering and at-setpoint codes.
void status_lamps(SheetDecl& s, PassSeq& q, const std::string& status) {
  s.add<BDecode<16>>("QT_STATUS_LEDS", q, {status});
  s.add<Or<2>>("ANLYZ_STEPS", q, {"QT_STATUS_LEDS.OUT_3", "QT_STATUS_LEDS.OUT_4"});
  s.add<Or<2>>("AT_SETPT", q, {"QT_STATUS_LEDS.OUT_8", "QT_STATUS_LEDS.OUT_12"});
  s.add<Or<2>>("DATA_STEPS", q, {"QT_STATUS_LEDS.OUT_5", "QT_STATUS_LEDS.OUT_6"});
}

void declare_IFACE_OUT_EXH_DISPLAY(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXH");
  PassSeq q{RateGroup::R160, 101, 500};
  status_lamps(s, q, "EXH_CTRL.EXH_PID.OPTI_STATUS");
  // The limiter and not-used flags stand with the exhaust enable logic.
  s.add<AName>("ENTRD_RATE", q, {"EXH_RATE.ENTR_RATE.SAMP_TUNE"});
  s.add<BName>("EN_ENTR_SETPT", q, {"EXH_SETPT.ENTER_SP.OR"});
  s.add<BName>("INVALID_SP", q, {"EXH_ENTRD.INVALID_SP.OR"});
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
  s.add<AName>("RMT_N_MATCH_RATE", q, {"EXH_RATE.N_MTCH_RMT.SAMP_TUNE"});
}

void declare_IFACE_OUT_EXT_DISPLAY(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXT");
  PassSeq q{RateGroup::R160, 101, 600};
  status_lamps(s, q, "EXT_CTRL.EXT_PID.OPTI_STATUS");
  s.add<BName>("EXT_IS_LIMITER", q, {"EXT_ENBL.NO_EXT_CTR.NOT"});
  s.add<BName>("NOT_USED", q, {"EXT_ENBL.NO_EXT.NOT"});
  s.add<AName>("ENTRD_RATE", q, {"EXT_RATE.ENTR_RATE.SAMP_TUNE"});
  s.add<BName>("EN_ENTR_SETPT", q, {"EXT_SETPT.ENTER_SP.OR"});
  s.add<BName>("INVALID_SP", q, {"EXT_ENTRD.INVALID_SP.OR"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXH_DISPLAY, "display", declare_IFACE_OUT_EXH_DISPLAY);
TC_REGISTER_SHEET(IFACE_OUT_EXT_DISPLAY, "display", declare_IFACE_OUT_EXT_DISPLAY);
