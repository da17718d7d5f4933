// Breaker-control device link: the user block IFACE_KB7.KB7_UB and the sheet
// IFACE_KB7 that publishes its values and faults.
// - _R20_TASK_17 (keys 3100 ...): the device's message taken apart, its
//   demultiplexer, the scaled values and status bits; then the link fault, the
//   kW range check and the kW fault;
// - _R40_TASK_20 (keys 190 ...): the breaker and synchroniser fault flags,
//   copies of settings fixed at 0;
// - _R160_TASK_131 (keys 100 ...): the published values and texts.
#include <cstdint>
#include <string>
#include <utility>

#include "application/links/device_msg.h"
#include "application/links/device_data_block.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* kUseKb7 = "CNFG_CAN3.USE_KB7.B_NAME";

// _R20_TASK_17: the user block's pass.
void link(SheetDecl& ub) {
  PassSeq q{RateGroup::R20, 17, 3100};
  auto& rd = network_c_message(ub, q, "RD_00", 2, kUseKb7);
  ub.alias("MSG_TM_OUT", rd.MSG_TO);
  struct Field {
    const char* name;
    const char* value;
    int top_shift;
  };
  for (const Field& f : {Field{"MUX_ID", "RD_00.FIELD_0", 0}, Field{"DATA_BYTE12", "RD_00.FIELD_12", 8},
                         Field{"DATA_BYTE3456", "RD_00.FIELD_3456", 24}}) {
    auto& b = ub.add<MuxFieldDefault>(f.name, q, {"RD_00.NEW_DATA", f.value, "RD_00.CLEAR", "RD_00.RUN"});
    b.top_shift = f.top_shift;
    ub.tunable(b.DEF_IOUT, 0, 0, 100);
  }

  const std::string out = data_demux<16>(ub, "KB7_DATA", {"MUX_ID.IOUT", "DATA_BYTE12.IOUT", "DATA_BYTE3456.IOUT"},
                                         "RD_00.MSG_TO", 17, q.next());

  // Power factor of index 1.
  power_factor(ub, q, out + "I_OUT_3", "PF_LEADING", "PF_A2B");

  // A word as a real, scaled.
  auto scaled = [&](const char* conv, const std::string& word, const char* mult, double factor, const char* value) {
    ub.add<IToAnN<1>>(conv, q, {word});
    auto& m = ub.add<Multiply<2>>(mult, q, {factor, std::string(conv) + ".OUT_1"});
    ub.alias(value, m.OUT);
  };
  scaled("SYS_A_REACT_POWER_A", out + "I_OUT_2", "MPLY_KVAR", 0.001, "REACT_PWR_A2B_KVAR");
  scaled("SYS_A_REAL_POWER_A", out + "I_OUT_7", "MPLY_KW", 0.001, "REAL_PWR_A2B_KW");
  scaled("SYS_A_CURRENT_A", out + "I_OUT_8", "MULT_CURRENT", 0.001, "CURRENT");

  // Index 27: the status words.
  auto& st = ub.add<WordBits32>("MUX27_BYTE12", q, {out + "I_OUT_15"});
  ub.alias("IN_AUTO", st.OUT[0]);
  ub.alias("IN_MANUAL", st.OUT[1]);
  ub.alias("BKR_CLOSED", st.OUT[3]);
  auto& bus = ub.add<WordBits32>("MUX27_BYTE3456", q, {out + "I_OUT_16"});
  ub.alias("DEAD_BUS_B", bus.OUT[14]);
  ub.alias("DEAD_BUS_A", bus.OUT[15]);
  auto& open = ub.add<Not>("NOT", q, {"MUX27_BYTE12.OUT_4_1"});
  ub.alias("BKR_OPEN", open.NOT);

  scaled("SYS_A_FREQ_A", out + "I_OUT_4", "SYS_A_HZ", 0.01, "SYS_A_FREQ");
  auto& a_sw = ub.add<ISw>("SYS_A_SW", q, {0, out + "I_OUT_6", out + "I_OUT_5"});
  ub.tunable(a_sw.CTRL, false);
  ub.alias("SYS_A_DELTA", a_sw.CTRL);
  scaled("SYS_A_VOLT_A", "SYS_A_SW.I_SW", "SYS_A_VOLT_MULT", 0.1, "A_AVG_VLT");
  scaled("SYS_A_VOLT_L1L2_A", out + "I_OUT_9", "SYS_A_VOLT_L1L2_MULT", 0.1, "SYS_A_VOLT_L1L2");
  scaled("SYS_A_VOLT_L2L3_A", out + "I_OUT_10", "SYS_A_VOLT_L2L3_MULT", 0.1, "SYS_A_VOLT_L2L3");
  scaled("SYS_A_VOLT_L3L1_A", out + "I_OUT_11", "SYS_A_VOLT_L3L1_MULT", 0.1, "SYS_A_VOLT_L3L1");
  scaled("SYS_B_FREQ_A", out + "I_OUT_12", "SYS_B_HZ", 0.01, "SYS_B_FREQ");
  auto& b_sw = ub.add<ISw>("SYS_B_SW", q, {0, out + "I_OUT_13", out + "I_OUT_14"});
  ub.tunable(b_sw.CTRL, false);
  ub.alias("SYS_B_DELTA", b_sw.CTRL);
  scaled("SYS_B_VOLT_A", "SYS_B_SW.I_SW", "SYS_B_VOLT_MULT", 0.1, "B_AVG_VLT");
}

