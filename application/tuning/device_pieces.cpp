// Pieces of channel, device and event user blocks that run in the tuning task
// functions: the analog outputs' function switches, the positioners' texts,
// the analog events' message lists, the texts of RTD channel 8, the head of
// relay 1 of the node, and the relay device's power factor and currents.
#include <string>

#include "blocks/int_to_an.h"
#include "application/tuning/piece_blocks.h"
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"

using namespace task_order;
using tuning_build::Place;

namespace {

// Adds blocks to named sheet instances and gives each a place in a task function's pass. A Seq
// cursor carries the position: a helper builds a Place from it, then adds, wires and runs its
// blocks in order, and the next helper goes on from where it ended. Blocks are joined by name, so
// the run order decides whether a block reads its source's value of the same pass.
// declare_DEVICE_PIECES starts a fresh cursor for each range of task_order.
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80;

void text_tunable(SheetDecl& s, PinBase& pin, const std::string& text) {
  s.tune(pin, {.saved = true, .text = text});
}

// The Place advances its own copy of the cursor. The last line hands that copy back; without it
// the next output's blocks would get the same positions.
void analog_output(AppDecl& app, Seq& q, const char* name) {
  Place p{app.sheet("CNFG_AO").instance(name), R10, q};
  // WIZ_FUNCT replaces FUNCT as the selected function while WIZ_ENA is made.
  auto& sw = p.add<ISw>("AO_SW");
  p.s.wire(sw.CTRL, "WIZ_ENA.B_NAME");
  p.s.wire(sw.NO, "WIZ_FUNCT.I_NAME");
  p.s.wire(sw.NC, "FUNCT.I_NAME");
  p.run(sw);
  p.gate<AName>("VAL", {"SEL.A_MUX_N_1"});
  q = p.q;
}

void positioner(AppDecl& app, Seq& q, const char* name, const char* tag) {
  Place p{app.sheet("CNFG_CAN1").instance(name), R10, q};
  SheetDecl& s = p.s;
  auto& fn = p.add<IToStr<4>>("ACT_FUNC_SEL_STRG");
  // The texts are picked by number, so inserting or reordering one renames the functions after it.
  fn.text = {"Not Used", "HP Demand", "HP2 Demand (Split Valve)", "LP Demand"};
  fn.dflt = "Not Used";
  s.wire(fn.IN, "ACT_FUNCTION.SAMP_ITUNE");
  p.run(fn);
  auto& act_tag = p.add<SName>("ACT_TAG");
  text_tunable(s, act_tag.IN, tag);
  p.run(act_tag);
  p.gate<AName>("FORCE_SP", {"FORCE_SETPT.RAMP"});
  p.gate<IName>("FUNCT_INT", {"ACT_FUNCTION.SAMP_ITUNE"});
  p.gate<SName>("FUNCT_STRG", {"ACT_FUNC_SEL_STRG.I_TO_STR"});
  q = p.q;
}

// The two message texts of an analog event block.
Place event_messages(SheetDecl& ub, RateGroup g, Seq q, const std::string& msg_1, const std::string& msg_2) {
  // The caller's cursor does not move here; the caller takes it from the returned Place.
  // analog_event first adds another block to that Place, while the RTD loop takes the cursor at
  // once.
  Place p{ub, g, q};
  auto& msg = p.add<TextList<2>>("MSG");
  text_tunable(ub, msg.IN[0], msg_1);
  text_tunable(ub, msg.IN[1], msg_2);
  p.run(msg);
  return p;
}

void analog_event(AppDecl& app, Seq& q, const char* name, const std::string& msg_1, const std::string& msg_2) {
  Place p = event_messages(app.sheet("AI_EVENT").instance(name), R40, q, msg_1, msg_2);
  p.gate<BName>("TRIP_LVL2", {"B_SW_REV.NO"});
  q = p.q;
}

// The blocks run in signal order: both selections, the level switch, its override, the choice
// between status and level, then the inversion. The cursor comes by value because nothing
// continues this range.
void relay_head(AppDecl& app, Seq q) {
  Place p{app.sheet("KO5_BO").instance("RELAY_01"), R40, q};
  SheetDecl& s = p.s;
  auto& stat = p.add<BMuxN1<80>>("RLY_SEL_STAT");
  s.wire(stat.SEL, "RLY_FUNCTION.SAMP_ITUNE");
  // List names count from 1 and pins from 0: LIST_1 goes to IN[0], LIST_80 to IN[79].
  for (int k = 1; k <= 80; ++k) s.wire(stat.IN[static_cast<std::size_t>(k - 1)], "BO_MUX.SEL_STATES.LIST_" + std::to_string(k));
  p.run(stat);
  auto& lsw = p.add<AMuxN1<35>>("RLY_SEL_LSW");
  s.wire(lsw.SEL, "RLY_LVL_FUNCT.SAMP_ITUNE");
  for (int k = 1; k <= 35; ++k) s.wire(lsw.IN[static_cast<std::size_t>(k - 1)], "BO_MUX.SEL_LSW.LIST_" + std::to_string(k));
  p.run(lsw);
  auto& calc = p.add<LevelSwitch>("LSW_CALC");
  s.wire(calc.IN, "RLY_SEL_LSW.A_MUX_N_1");
  s.wire(calc.LVL_ON, "LVL_ON.A_NAME");
  s.wire(calc.LVL_OFF, "LVL_OFF.A_NAME");
  p.run(calc);
  // NO is left unwired, so with LSW_NOT_USED made the result is that pin's default, whatever
  // LSW_CALC gives.
  auto& not_used = p.add<BSw>("LSW_CALC_NOT_USED");
  s.wire(not_used.CTRL, "LSW_NOT_USED.EQ");
  s.wire(not_used.NC, "LSW_CALC.B_OUT_1");
  p.run(not_used);
  auto& options = p.add<BSw>("RLY_OPTIONS");
  s.wire(options.CTRL, "USE_LVL_SW.B_NAME");
  s.wire(options.NO, "LSW_CALC_NOT_USED.B_SW");
  s.wire(options.NC, "RLY_SEL_STAT.B_MUX_N_1");
  p.run(options);
  // With the INVERTED latch set, a made option gives 0 and an unmade one gives 1.
  p.gate<Xor<2>>("RLY_INVERT", {"INVERTED.LATCH", "RLY_OPTIONS.B_SW"});
}

void relay_device(AppDecl& app, Seq q) {
  SheetDecl& vqr = app.sheet("IFACE_VQR").instance("VQR300");
  SheetDecl& data = vqr.instance("VQR300_TPDO3_DATA");
  // Full path, because the blocks that read these outputs sit on the parent sheet.
  const std::string out = data.path() + "._C_FUNC.";
  auto& demux = declare_custom_fn<0, 3, 1, 1, 21, 1>(data);
  const char* in[] = {"TPDO3_MUX_ID.IOUT", "TPDO3_DATA_BYTE12.IOUT", "TPDO3_DATA_BYTE3456.IOUT"};
  for (std::size_t k = 0; k < 3; ++k) data.wire(demux.I_IN[k], vqr.path() + "." + in[k]);
  data.wire(demux.B_IN[0], vqr.path() + ".RD_03.MSG_TO");
  // Takes the first position of the range before the Place below copies the cursor, so the blocks
  // that read the outputs run after this function in the pass.
  data.run(demux, q.task_fn, q.next());

  Place p{vqr, R80, q};
  SheetDecl& s = p.s;
  // The power factor arrives as an unsigned 16-bit word holding a two's complement number in
  // thousandths. Words from 32768 up are negative and get 65536 subtracted: 64586 becomes -950,
  // then -0.95, and ABS_PF gives 0.95. A word of 950 passes unchanged and gives 0.95.
  auto& pf = p.add<IToAnN<1>>("SYS_A_PF_A");
  s.wire(pf.IN[0], out + "I_OUT_4");
  p.run(pf);
  auto& neg = p.add<ACompare>("PF_NEG");
  s.wire(neg.IN_1, "SYS_A_PF_A.OUT_1");
  s.preset(neg.IN_2, 32768);
  p.run(neg);
  // The equal output is included so that 32768 itself, which stands for -32768, also counts as
  // negative.
  p.gate<Or<2>>("GT_EQ_PF", {"PF_NEG.A_COMPARE", "PF_NEG.A_EQUAL"});
  auto& sub = p.add<Subtract>("NEG_PF");
  s.wire(sub.IN_1, "SYS_A_PF_A.OUT_1");
  s.preset(sub.IN_2, 65536);
  p.run(sub);
  auto& sw = p.add<ASw>("PWR_FACTOR");
  s.wire(sw.CTRL, "GT_EQ_PF.OR");
  s.wire(sw.NO, "NEG_PF.SUBTRACT");
  s.wire(sw.NC, "SYS_A_PF_A.OUT_1");
  p.run(sw);
  auto& mply = p.add<Multiply<2>>("MPLY_PF");
  s.preset(mply.IN[0], 0.001);
  s.wire(mply.IN[1], "PWR_FACTOR.A_SW");
  p.run(mply);
  p.gate<Absolute>("ABS_PF", {"MPLY_PF.MULTIPLY"});
  for (auto [name, pin] : {std::pair{"CURRENT_L1_A", "I_OUT_14"}, std::pair{"CURRENT_L2_A", "I_OUT_15"},
                           std::pair{"CURRENT_L3_A", "I_OUT_16"}}) {
    auto& a = p.add<IToAnN<1>>(name);
    s.wire(a.IN[0], out + pin);
    p.run(a);
  }
  // A saved tunable, not a wired signal, chooses between the two outputs: I_OUT_7 when set,
  // I_OUT_6 when not.
  auto& dw = p.add<ISw>("DELTA_WYE_SW");
  s.tune(dw.CTRL, {.saved = true});
  s.wire(dw.NO, out + "I_OUT_7");
  s.wire(dw.NC, out + "I_OUT_6");
  p.run(dw);
}

}  // namespace

