/*
 * Decodes a status number into sixteen outputs and publishes them as flags, joining by OR the
 * codes that share a flag. tuner_flags reads the blocks of tuner_lamps by short name, so both
 * belong on one sheet. Status 12, for example, sets OUT_12, then AT_SETPT and OPTI_AT_SETPT.
 */
#include "application/common/iface_tuner.h"

#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"

namespace iface {

void tuner_lamps(SheetDecl& s, PassSeq& q, const std::string& status, SrcLoc loc) {
  s.add<BDecode<16>>("QT_STATUS_LEDS", q, {status}, loc);
  s.add<Or<2>>("ANLYZ_STEPS", q, {"QT_STATUS_LEDS.OUT_3", "QT_STATUS_LEDS.OUT_4"}, loc);
  s.add<Or<2>>("AT_SETPT", q, {"QT_STATUS_LEDS.OUT_8", "QT_STATUS_LEDS.OUT_12"}, loc);
  s.add<Or<2>>("DATA_STEPS", q, {"QT_STATUS_LEDS.OUT_5", "QT_STATUS_LEDS.OUT_6"}, loc);
}

void tuner_flags(SheetDecl& s, PassSeq& q, SrcLoc loc) {
  s.add<BName>("OPTI_RDY", q, {"QT_STATUS_LEDS.OUT_1"}, loc);
  s.add<BName>("OPTI_SETTLING", q, {"QT_STATUS_LEDS.OUT_2"}, loc);
  s.add<BName>("OPTI_STEPS_ALYZ", q, {"ANLYZ_STEPS.OR"}, loc);
  s.add<BName>("OPTI_STEPS_THRESH", q, {"DATA_STEPS.OR"}, loc);
  s.add<BName>("OPTI_CALC_GAINS", q, {"QT_STATUS_LEDS.OUT_7"}, loc);
  s.add<BName>("OPTI_AT_SETPT", q, {"AT_SETPT.OR"}, loc);
  // Codes 9, 10, 13 and 14 share one flag; with them each of the sixteen outputs feeds exactly one
  // flag.
  s.add<Or<4>>("STEPS", q,
               {"QT_STATUS_LEDS.OUT_9", "QT_STATUS_LEDS.OUT_10", "QT_STATUS_LEDS.OUT_13", "QT_STATUS_LEDS.OUT_14"},
               loc);
  s.add<BName>("OPTI_STEP_GAINS", q, {"STEPS.OR"}, loc);
  s.add<BName>("OPTI_FAULT_ABORT", q, {"QT_STATUS_LEDS.OUT_11"}, loc);
  s.add<BName>("OPTI_STEADY", q, {"QT_STATUS_LEDS.OUT_15"}, loc);
  s.add<BName>("OPTI_CMPLT", q, {"QT_STATUS_LEDS.OUT_16"}, loc);
}

}  // namespace iface
