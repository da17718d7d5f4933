/*
 * Builds and starts the small application the service tests work on. The declaring function fills
 * one sheet, with a second instance nested in the first, and is handed to the bench, which starts
 * the result. Tests reach the values by dotted path, so a changed block name, limit or level here
 * changes what they find or are allowed to do.
 */
#include "service_app.h"

#include <stdexcept>

#include "support/app_bench.h"

namespace svc {

void declare_TW(AppDecl& app) {
  SheetDecl& s = app.sheet("TW");
  auto& speed = s.block<RealOut>("SPEED", RateGroup::R10);
  s.tune(speed.IN, {.init = 3000, .min = 0, .max = 6000, .saved = true});
  auto& gain = s.block<RealOut>("GAIN", RateGroup::R10);
  s.tune(gain.IN, {.init = 100, .min = 0, .max = 200});
  auto& zero = s.block<RealOut>("ZERO", RateGroup::R10);
  s.tune(zero.IN, {.init = 0, .min = -1, .max = 1});
  auto& enable = s.block<BoolOut>("ENABLE", RateGroup::R10);
  s.tune(enable.IN, {.init = 1});
  auto& lock = s.block<BoolOut>("LOCK_WRITE", RateGroup::R10);
  s.tune(lock.IN, {.init = 0});
  auto& mode = s.block<IntOut>("MODE", RateGroup::R20);
  // Only the enumeration's path is given; its texts are not declared in this function.
  s.tune(mode.IN, {.init = 3, .min = 1, .max = 50, .enumeration = "TW_ENUMS.MODES"});
  auto& prot = s.block<IntOut>("PROT", RateGroup::R20);
  s.tune(prot.IN, {.init = 5, .min = 0, .max = 10, .write_level = 2});
  auto& secret = s.block<IntOut>("SECRET", RateGroup::R20);
  s.tune(secret.IN, {.init = 7, .min = 0, .max = 10, .read_level = 11});
  auto& cfg = s.block<IntOut>("CFG", RateGroup::R20);
  s.tune(cfg.IN, {.init = 1, .min = 0, .max = 9});
  auto& label = s.block<TextOut>("LABEL", RateGroup::R40);
  s.tune(label.IN, {.saved = true, .text = "PUMP A"});
  auto& stamp = s.block<TimerOut>("STAMP", RateGroup::R40);
  s.tune(stamp.IN, {.init = 1000, .min = 0, .max = 2000000000});
  auto& lag = s.block<Lag>("LAG_1", RateGroup::R20);
  s.tune(lag.LAG_TAU, {.init = 0.5, .min = 0, .max = 100});
  auto& sp = s.block<SampTune>("ALM_SP", RateGroup::R160);
  s.tune(sp.TUNE, {.init = 80, .min = 0, .max = 100});
  auto& cmds = s.block<Momentary>("CMDS", RateGroup::R20);
  // Gets a name but no initial value or limits, unlike the tuned inputs above.
  s.named(cmds.IN_1);
  SheetDecl& pump = s.instance("PUMP");
  auto& level = pump.block<RealOut>("LEVEL", RateGroup::R40);
  pump.tune(level.IN, {.init = 50, .min = 0, .max = 100, .write_level = 2});
  pump.alias("LEVEL_OUT", level.A_NAME);
  // Made from the pump instance and not from the sheet, which puts its values under TW.PUMP.VALVE.
  SheetDecl& valve = pump.instance("VALVE");
  auto& alarm = valve.block<RealOut>("ALM_SP1", RateGroup::R40);
  valve.tune(alarm.IN, {.init = 90, .min = 0, .max = 100});
  valve.alias("ALM_OUT", alarm.A_NAME);
  // Static because its address is handed on below and the text has to outlive this call.
  static Text40 product_name{"SERVICE TEST"};
  app.info_var(true, "Product Name", VarType::Text, &product_name);
}

void link_service_app() {
  AppBench bench({declare_TW});  // the linked application outlives the bench
  bench.start();
}

}  // namespace svc
