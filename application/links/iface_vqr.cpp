// Multifunction-relay link: the user block IFACE_VQR.VQR300 and the sheet
// IFACE_VQR that publishes its values and faults.
// - _R10_TASK_32 (keys 3000 ...): message 1 (the fast power word) read, held
//   at index 0, made signed and turned into kW with the transformer ratios;
//   the sheet's power filter and choice, and the link fault;
// - _R20_TASK_17 (keys 3000 ...): the kW range check and the kW fault;
// - _R80_TASK_1, first (keys 100 ...): message 3 taken apart into its index,
//   16-bit and 32-bit fields;
// - _R80_TASK_53 (keys 3000 ...): the PT and CT ratio reads after a reset of
//   network C or a service command, and the message time-outs;
// - _R80_TASK_54: the data block's demultiplexer (key 200), then the power
//   factor, the phase currents, the average-voltage choice, the scaled values
//   and the status bits (201 ...), all from this pass's words;
// - _R160_TASK_100, first (keys 20 ...): the published values.
#include <cstdint>
#include <string>
#include <utility>

#include "application/links/device_msg.h"
#include "application/links/device_data_block.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/hmi.h"
#include "blocks/int_to_an.h"
#include "blocks/inverted_gate.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* kNtwUsed = "CNFG_CAN3.NETWORK3.NTW_USED";
constexpr const char* kUseVqr = "CNFG_CAN3.USE_VQR.B_NAME";

struct Field {
  const char* name;
  const char* value;
  int top_shift;
};

// A receive block and the field blocks of its message.
RxMessage& message(SheetDecl& vqr, PassSeq& q, const char* name, int slot, std::initializer_list<Field> fields) {
  auto& rd = network_c_message(vqr, q, name, slot, kUseVqr);
  const std::string r = name;
  for (const Field& f : fields) {
    auto& b = vqr.add<MuxField>(f.name, q, {r + ".NEW_DATA", r + "." + f.value, r + ".CLEAR", r + ".RUN"});
    b.top_shift = f.top_shift;
  }
  return rd;
}

// _R10_TASK_32: message 1 and the power word in kW.
void fast_power(SheetDecl& vqr, SheetDecl& s) {
  PassSeq q{RateGroup::R10, 32, 3000};
  message(vqr, q, "RD_01", 0,
          {Field{"TPDO1_MUX_ID", "FIELD_0", 0}, Field{"TPDO1_DATA_BYTE12", "FIELD_12", 8},
           Field{"TPDO1_DATA_BYTE34", "FIELD_34", 8}});
  vqr.add<ICompare>("MUX_0", q, {"TPDO1_MUX_ID.IOUT", 0});
  vqr.add<ISampHold>("SAMP_HOLD", q, {"MUX_0.EQ", "TPDO1_DATA_BYTE34.IOUT"});
  vqr.add<ISw>("MSG_TIME_OUT_SW", q, {"RD_01.MSG_TO", 0, "SAMP_HOLD.SAMP_HOLD"});
  vqr.add<ICompare>("POWER_COMPARE", q, {"MSG_TIME_OUT_SW.I_SW", 32768});
  vqr.add<Or<2>>("GT_EQ", q, {"POWER_COMPARE.GT", "POWER_COMPARE.EQ"});
  vqr.add<IAdd<2>>("NEG_POWER", q, {"MSG_TIME_OUT_SW.I_SW", -65536});
  vqr.add<ISw>("I_SW", q, {"GT_EQ.OR", "NEG_POWER.I_ADD", "MSG_TIME_OUT_SW.I_SW"});
  // The ratios come from the 80 ms reads through the 80-to-10 ms slots.
  vqr.add<IToAnN<3>>("SDOS_TO_AN", q, {"READ_I_PT.IOUT", "READ_I_CT.IOUT", "I_SW.I_SW"});
  auto& kw = vqr.add<Multiply<4>>("CALC_KW", q, {"SDOS_TO_AN.OUT_3", 6.186e-7, "SDOS_TO_AN.OUT_2", "SDOS_TO_AN.OUT_1"});
  vqr.alias("UNFILT_REAL_PWR_KW", kw.OUT);

  auto& lag = s.add<Lag2>("SIGNAL_FILTER", q, {0, "IFACE_VQR.VQR300.CALC_KW.MULTIPLY"});
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  auto& sw = s.add<ASw>("PWR_SIG_SW", q, {0, "SIGNAL_FILTER.LAG_2", "IFACE_VQR.VQR300.MPLY_KW.MULTIPLY"});
  s.tunable(sw.CTRL, false);
  s.add<AName>("REAL_POWER", q, {"PWR_SIG_SW.A_SW"});
  s.add<And<2>>("CAN3_DEVICE_AND", q, {kUseVqr, "ENA_VQR300_TO.AND"});
  s.add<BName>("COMM_FLT", q, {"CAN3_DEVICE_AND.AND"});
}

