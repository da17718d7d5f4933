// Multifunction-relay link interface sheet, 80 ms pieces:
// - _R80_TASK_1, first, while network C is in use and the relay is
//   configured: message 3 of the relay (received PDO 2 of network C) taken
//   apart into its index, 16-bit and 32-bit fields, with the filtered interval
//   between messages and a time-out after 2 s without one;
// - _R80_TASK_54: the data block's custom function, then the power factor and
//   the phase currents from its outputs.
#include <cstdint>
#include <string>
#include <utility>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "application/can_nodes/can_network.h"
#include "blocks/custom_fn.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// The reader of one received message, run while its network is in use and its
// device configured (RUN): NEW_DATA while a message came this pass, the
// milliseconds since the last one, their filtered interval and the time-out
// flag; the message's three fields, and CLEAR in the pass the time-out starts,
// for the field blocks.
struct RxMessage {
  static constexpr const char* type_name = "CAN_RX_MSG";
  static constexpr std::int32_t kStepMs = 80;
  static constexpr std::int32_t kTimeoutMs = 1999;
  PinI CAN_ID_OUT;  // the message's COB-ID, set by the network's reset
  PinB NEW_DATA;
  PinI OLD_DATA, DATA_RATE;
  PinB MSG_TO;  // also cleared by the network's reset
  PinI FIELD_0, FIELD_12, FIELD_3456;
  PinB CLEAR, RUN;
  PinB NTW_USED, USED;
  int port = 0, slot = 0;
  void pins(PinList& p) {
    p.in(CAN_ID_OUT, "CAN_ID_OUT");
    p.out(NEW_DATA, "NEW_DATA");
    p.out(OLD_DATA, "OLD_DATA");
    p.out(DATA_RATE, "DATA_RATE");
    p.in(MSG_TO, "MSG_TO");
    p.out(FIELD_0, "FIELD_0", PIN_OPTIONAL);
    p.out(FIELD_12, "FIELD_12", PIN_OPTIONAL);
    p.out(FIELD_3456, "FIELD_3456", PIN_OPTIONAL);
    p.out(CLEAR, "CLEAR", PIN_OPTIONAL);
    p.out(RUN, "RUN", PIN_OPTIONAL);
    p.in(NTW_USED, "NTW_USED");
    p.in(USED, "USED");
  }
  void pass() {
    *RUN = bit(on(*NTW_USED) && on(*USED));
    if (!on(*RUN)) return;
    std::uint8_t d[8] = {};
    const bool fresh = can_network_stack.TakeRxPdo(port, slot, d);
    *NEW_DATA = bit(fresh);
    *CLEAR = 0;
    if (fresh) {
      *FIELD_0 = d[0];
      *FIELD_12 = d[1] + 256 * d[2];
      *FIELD_3456 = static_cast<std::int32_t>(static_cast<std::uint32_t>(d[3]) | static_cast<std::uint32_t>(d[4]) << 8 |
                                              static_cast<std::uint32_t>(d[5]) << 16 |
                                              static_cast<std::uint32_t>(d[6]) << 24);
      *DATA_RATE = (9 * *DATA_RATE + (*OLD_DATA + kStepMs)) / 10;
      *OLD_DATA = 0;
      *MSG_TO = 0;
    } else {
      *OLD_DATA = wrap_add(*OLD_DATA, kStepMs);
      if (!on(*MSG_TO) && *OLD_DATA > kTimeoutMs) {
        *MSG_TO = 1;
        *CLEAR = 1;
      }
    }
  }
};

