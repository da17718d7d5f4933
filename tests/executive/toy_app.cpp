/*
 * Builds the toy sheets by registering blocks, connections, tunables and run positions on the
 * application declaration; no block logic executes here. Each test picks the declare functions it
 * needs and the order to call them in. Connections are given by name, as BLOCK.PIN within a sheet
 * or SHEET.BLOCK.PIN across sheets, so a sheet may refer to one that is declared later. User
 * blocks are plain functions applied to an instance's own sheet. The symbol table tests hold
 * hand-computed indices, so naming another pin or adding a block to the sheets they load shifts
 * their expectations.
 */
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
  // Naming the input gives it a variable entry, and saving it adds it to the saved values; neither
  // makes it tunable.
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
  // Without a sheet name the source is looked up on this sheet, unlike the MPU source of
  // ACCEL_HOLD above.
  s.wire(lag.IN, "ACCEL_HOLD.A_NAME");
  s.named(lag.DERIV);
  // The initial 0.5 gives the lag a coefficient of 0.02 / (2 * 0.5 + 0.02), about 0.0196.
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
  // The alias leads to the sampled output, not to the tunable. The block's init copies TUNE to it,
  // so it starts at 80.
  ub.alias("ALM_SP1_OUT", sp.SAMP_TUNE);
}

void declare_AI_EVENT(AppDecl& app) {
  SheetDecl& s = app.sheet("AI_EVENT");
  auto& sel = s.block<IName>("PV1_SEL", RateGroup::R40);
  s.tune(sel.IN, {.init = 3, .min = 1, .max = 50});
  // Declared out of path order: numbering follows the paths, not the code.
  ALARM_LEVELS(s.instance("INLET_PRESS"));
  // EXH_PRESS sorts before INLET_PRESS, so it becomes _ub1 although it is declared second.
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
  // The ':' and '!' in the block name exercise lookups that must split on dots alone. The block
  // has no rate group and is given no run position.
  auto& b = s.block<BName>("SELFPWRACT_OK:IN_3!", RateGroup::None);
  s.wire(b.IN, "MPU.SPD_OK.B_NAME");
}

void declare_info(AppDecl& app) {
  // The first argument selects the category: true for _SYS_VARS, false for _APP_VARS. The variable
  // rows keep these addresses, so the values need static lifetime.
  app.info_var(true, "Product Name", VarType::Text, &product_name);
  app.info_var(true, "OsVersion", VarType::Text, &os_version);
  app.info_var(false, "App Name", VarType::Text, &app_name);
  app.info_var(false, "ZKP Program Count", VarType::Int, &zkp_count);
}

// k counts from 1 and must not exceed 10; k = 3 reads index 2, "IN_3". A prefix other than "TRAN_"
// selects the IN names. The results are string literals, so callers may keep the pointers.
const char* numbered(const char* prefix, int k) {
  static const char* const tran[] = {"TRAN_1", "TRAN_2", "TRAN_3", "TRAN_4", "TRAN_5",
                                     "TRAN_6", "TRAN_7", "TRAN_8", "TRAN_9", "TRAN_10"};
  static const char* const in[] = {"IN_1", "IN_2", "IN_3", "IN_4", "IN_5", "IN_6", "IN_7", "IN_8", "IN_9", "IN_10"};
  return (std::string(prefix) == "TRAN_" ? tran : in)[k - 1];
}