void declare_DEVICE_PIECES(AppDecl& app) {
  Seq q{R10_TUNING, R10_AO_1_TO_4};
  for (const char* ao : {"AO_01", "AO_02", "AO_03", "AO_04"}) analog_output(app, q, ao);
  q = {R10_TUNING_TEXTS, R10_AO_5_TO_6};
  for (const char* ao : {"AO_05", "AO_06"}) analog_output(app, q, ao);
  q = {R10_TUNING_TEXTS, R10_QKT_TEXTS};
  positioner(app, q, "QKT_DEVICE_1", "QKT 1");
  positioner(app, q, "QKT_DEVICE_2", "QKT 2");

  q = {R40_REFERENCE, R40_AI_EVENTS};
  analog_event(app, q, "EXH_PRESS", "Exhaust Steam PR ALM1", "Exhaust Steam PR ALM2");
  analog_event(app, q, "INLET_PRESS", "Inlet Steam PR ALM1", "Inlet Steam PR ALM2");
  for (const char* pv : {"PV1", "PV2"})
    analog_event(app, q, pv, std::string(pv) + " Event1 Message", std::string(pv) + " Event2 Message");
  // PV3's pieces run with the rest of that instance's 40 ms body.
  q = {R40_PV3_EVENT, R40_PV3_MESSAGES};
  analog_event(app, q, "PV3", "PV3 Event1 Message", "PV3 Event2 Message");
  relay_head(app, {R40_TUNING_ENABLES, R40_RELAY_01});

  SheetDecl& rtd = app.sheet("KO3_RTD");
  Place rtd_8{rtd.instance("CNFG_RTD_8"), R80, {R80_SUPERVISION, R80_RTD_8_TEXTS}};
  for (auto [name, text] : {std::pair{"TAG", "RTD_8"}, std::pair{"USAGE", "RTD_8 Description"}}) {
    auto& b = rtd_8.add<SName>(name);
    text_tunable(rtd_8.s, b.IN, text);
    rtd_8.run(b);
  }
  // The eight events and the relay device share one task function, so the events must end before
  // position 200, where the device's range starts.
  q = {R80_DEVICE_PIECES, R80_RTD_EVENTS};
  for (int k = 1; k <= 8; ++k) {
    const std::string n = std::to_string(k);
    q = event_messages(rtd.instance("RTD_" + n + "_EVENT"), R80, q, "KO3_RTD_" + n + " Event1 Message",
                       "KO3_RTD_" + n + " Event2 Message")
            .q;
  }
  relay_device(app, {R80_DEVICE_PIECES, R80_VQR300});
}