// One field of a multiplexed message: its value, and whether its top byte
// marks it not supported (0xFF) or in error (0xFE); the error flag is left as
// it was while the field is not supported. A time-out of the message clears
// the value.
struct MuxField {
  static constexpr const char* type_name = "IOUT";
  PinI IOUT;
  PinB NOT_SUP, ERROR;
  PinB NEW;
  PinI VALUE;
  PinB CLEAR, RUN;
  int top_shift = 0;  // bit position of the field's top byte
  void pins(PinList& p) {
    p.out(IOUT, "IOUT");
    p.out(NOT_SUP, "NOT_SUP");
    p.out(ERROR, "ERROR");
    p.in(NEW, "NEW");
    p.in(VALUE, "VALUE");
    p.in(CLEAR, "CLEAR");
    p.in(RUN, "RUN");
  }
  void pass() {
    if (!on(*RUN)) return;
    if (on(*NEW)) {
      const std::uint32_t top = (static_cast<std::uint32_t>(*VALUE) >> top_shift) & 0xFFu;
      *IOUT = *VALUE;
      *NOT_SUP = bit(top == 0xFFu);
      if (!on(*NOT_SUP)) *ERROR = bit(top == 0xFEu);
    } else if (on(*CLEAR)) {
      *IOUT = 0;
    }
  }
};

// _R80_TASK_1, keys 100 ...: message 3, from receive PDO 2 of network C.
void message_3(SheetDecl& vqr) {
  PassSeq q{RateGroup::R80, 1, 100};
  auto& rd = vqr.add<RxMessage>("RD_03", q, {});
  vqr.named(rd.CAN_ID_OUT);
  vqr.named(rd.MSG_TO);
  vqr.wire(rd.NTW_USED, "CNFG_CAN3.NETWORK3.NTW_USED");
  vqr.wire(rd.USED, "CNFG_CAN3.USE_VQR.B_NAME");
  rd.port = 2;
  rd.slot = 1;
  struct Field {
    const char* name;
    const char* value;
    int top_shift;
  };
  for (const Field& f : {Field{"TPDO3_MUX_ID", "RD_03.FIELD_0", 0}, Field{"TPDO3_DATA_BYTE12", "RD_03.FIELD_12", 8},
                         Field{"TPDO3_DATA_BYTE3456", "RD_03.FIELD_3456", 24}}) {
    auto& b = vqr.add<MuxField>(f.name, q, {"RD_03.NEW_DATA", f.value, "RD_03.CLEAR", "RD_03.RUN"});
    b.top_shift = f.top_shift;
  }
}

void declare_IFACE_VQR(AppDecl& app) {
  SheetDecl& vqr = app.sheet("IFACE_VQR").instance("VQR300");
  message_3(vqr);
  SheetDecl& data = vqr.instance("VQR300_TPDO3_DATA");
  const std::string out = data.path() + "._C_FUNC.";
  auto& demux = declare_custom_fn<0, 3, 1, 1, 21, 1>(data);
  const char* in[] = {"TPDO3_MUX_ID.IOUT", "TPDO3_DATA_BYTE12.IOUT", "TPDO3_DATA_BYTE3456.IOUT"};
  for (std::size_t k = 0; k < 3; ++k) data.wire(demux.I_IN[k], vqr.path() + "." + in[k]);
  data.wire(demux.B_IN[0], vqr.path() + ".RD_03.MSG_TO");
  data.run(demux, 54, 200);

  PassSeq q{RateGroup::R80, 54, 201};
  vqr.add<IToAnN<1>>("SYS_A_PF_A", q, {out + "I_OUT_4"});
  vqr.add<ACompare>("PF_NEG", q, {"SYS_A_PF_A.OUT_1", 32768});
  vqr.add<Or<2>>("GT_EQ_PF", q, {"PF_NEG.A_COMPARE", "PF_NEG.A_EQUAL"});
  vqr.add<Subtract>("NEG_PF", q, {"SYS_A_PF_A.OUT_1", 65536});
  vqr.add<ASw>("PWR_FACTOR", q, {"GT_EQ_PF.OR", "NEG_PF.SUBTRACT", "SYS_A_PF_A.OUT_1"});
  vqr.add<Multiply<2>>("MPLY_PF", q, {0.001, "PWR_FACTOR.A_SW"});
  vqr.add<Absolute>("ABS_PF", q, {"MPLY_PF.MULTIPLY"});
  for (auto [name, pin] : {std::pair{"CURRENT_L1_A", "I_OUT_14"}, std::pair{"CURRENT_L2_A", "I_OUT_15"},
                           std::pair{"CURRENT_L3_A", "I_OUT_16"}})
    vqr.add<IToAnN<1>>(name, q, {out + pin});
  auto& dw = vqr.add<ISw>("DELTA_WYE_SW", q, {0, out + "I_OUT_7", out + "I_OUT_6"});
  vqr.tunable(dw.CTRL, false);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_VQR, "links", declare_IFACE_VQR);