void declare_XFER(AppDecl& app) {
  SheetDecl& s = app.sheet("XFER");
  auto& fast = s.block<PassCount>("FAST_CNT", RateGroup::R10);
  s.run(fast, 1, 1);
  auto& slow = s.block<PassCount>("SLOW_CNT", RateGroup::R160);
  s.run(slow, 1, 1);
  // The pair SEEN_SLOW and SEEN_FAST covers both directions: a 10 ms block reading a 160 ms value,
  // and the reverse.
  auto& seen_slow = s.block<AName>("SEEN_SLOW", RateGroup::R10);
  s.wire(seen_slow.IN, "SLOW_CNT.COUNT");
  s.run(seen_slow, 1, 2);
  auto& seen_fast = s.block<AName>("SEEN_FAST", RateGroup::R160);
  s.wire(seen_fast.IN, "FAST_CNT.COUNT");
  s.run(seen_fast, 1, 2);
  // Two readers in the 40 ms group share one slot.
  auto& a40 = s.block<AName>("SEEN_FAST_40A", RateGroup::R40);
  s.wire(a40.IN, "FAST_CNT.COUNT");
  s.run(a40, 1, 1);
  auto& b40 = s.block<AName>("SEEN_FAST_40B", RateGroup::R40);
  s.wire(b40.IN, "FAST_CNT.COUNT");
  s.run(b40, 1, 2);
  // A read that bypasses the slot.
  auto& direct = s.block<AName>("DIRECT_FAST", RateGroup::R160);
  s.wire_direct(direct.IN, "FAST_CNT.COUNT");
  s.run(direct, 1, 3);
  // A text and a timer of the 10 ms group read by the 160 ms group.
  auto& msg = s.block<SName>("MSG", RateGroup::R10);
  s.named(msg.IN);
  s.run(msg, 1, 3);
  auto& msg160 = s.block<SName>("MSG_160", RateGroup::R160);
  s.wire(msg160.IN, "MSG.S_NAME");
  s.run(msg160, 1, 4);
  auto& tod = s.block<TName>("TOD", RateGroup::R10);
  s.named(tod.IN);
  s.run(tod, 1, 4);
  auto& tod160 = s.block<TName>("TOD_160", RateGroup::R160);
  s.wire(tod160.IN, "TOD.T_NAME");
  s.run(tod160, 1, 5);
}

void declare_SPEED_SIM(AppDecl& app) {
  SheetDecl& s = app.sheet("SPEED_SIM");
  auto& sw = s.block<ASw>("STEAM_MAP_SW", RateGroup::R10);
  s.named(sw.IN);
  s.run(sw, 2, 1);
  const char* const z[] = {"SPD_Z1", "SPD_Z2", "SPD_Z3", "SPD_Z4", "SPD_Z5"};
  std::string from = "STEAM_MAP_SW.A_SW";
  for (const char* name : z) {
    auto& d = s.block<ZMinus1>(name, RateGroup::R10);
    s.wire(d.IN, from);
    // Each delay reads the one before it: SPD_Z1 takes the switch output, SPD_Z2 takes
    // SPD_Z1.ZMINUS1, and so on. The delays get no run call because they have no pass.
    from = std::string(name) + ".ZMINUS1";
  }
}

void declare_ISOL_CNTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("ISOL_CNTRL");
  auto& vp = s.block<Ramp>("PID_VP", RateGroup::R20);
  s.named(vp.IN);
  s.run(vp, 1, 1);
  // The chain runs from ZDMD2 to ZDMD1, against the numbering. Only ZDMD2 reads across rate
  // groups, from 20 ms to 80 ms.
  auto& z2 = s.block<ZMinus1>("ZDMD2", RateGroup::R80);
  s.wire(z2.IN, "PID_VP.RAMP");
  auto& z1 = s.block<ZMinus1>("ZDMD1", RateGroup::R80);
  s.wire(z1.IN, "ZDMD2.ZMINUS1");
}

void declare_UNIT_DEMO1(AppDecl& app) {
  SheetDecl& s = app.sheet("UNIT_DEMO1");
  auto& s1 = s.block<SfcStep<1>>("DEMO_STEP1", RateGroup::R80);
  s.step(s1, true, {"DEMO_STEP2"});
  auto& s2 = s.block<SfcStep<2>>("DEMO_STEP2", RateGroup::R80);
  // The target list has one name per leaving transition, so its length must follow the block's N.
  // The step's pass stops at the first nonzero condition, so IN_1 wins when both are set.
  s.step(s2, false, {"DEMO_STEP3", "DEMO_STEP1"});
  auto& s3 = s.block<SfcStep<2>>("DEMO_STEP3", RateGroup::R80);
  s.step(s3, false, {"DEMO_STEP4", "DEMO_STEP1"});
  auto& s4 = s.block<SfcStep<2>>("DEMO_STEP4", RateGroup::R80);
  s.step(s4, false, {"DEMO_STEP5", "DEMO_STEP1"});
  auto& s5 = s.block<SfcStep<2>>("DEMO_STEP5", RateGroup::R80);
  s.step(s5, false, {"DEMO_STEP1", "DEMO_STEP1"});
  int pos = 1;
  s.run(s1, 2, pos++);
  // The first step is a different template instance and cannot share this pointer list, hence its
  // separate call. Positions run from 1 for DEMO_STEP1 to 5 for DEMO_STEP5.
  for (auto* st : {&s2, &s3, &s4, &s5}) s.run(*st, 2, pos++);
  for (auto& in : s1.IN) s.named(in);
  for (auto* st : {&s2, &s3, &s4, &s5})
    for (auto& in : st->IN) s.named(in);
}

}  // namespace toy