// _R20_TASK_17, after the user block: the link fault, the range check of the
// 160 ms power and the kW fault.
void faults(SheetDecl& s) {
  PassSeq q{RateGroup::R20, 17, 3190};
  s.add<And<2>>("KB7_LINK_FLT", q, {kUseKb7, "IFACE_KB7.KB7_UB.RD_00.MSG_TO"});
  s.add<BName>("COMM_FLT", q, {"KB7_LINK_FLT.AND"});
  s.add<ACompare>("RANGE_CHK", q, {"REAL_POWER.A_NAME", "IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100});
  s.add<Or<2>>("KW_FAULT", q, {"COMM_FLT.B_NAME", "RANGE_CHK.A_COMPARE"});
}

// _R160_TASK_131: the published values.
void published(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 131, 100};
  const std::pair<const char*, const char*> reals[] = {
      {"REAL_POWER", "MPLY_KW.MULTIPLY"},
      {"REACTIV_POWER", "MPLY_KVAR.MULTIPLY"},
      {"POWER_FACTOR", "ABS_PF.ABSOLUTE"},
      {"AVG_CURRENT", "MULT_CURRENT.MULTIPLY"},
      {"GEN_VOLTAGE", "SYS_A_VOLT_MULT.MULTIPLY"},
      {"GEN_FREQ", "SYS_A_HZ.MULTIPLY"},
      {"BUS_VOLTAGE", "SYS_B_VOLT_MULT.MULTIPLY"},
      {"BUS_FREQ", "SYS_B_HZ.MULTIPLY"},
      {"VOLTS_L1_L2", "SYS_A_VOLT_L1L2_MULT.MULTIPLY"},
      {"VOLTS_L2_L3", "SYS_A_VOLT_L2L3_MULT.MULTIPLY"},
      {"VOLTS_L3_L1", "SYS_A_VOLT_L3L1_MULT.MULTIPLY"},
  };
  for (const auto& [name, source] : reals) s.add<AName>(name, q, {std::string("IFACE_KB7.KB7_UB.") + source});
  const std::pair<const char*, const char*> bits[] = {
      {"GEN_BRKR", "MUX27_BYTE12.OUT_4_1"},
      {"DEAD_BUS_A", "MUX27_BYTE3456.OUT_16_1"},
      {"DEAD_BUS_B", "MUX27_BYTE3456.OUT_15_1"},
  };
  for (const auto& [name, source] : bits) s.add<BName>(name, q, {std::string("IFACE_KB7.KB7_UB.") + source});
  // The device sends no per-phase currents or line-to-neutral voltages.
  for (const char* name : {"CURRENT_1", "CURRENT_2", "CURRENT_3", "VOLTS_L1_N", "VOLTS_L2_N", "VOLTS_L3_N"})
    s.add<AName>(name, q, {0.0});
  for (const auto& [name, text] : {std::pair{"SYSTEM_A_DESC", "Generator"}, std::pair{"SYSTEM_B_DESC", "Utility"}}) {
    auto& t = s.add<SName>(name, q);
    s.text_tunable(t.IN, text);
  }
  for (const char* name : {"SYS_A_DUMMY", "SYS_B_DUMMY"}) {
    auto& b = s.add<BName>(name, q);
    s.tunable(b.IN, true);
  }
}

TC_SHEET(IFACE_KB7, "links") {
  link(s.instance("KB7_UB"));
  faults(s);
  PassSeq q{RateGroup::R40, 20, 190};
  for (const char* name : {"GBRKR_FLT", "SYNC_FLT"}) {
    auto& b = s.add<BName>(name, q);
    s.tunable(b.IN, false);
  }
  published(s);
}

}  // namespace
