// Sheet CNFG_AI, 160 ms settings: the field-calibration gain and offset of each
// of the eight board analog inputs, copied every pass into the working pins
// that the 20 ms board input blocks apply.
#include <string>

#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void gain_and_offset(SheetDecl& s, PassSeq& q, int n) {
  const std::string ch = (n < 10 ? "0" : "") + std::to_string(n);
  auto& gain = s.add<AName>("AI_" + ch + "_GAIN", q);
  s.tunable(gain.IN, 1.0, -2.0, 10.0, {.item = "QT_AI_" + ch + "_GAIN", .write_level = 2});
  auto& offset = s.add<AName>("AI_" + ch + "_OFFSET", q);
  s.tunable(offset.IN, 0.0, -100.0, 100.0, {.item = "QT_AI_" + ch + "_OFFSET", .write_level = 2});
}

void declare_CNFG_AI(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_AI");
  // _R160_TASK_61, at its end: inputs 1 and 2 and the gain of input 3.
  PassSeq q{RateGroup::R160, 61, 900};
  gain_and_offset(s, q, 1);
  gain_and_offset(s, q, 2);
  auto& gain3 = s.add<AName>("AI_03_GAIN", q);
  s.tunable(gain3.IN, 1.0, -2.0, 10.0, {.item = "QT_AI_03_GAIN", .write_level = 2});
  // _R160_TASK_62, at its start: the offset of input 3, then inputs 4 to 8.
  q = {RateGroup::R160, 62, 10};
  auto& offset3 = s.add<AName>("AI_03_OFFSET", q);
  s.tunable(offset3.IN, 0.0, -100.0, 100.0, {.item = "QT_AI_03_OFFSET", .write_level = 2});
  for (int n = 4; n <= 8; ++n) gain_and_offset(s, q, n);
}

}  // namespace

TC_REGISTER_SHEET(CNFG_AI, "local_io", declare_CNFG_AI);