// Display copies of the relay's readings and status bits under the sheet, at
// the start of _R160_TASK_100 (keys 10-59, before the display's interface
// mode): the device's alarm and relay bits, line currents, frequency,
// voltages, power factor with its sign as "Leading"/"Lagging", reactive power,
// and the wye choice the display offers. The sources are outputs of the 80 ms
// device block.
namespace {

const std::string kDevice = "IFACE_VQR.VQR300.";

void declare_IFACE_VQR_DISPLAY(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_VQR");
  PassSeq q{RateGroup::R160, 100, 10};
  for (auto [name, bit] : {std::pair{"ALM_2012", "PDO3_MUX9_BYTE12.OUT_12_1"},
                           std::pair{"ALM_2013", "PDO3_MUX9_BYTE12.OUT_11_1"},
                           std::pair{"ALM_2062", "PDO3_MUX9_BYTE12.OUT_10_1"},
                           std::pair{"ALM_2063", "PDO3_MUX9_BYTE12.OUT_9_1"},
                           std::pair{"ALM_2412", "PDO3_MUX10_BYTE12.OUT_16_1"},
                           std::pair{"ALM_2413", "PDO3_MUX10_BYTE12.OUT_15_1"},
                           std::pair{"ALM_3907", "PDO3_MUX10_BYTE12.OUT_14_1"},
                           std::pair{"RELAY_1", "PDO3_MUX8_BYTE12.OUT_16_1"},
                           std::pair{"RELAY_2", "PDO3_MUX8_BYTE12.OUT_15_1"},
                           std::pair{"RELAY_3", "PDO3_MUX8_BYTE12.OUT_14_1"},
                           std::pair{"RELAY_4", "PDO3_MUX8_BYTE12.OUT_13_1"},
                           std::pair{"RELAY_5_RDY_OP", "PDO3_MUX8_BYTE12.OUT_12_1"}})
    s.add<BName>(name, q, {kDevice + bit});
  for (auto [name, value] : {std::pair{"CURRENT_1", "MULT_CURRENT_L1.MULTIPLY"},
                             std::pair{"CURRENT_2", "MULT_CURRENT_L2.MULTIPLY"},
                             std::pair{"CURRENT_3", "MULT_CURRENT_L3.MULTIPLY"},
                             std::pair{"GEN_FREQ", "HZ.MULTIPLY"},
                             std::pair{"GEN_VOLTAGE", "VOLT_MULT.MULTIPLY"},
                             std::pair{"VOLTS_L1_L2", "VOLT_L1L2_MULT.MULTIPLY"},
                             std::pair{"VOLTS_L2_L3", "VOLT_L2L3_MULT.MULTIPLY"},
                             std::pair{"VOLTS_L3_L1", "VOLT_L3L1_MULT.MULTIPLY"},
                             std::pair{"VOLTS_L1_N", "VOLT_L1N_MULT.MULTIPLY"},
                             std::pair{"VOLTS_L2_N", "VOLT_L2N_MULT.MULTIPLY"},
                             std::pair{"VOLTS_L3_N", "VOLT_L3N_MULT.MULTIPLY"},
                             std::pair{"POWER_FACTR", "ABS_PF.ABSOLUTE"},
                             std::pair{"REACTIV_POWER", "MPLY_KVAR.MULTIPLY"}})
    s.add<AName>(name, q, {kDevice + value});
  auto& sign = s.add<SSw>("PF_LEAD_LAG", q, {kDevice + "GT_EQ_PF.OR"});
  s.preset_text(sign.NO, "Leading");
  s.preset_text(sign.NC, "Lagging");
  auto& wye = s.add<BName>("DELTA_DUMMY", q);
  s.tunable(wye.IN, false, {.item = "QT_WYE"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_VQR_DISPLAY, "display", declare_IFACE_VQR_DISPLAY);
