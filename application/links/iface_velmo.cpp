// Protection-device link (20 ms, _R20_TASK_7): the link reset, the device's
// address list, the Modbus master block of master instance 3 with its four
// register groups, the link fault, the decode of register pairs into the
// device's floats and the kW range check.
#include <string>
#include <utility>

#include "application/links/eth_serial.h"
#include "application/links/tcp_master_link.h"
#include "blocks/compare.h"
#include "blocks/device_link.h"
#include "blocks/logic.h"
#include "blocks/modbus_master.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

// Group register counts: holding registers 1-6, input registers 20128-20143,
// 20316-20321 and 20436-20455.
using VelmoMaster = ModbusMasterBlock<6, 16, 6, 20>;

// Master instance of the protection device; its port advances the progress
// counter of the same number.
constexpr int kMasterInstance = 3;

// Float blocks: name, high and low register pins, then the measurement names.
struct FloatRow {
  const char* block;
  const char* high;
  const char* low;
  const char* name1;
  const char* name2;
};
constexpr FloatRow kFloats[] = {
    {"FLOAT_320128", "AR_V_2_1", "AR_V_2_2", "FREQ", "GEN_FREQ"},
    {"FLOAT_320130", "AR_V_2_3", "AR_V_2_4", "VL1_VL2", "VOLTS_L1_L2"},
    {"FLOAT_320132", "AR_V_2_5", "AR_V_2_6", "VL2_VL3", "VOLTS_L2_L3"},
    {"FLOAT_320134", "AR_V_2_7", "AR_V_2_8", "VL3_VL1", "VOLTS_L3_L1"},
    {"FLOAT_320136", "AR_V_2_9", "AR_V_2_10", "VL1_N", "VOLTS_L1_N"},
    {"FLOAT_320138", "AR_V_2_11", "AR_V_2_12", "VL2_N", "VOLTS_L2_N"},
    {"FLOAT_320140", "AR_V_2_13", "AR_V_2_14", "VL3_N", "VOLTS_L3_N"},
    {"FLOAT_320316", "AR_V_3_1", "AR_V_3_2", "CURR_L1", "CURRENT_1"},
    {"FLOAT_320318", "AR_V_3_3", "AR_V_3_4", "CURR_L2", "CURRENT_2"},
    {"FLOAT_320320", "AR_V_3_5", "AR_V_3_6", "CURR_L3", "CURRENT_3"},
    {"FLOAT_320436", "AR_V_4_1", "AR_V_4_2", "VL1_N_RMS", nullptr},
    {"FLOAT_320438", "AR_V_4_3", "AR_V_4_4", "VL1_VL2_RMS", nullptr},
    {"FLOAT_320440", "AR_V_4_5", "AR_V_4_6", "VL2_N_RMS", nullptr},
    {"FLOAT_320442", "AR_V_4_7", "AR_V_4_8", "VL2_VL3_RMS", nullptr},
    {"FLOAT_320444", "AR_V_4_9", "AR_V_4_10", "VL3_N_RMS", nullptr},
    {"FLOAT_320446", "AR_V_4_11", "AR_V_4_12", "VL3_VL1_RMS", nullptr},
    {"FLOAT_320452", "AR_V_4_15", "AR_V_4_16", "REAL_W", "REAL_POWER"},
    {"FLOAT_320454", "AR_V_4_17", "AR_V_4_18", "APPARENT_VA", "REACTIV_POWER"},
    {"FLOAT_320456", "AR_V_4_19", "AR_V_4_20", "PWR_FACTR", "POWER_FACTR"},
};

TC_SHEET(IFACE_VELMO, "links") {
  PassSeq q{RateGroup::R20, 7, 100};  // _R20_TASK_7, keys 100 ...

  // The port block: no rate group runs it, every group reads it directly.
  declare_tcp_device(s, "TCP_P");

  // 1. Link reset.
  tcp_master_link::reset_commands(s, q, "RSET_VELMO_LINK");
  s.add<Or<2>>("TCP_RSET", q, {"RSET_VELMO_LINK.OUT_1", "RSET_LINK.B_NAME"});

  // 2. Address list: slave address and the device's IPv4 octets.
  auto& addr = s.add<EnabledList<5>>("ADDR_IP", q,
                                     {"CNFG_COM_VLMO.SLAV_ADDR.I_NAME", "CNFG_COM_VLMO.IP_1.I_NAME",
                                      "CNFG_COM_VLMO.IP_2.I_NAME", "CNFG_COM_VLMO.IP_3.I_NAME",
                                      "CNFG_COM_VLMO.IP_4.I_NAME"});
  s.tunable(addr.B_ENABLE, true);

  // 3-4. The master block (its pass advances the cycle clock first).
  auto& m = s.add<VelmoMaster>("MBUS_M_TCP", q);
  m.instance = kMasterInstance;
  // Group 1 writes coil 22020 (a single coil goes out as function 5), then
  // reads holding registers 1-6; groups 2-4 read input registers.
  m.records = {{15, 22020, 0, 1, 1}, {3, 1, 0, 6, 1}, {4, 20128, 6, 16, 2}, {4, 20316, 22, 6, 3}, {4, 20436, 28, 20, 4}};
  s.tunable(m.ASCII_RTU, 1, 1, 2);
  for (auto& g : m.group) {
    s.tunable(g.TIMEOUT, 2, 0.5, 10);
    s.tunable(g.I_MOD, false);
    s.tunable(g.E_RST, false);
  }
  tcp_master_link::wire_master(s, m);
  s.wire(m.BW_1, "VLMOTEC.BW_22020.B_NAME");

  // 5. Link fault: only group 1, only while the link is in use.
  s.add<And<2>>("LINK_FLT", q, {"CNFG_COM_VLMO.USE_VLMO.B_NAME", "MBUS_M_TCP.L_ERR_1_1"});
  s.add<BName>("COMM_FLT", q, {"LINK_FLT.AND"});

  // 6. Register pairs to floats, then the measurement names.
  auto& sw = s.add<PairSw>("IL1_ADDRS", q);
  s.tunable(sw.CTRL, false);
  s.wire(sw.IN_1, "MBUS_M_TCP.AR_V_1_1");
  s.wire(sw.IN_2, "MBUS_M_TCP.AR_V_1_2");
  auto& il1 = s.add<Float32>("IL1_VAL", q, {"IL1_ADDRS.OUT_1", "IL1_ADDRS.OUT_2"});
  s.tunable(il1.RST, false);
  for (const FloatRow& r : kFloats) {
    const std::string out = std::string(r.block) + ".A_OUT_1";
    auto& f = s.add<Float32>(r.block, q, {std::string("MBUS_M_TCP.") + r.high, std::string("MBUS_M_TCP.") + r.low});
    s.tunable(f.RST, false);
    s.add<AName>(r.name1, q, {out});
    if (r.name2) s.add<AName>(r.name2, q, {std::string(r.name1) + ".A_NAME"});
  }
  s.add<AName>("BUS_FREQ", q, {0});
  s.add<AName>("BUS_VOLTAGE", q, {0});

  // 7. kW range check: set at MAX_LOAD + 100, cleared below MAX_LOAD.
  s.add<ACompare>("RANGE_CHK", q, {"REAL_POWER.A_NAME", "IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100});
  s.add<Or<2>>("KW_FAULT", q, {"COMM_FLT.B_NAME", "RANGE_CHK.A_COMPARE"});
}

}  // namespace