// _R20_TASK_17: the kW range check and the kW fault.
void kw_fault(SheetDecl& s) {
  PassSeq q{RateGroup::R20, 17, 3000};
  s.add<ACompare>("RANGE_CHK", q, {"REAL_POWER.A_NAME", "IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100});
  auto& flt = s.add<And<2>>("RANGE_FLT", q, {"RANGE_CHK.A_COMPARE", 0});
  s.tunable(flt.IN[1], true);
  s.add<Or<2>>("KW_FAULT", q, {"COMM_FLT.B_NAME", "RANGE_FLT.AND"});
}

// _R80_TASK_53: the ratio reads and the message time-outs.
void ratio_reads(SheetDecl& vqr, SheetDecl& s) {
  PassSeq q{RateGroup::R80, 53, 3000};
  vqr.add<Delay>("LINK_INIT", q, {"CNFG_CAN3.CAN3_RST_OS.ONE_SHOT", 0.5, 0});
  auto& rset = vqr.add<HmiVal<1, 1>>("VQR300_RSET", q);
  vqr.named(rset.IN[0]);
  vqr.alias("VQR300_RESET", rset.IN[0]);
  vqr.add<Or<2>>("INIT_SDO_PT", q, {"LINK_INIT.DELAY", "VQR300_RSET.OUT_1"});
  struct Read {
    const char* name;
    const char* trigger;
    const char* result;
    int index;
    bool two_bytes;
  };
  for (const Read& r : {Read{"VQR_SDO_PT", "INIT_SDO_PT.OR", "READ_I_PT", 9993, false},
                        Read{"VQR_SDO_CT", "PULSE_AND.AND", "READ_I_CT", 9998, true}}) {
    if (r.two_bytes) {
      auto& z = vqr.block<ZMinus1B>("PULSE_Z1", RateGroup::R80);
      vqr.wire(z.IN, "PULSE_AND.AND");  // the pulse of the previous pass
      vqr.add<AndInv<0b10, 2>>("PULSE_AND", q, {"VQR_SDO_PT.NEW_MSG", "PULSE_Z1.ZMINUS1_B"});
    }
    auto& b = vqr.add<SdoRead>(r.name, q, {});
    vqr.tunable(b.ENABLE, true);
    vqr.tunable(b.DN_TRIG, false);
    vqr.tunable(b.INDEX, r.index, 0, 65535);
    vqr.tunable(b.SUB_INDEX, 1, 0, 255);
    vqr.named(b.CAN_ID_OUT);
    vqr.wire(b.TRIG, r.trigger);
    vqr.wire(b.NTW_USED, kNtwUsed);
    vqr.wire(b.NODE_ID, "CNFG_CAN3.VQR_NOD_ID.I_NAME");
    b.channel = r.two_bytes ? 1 : 0;
    b.two_bytes = r.two_bytes;
    const std::string n = r.name;
    vqr.add<SdoValue>(r.result, q, {n + ".TAKEN", n + ".VALUE"});
  }
  auto& to = vqr.add<Or<2>>("RD01_OR_RD03_TM_OUT", q, {"RD_03.MSG_TO", "RD_01.MSG_TO"});
  vqr.alias("MSG_TM_OUT", to.OUT);
  auto& ena = s.add<And<2>>("ENA_VQR300_TO", q, {"IFACE_VQR.VQR300.RD01_OR_RD03_TM_OUT.OR", 0});
  s.tunable(ena.IN[1], true);
}

// _R80_TASK_1, keys 100 ...: message 3, from receive PDO 2 of network C.
void message_3(SheetDecl& vqr) {
  PassSeq q{RateGroup::R80, 1, 100};
  message(vqr, q, "RD_03", 1,
          {Field{"TPDO3_MUX_ID", "FIELD_0", 0}, Field{"TPDO3_DATA_BYTE12", "FIELD_12", 8},
           Field{"TPDO3_DATA_BYTE3456", "FIELD_3456", 24}});
}

// _R80_TASK_54, after the demultiplexer and the currents and voltage choice
// formed from it: the scaled values and the status bits of this pass's words.
void scaled_values(SheetDecl& vqr, PassSeq& q) {
  const std::string out = vqr.path() + ".VQR300_TPDO3_DATA._C_FUNC.";
  struct Scaled {
    const char* conv;    // integer-to-real block
    std::string source;  // the word
    const char* mult;    // the scaling block
    double factor;
    const char* value;  // the instance's name of the value
  };
  const Scaled rows[] = {
      {"FREQ_A", out + "I_OUT_5", "HZ", 0.01, "FREQ"},
      {"AVG_VLT_A", "DELTA_WYE_SW.I_SW", "VOLT_MULT", 0.1, "AVG_VLT"},
      {"REAL_PWR_A", out + "I_OUT_2", "MPLY_KW", 0.001, "FILTERED_REAL_PWR_KW"},
      {"REACT_PWR_A", out + "I_OUT_3", "MPLY_KVAR", 0.001, "REACT_PWR_KVAR"},
      {"VOLT_L1L2_A", out + "I_OUT_8", "VOLT_L1L2_MULT", 0.1, "VOLT_L1L2"},
      {"VOLT_L2L3_A", out + "I_OUT_9", "VOLT_L2L3_MULT", 0.1, "VOLT_L2L3"},
      {"VOLT_L3L1_A", out + "I_OUT_10", "VOLT_L3L1_MULT", 0.1, "VOLT_L3L1"},
      {"VOLT_L1N_A", out + "I_OUT_11", "VOLT_L1N_MULT", 0.1, "VOLT_L1N"},
      {"VOLT_L2N_A", out + "I_OUT_12", "VOLT_L2N_MULT", 0.1, "VOLT_L2N"},
      {"VOLT_L3N_A", out + "I_OUT_13", "VOLT_L3N_MULT", 0.1, "VOLT_L3N"},
      {nullptr, "CURRENT_L1_A.OUT_1", "MULT_CURRENT_L1", 0.001, "CURRENT_L1"},
      {nullptr, "CURRENT_L2_A.OUT_1", "MULT_CURRENT_L2", 0.001, "CURRENT_L2"},
      {nullptr, "CURRENT_L3_A.OUT_1", "MULT_CURRENT_L3", 0.001, "CURRENT_L3"},
  };
  for (const Scaled& r : rows) {
    std::string real = r.source;
    if (r.conv) {
      vqr.add<IToAnN<1>>(r.conv, q, {r.source});
      real = std::string(r.conv) + ".OUT_1";
    }
    auto& m = vqr.add<Multiply<2>>(r.mult, q, {r.factor, real});
    vqr.alias(r.value, m.OUT);
  }
  // Status bits of indices 8 to 12 (bit 0 in OUT_1_1).
  struct Bit {
    const char* name;
    int bit;
  };
  struct Word {
    const char* block;
    const char* source;
    std::initializer_list<Bit> bits;
  };
  const Word words[] = {
      {"PDO3_MUX8_BYTE12",
       "I_OUT_17",
       {{"RELAY_1", 15}, {"RELAY_2", 14}, {"RELAY_3", 13}, {"RELAY_4", 12}, {"RELAY_5_READY_FOR_OP", 11}}},
      {"PDO3_MUX9_BYTE12",
       "I_OUT_18",
       {{"OVERFREQUENCY_1", 15},
        {"OVERFREQUENCY_2", 14},
        {"UNDERFREQUENCY_1", 13},
        {"UNDERFREQUENCY_2", 12},
        {"OVERVOLTAGE_1", 11},
        {"OVERVOLTAGE_2", 10},
        {"UNDERVOLTAGE_1", 9},
        {"UNDERVOLTAGE_2", 8},
        {"LOAD_UNDERRUN_1", 4},
        {"LOAD_UNDERRUN_2", 3},
        {"LOAD_OVERRUN_1", 2},
        {"LOAD_OVERRUN_2", 1}}},
      {"PDO3_MUX10_BYTE12", "I_OUT_19", {{"UNBALANCED_LOAD1", 15}, {"UNBALANCED_LOAD2", 14}, {"VOLTAGE_ASYMMETRY", 13}}},
      {"PDO3_MUX11_BYTE12", "I_OUT_20", {{"PHASE_SHIFT", 7}}},
      {"PDO3_MUX12_BYTE12", "I_OUT_21", {{"DFDT_ROCOF", 7}, {"TM_DEPEND_UNDRVOLT_A", 5}, {"TM_DEPEND_UNDRVOLT_B", 4}}},
  };
  for (const Word& w : words) {
    auto& b = vqr.add<WordBits32>(w.block, q, {out + w.source});
    for (const Bit& f : w.bits) vqr.alias(f.name, b.OUT[static_cast<std::size_t>(f.bit)]);
  }
}

// _R160_TASK_100, first: the values the displays, the service tool and the
// Modbus maps read.
void published(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 100, 20};
  const std::pair<const char*, const char*> reals[] = {
      {"GEN_VOLTAGE", "VOLT_MULT.MULTIPLY"},      {"GEN_FREQ", "HZ.MULTIPLY"},
      {"POWER_FACTR", "ABS_PF.ABSOLUTE"},         {"REACTIV_POWER", "MPLY_KVAR.MULTIPLY"},
      {"CURRENT_1", "MULT_CURRENT_L1.MULTIPLY"}, {"CURRENT_2", "MULT_CURRENT_L2.MULTIPLY"},
      {"CURRENT_3", "MULT_CURRENT_L3.MULTIPLY"}, {"VOLTS_L1_L2", "VOLT_L1L2_MULT.MULTIPLY"},
      {"VOLTS_L2_L3", "VOLT_L2L3_MULT.MULTIPLY"}, {"VOLTS_L3_L1", "VOLT_L3L1_MULT.MULTIPLY"},
      {"VOLTS_L1_N", "VOLT_L1N_MULT.MULTIPLY"},   {"VOLTS_L2_N", "VOLT_L2N_MULT.MULTIPLY"},
      {"VOLTS_L3_N", "VOLT_L3N_MULT.MULTIPLY"},
  };
  for (const auto& [name, source] : reals) s.add<AName>(name, q, {std::string("IFACE_VQR.VQR300.") + source});
  auto& pf = s.add<SSw>("PF_LEAD_LAG", q, {"IFACE_VQR.VQR300.GT_EQ_PF.OR"});
  s.preset_text(pf.NO, "Leading");
  s.preset_text(pf.NC, "Lagging");
  const std::pair<const char*, const char*> bits[] = {
      {"RELAY_1", "PDO3_MUX8_BYTE12.OUT_16_1"},  {"RELAY_2", "PDO3_MUX8_BYTE12.OUT_15_1"},
      {"RELAY_3", "PDO3_MUX8_BYTE12.OUT_14_1"},  {"RELAY_4", "PDO3_MUX8_BYTE12.OUT_13_1"},
      {"RELAY_5_RDY_OP", "PDO3_MUX8_BYTE12.OUT_12_1"}, {"ALM_1912", "PDO3_MUX9_BYTE12.OUT_16_1"},
      {"ALM_1913", "PDO3_MUX9_BYTE12.OUT_15_1"}, {"ALM_1962", "PDO3_MUX9_BYTE12.OUT_14_1"},
      {"ALM_1963", "PDO3_MUX9_BYTE12.OUT_13_1"}, {"ALM_2012", "PDO3_MUX9_BYTE12.OUT_12_1"},
      {"ALM_2013", "PDO3_MUX9_BYTE12.OUT_11_1"}, {"ALM_2062", "PDO3_MUX9_BYTE12.OUT_10_1"},
      {"ALM_2063", "PDO3_MUX9_BYTE12.OUT_9_1"},  {"ALM_2412", "PDO3_MUX10_BYTE12.OUT_16_1"},
      {"ALM_2413", "PDO3_MUX10_BYTE12.OUT_15_1"}, {"ALM_3907", "PDO3_MUX10_BYTE12.OUT_14_1"},
  };
  for (const auto& [name, source] : bits) s.add<BName>(name, q, {std::string("IFACE_VQR.VQR300.") + source});
}

TC_SHEET(IFACE_VQR, "links") {
  SheetDecl& vqr = s.instance("VQR300");
  message_3(vqr);
  fast_power(vqr, s);
  kw_fault(s);
  ratio_reads(vqr, s);

  const std::string out = data_demux<21>(vqr, "VQR300_TPDO3_DATA",
                                          {"TPDO3_MUX_ID.IOUT", "TPDO3_DATA_BYTE12.IOUT", "TPDO3_DATA_BYTE3456.IOUT"},
                                          "RD_03.MSG_TO", 54, 200);

  PassSeq q{RateGroup::R80, 54, 201};
  power_factor(vqr, q, out + "I_OUT_4", "PF_LEADING", "POWER_FACTOR");
  for (auto [name, pin] : {std::pair{"CURRENT_L1_A", "I_OUT_14"}, std::pair{"CURRENT_L2_A", "I_OUT_15"},
                           std::pair{"CURRENT_L3_A", "I_OUT_16"}})
    vqr.add<IToAnN<1>>(name, q, {out + pin});
  auto& dw = vqr.add<ISw>("DELTA_WYE_SW", q, {0, out + "I_OUT_7", out + "I_OUT_6"});
  vqr.tunable(dw.CTRL, false);
  vqr.alias("DELTA", dw.CTRL);
  scaled_values(vqr, q);
  published(s);
}

}  // namespace


// The wye choice the display offers beside the relay's readings, in
// _R160_TASK_100 after the published values and before the display's
// interface mode.
namespace {

void declare_IFACE_VQR_DISPLAY(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_VQR");
  PassSeq q{RateGroup::R160, 100, 60};
  auto& wye = s.add<BName>("DELTA_DUMMY", q);
  s.tunable(wye.IN, false, {.item = "QT_WYE"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_VQR_DISPLAY, "display", declare_IFACE_VQR_DISPLAY);
