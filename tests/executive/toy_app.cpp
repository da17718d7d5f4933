#include "toy_app.h"

#include <string>

namespace toy {

Text40 product_name{"Toy Product"}, os_version{"1.01-1"}, app_name{"TOY"};
std::int32_t zkp_count = 22;

void declare_MPU(AppDecl& app) {
  SheetDecl& s = app.sheet("MPU");
  auto& spd = s.block<AName>("TURB_SPD", RateGroup::R10);
  s.tune(spd.IN, {.init = 3000, .min = 0, .max = 6000, .saved = true, .write_level = 2, .item = "QT_SPEED"});
  s.run(spd, 1, 1);
  auto& ok = s.block<BName>("SPD_OK", RateGroup::R10);
  s.named(ok.IN);
  s.saved(ok.IN);
  s.preset(ok.IN, 1);
  s.run(ok, 1, 2);
  auto& cmds = s.block<Momentary>("CMDS", RateGroup::R20);
  s.named(cmds.IN_1);
}

void declare_ACCEL(AppDecl& app) {
  SheetDecl& s = app.sheet("ACCEL");
  auto& rst = s.block<And>("RST_HOLD", RateGroup::R160);
  s.tune(rst.IN_1, {.init = 1});
  s.wire(rst.IN_2, "MPU.SPD_OK.B_NAME");
  s.run(rst, 1, 1);
  auto& hold = s.block<AName>("ACCEL_HOLD", RateGroup::R20);
  s.wire(hold.IN, "MPU.TURB_SPD.A_NAME");
  s.run(hold, 2, 1);
  auto& lag = s.block<Lag>("LAG_1", RateGroup::R20);
  s.wire(lag.IN, "ACCEL_HOLD.A_NAME");
  s.named(lag.DERIV);
  s.tune(lag.LAG_TAU, {.init = 0.5, .min = 0, .max = 100, .saved = true});
  s.run(lag, 2, 2);
}

// Two-level alarm user block: a sampled set point and a use flag.
void ALARM_LEVELS(SheetDecl& ub) {
  auto& sp = ub.block<SampTune>("ALM_SP1", RateGroup::R160);
  ub.tune(sp.TUNE, {.init = 80, .min = 0, .max = 100, .saved = true, .item = "QT_ALM_SP1"});
  auto& use = ub.block<BName>("USE_SP1", RateGroup::R40);
  ub.tune(use.IN, {.init = 1, .saved = true});
  ub.alias("USE_SP1_IN", use.IN);
  ub.alias("ALM_SP1_OUT", sp.SAMP_TUNE);
}

void declare_AI_EVENT(AppDecl& app) {
  SheetDecl& s = app.sheet("AI_EVENT");
  auto& sel = s.block<IName>("PV1_SEL", RateGroup::R40);
  s.tune(sel.IN, {.init = 3, .min = 1, .max = 50});
  // Declared out of path order: numbering follows the paths, not the code.
  ALARM_LEVELS(s.instance("INLET_PRESS"));
  ALARM_LEVELS(s.instance("EXH_PRESS"));
}

void KB7_DATA(SheetDecl& ub) {
  auto& ok = ub.block<BName>("DATA_OK", RateGroup::R10);
  ub.named(ok.IN);
  ub.alias("DATA_OK", ok.B_NAME);
}

void KB7_LINK(SheetDecl& ub) {
  KB7_DATA(ub.instance("KB7_DATA"));
  auto& link = ub.block<BName>("LINK_OK", RateGroup::R40);
  ub.wire(link.IN, "IFACE_KB7.KB7_UB.KB7_DATA.DATA_OK");  // the nested instance's interface pin
  ub.alias("LINK_OK", link.B_NAME);
  auto& force = ub.block<BName>("QT_FORCE_STATE", RateGroup::R40);
  ub.unnamed(force.B_NAME);
  ub.alias("FORCE_STATE_IN", force.B_NAME);  // leads to a pin without a variable entry
}

void declare_IFACE_KB7(AppDecl& app) { KB7_LINK(app.sheet("IFACE_KB7").instance("KB7_UB")); }

void declare_SELF_PWR(AppDecl& app) {
  SheetDecl& s = app.sheet("SELF_PWR");
  auto& b = s.block<BName>("SELFPWRACT_OK:IN_3!", RateGroup::None);
  s.wire(b.IN, "MPU.SPD_OK.B_NAME");
}

void declare_info(AppDecl& app) {
  app.info_var(true, "Product Name", VarType::Text, &product_name);
  app.info_var(true, "OsVersion", VarType::Text, &os_version);
  app.info_var(false, "App Name", VarType::Text, &app_name);
  app.info_var(false, "ZKP Program Count", VarType::Int, &zkp_count);
}

}  // namespace toy
