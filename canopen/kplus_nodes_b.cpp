/*
 * Turns the status-block cells of network B's nodes, found by name, into the address records that
 * the step machine works on. The pin handles are namespace constants indexed by node, and
 * CO_K_PLUS_NodeRecordB reads their addresses when it is called, so a record shows the binding at
 * that moment. Records hold pointers, not values: what the machine writes through them lands in
 * the sheet's cells, the client SDO record and the result words here. KPlusRtdSetupWords has to be
 * set before the RTD node's record is built, or its channels get no values.
 */
#include "canopen/kplus_nodes_b.h"

#include <string>

#include "canopen/canopen_obj_dctn.h"
#include "executive/runtime_pin_array.h"

const std::uint32_t* KPlusRtdSetupWords = nullptr;
std::uint32_t KPlusChanResultB[KPLUS_NODES_B][16] = {};

namespace {

constexpr const char* kWho = "node start-up";
constexpr const char* kNode[KPLUS_NODES_B] = {"CNFG_CAN2.KO_NODE1_AIO.", "CNFG_CAN2.KO_NODE2_AIO.",
                                              "CNFG_CAN2.KO_NODE3_RTD_8C.", "CNFG_CAN2.KO_NODE4_BI.",
                                              "CNFG_CAN2.KO_NODE5_BO."};
// Bits 12-19 pick the entry of k_plus_modules: 0x6001 gives 6, 0x1001 gives 1. The order is that
// of kNode.
constexpr std::uint32_t kFuncCode[KPLUS_NODES_B] = {0x6001, 0x6001, 0x1001, 0x5001, 0x4001};
// No entry may exceed 16, the width of the per-node channel arrays.
constexpr std::uint8_t kChannels[KPLUS_NODES_B] = {10, 10, 8, 16, 16};
constexpr std::uint32_t kSyncRate = 160000;  // us
constexpr int kRtdNode = 2;

// One handle per node for the same pin, a writer or a reader as Writes says. The name is the
// node's prefix plus the pin: "SDO_TIMER" at k = 2 becomes "CNFG_CAN2.KO_NODE3_RTD_8C.SDO_TIMER".
template <VarType K, bool Writes> struct NodePins : RuntimePins<std::conditional_t<Writes, AppWriter<K>, AppReader<K>>, KPLUS_NODES_B> {
  using Base = RuntimePins<std::conditional_t<Writes, AppWriter<K>, AppReader<K>>, KPLUS_NODES_B>;
  NodePins(const char* pin, SrcLoc loc = SrcLoc::current())
      : Base([pin](int k) { return std::string(kNode[k]) + pin; }, kWho, loc) {}
};
using IntW = NodePins<VarType::Int, true>;
using IntR = NodePins<VarType::Int, false>;
using UnsW = NodePins<VarType::Unsigned, true>;
using BoolW = NodePins<VarType::Bool, true>;
using TextW = NodePins<VarType::Text, true>;

const IntW sdo_timer{"SDO_TIMER"};
const UnsW node_status{"NODE_STATUS"};
const IntW vendor_id{"VENDOR_ID"}, part_num{"PART_NUM"}, rev_num{"REV_NUM"}, serial_num{"SERIAL_NUM"};
const UnsW serial_tmp{"SERIAL_TMP"};
const IntW node_func{"NODE_FUNC"};
const UnsW cnfg_stat{"CNFG_STAT"}, id_stat{"ID_STAT"}, msg_stat{"MSG_STAT"};
const IntR rec_node_id{"REC_NODE_ID"}, scan_rate{"SCAN_RATE"};
const TextW sw_ver{"SW_VER"}, device_nm{"DEVICE_NM"};
const BoolW cfg_fault{"CFG_FAULT"}, id_fault{"ID_FAULT"};
const IntW chan_count{"CHAN_COUNT"}, chan_sdo_count{"CHAN_SDO_COUNT"}, this_port{"THIS_PORT"},
    node_diag{"NODE_DIAG"}, current_sdo{"CURRENT_SDO"}, node_temp{"NODE_TEMP_RAW"};

// The RTD node's channels: the value each configures, and its fault flag.
const RuntimePins<AppReader<VarType::Real>, 8> rtd_value{
    [](int c) { return "KO3_RTD.RTD_" + std::to_string(c + 1) + ".KO_RTD"; }, kWho};
const RuntimePins<AppReader<VarType::Bool>, 8> rtd_fault{
    [](int c) { return "KO3_RTD.RTD_" + std::to_string(c + 1) + ".FAULT"; }, kWho};

const std::uint32_t sync_rate = kSyncRate;
const std::uint32_t no_word = 0;

}  // namespace

KPlusNodeRecord CO_K_PLUS_NodeRecordB(int k) {
  // Static because the record carries just pointers to these tables. A later call for the same
  // node refills the same entries.
  static KPlusChanVars chan_vars[KPLUS_NODES_B][16];
  static const std::uint32_t* config_data[16];
  const auto i = static_cast<std::size_t>(k);
  for (int c = 0; c < 16; ++c) {
    KPlusChanVars& v = chan_vars[i][c];
    v = {nullptr, &KPlusChanResultB[i][c], nullptr};
    // Other nodes, and the RTD node without set-up words, keep null value and fault pointers but
    // still have a result word per channel.
    if (k == kRtdNode && c < 8 && KPlusRtdSetupWords) {
      v.Value = rtd_value[static_cast<std::size_t>(c)].get();
      v.Fault = rtd_fault[static_cast<std::size_t>(c)].get();
    }
  }
  // Two words per channel: w = 4 and 5 are the sensor and unit words of channel 3. Without set-up
  // words the entries point at a zero word, so they can be read without a null test.
  if (k == kRtdNode)
    for (int w = 0; w < 16; ++w) config_data[w] = KPlusRtdSetupWords ? &KPlusRtdSetupWords[w] : &no_word;

  // These four are set by position, so their order must follow the record's declaration.
  KPlusNodeRecord r{&cSdoB[i], &NmtErrCntrlStB[i], sdo_timer[i].get(), node_status[i].get()};
  // The message-rate entries share one cell, the node's scan rate.
  for (const std::int32_t*& m : r.Node_Msg_Info) m = scan_rate[i].get();
  r.Node_Tx_Msg_Info = scan_rate[i].get();
  r.VENDOR_ID = vendor_id[i].get();
  r.PART_NUM = part_num[i].get();
  r.REV_NUM = rev_num[i].get();
  r.SERIAL_NUM = serial_num[i].get();
  r.Serial_Num_Tmp = serial_tmp[i].get();
  r.NODE_FUNC = node_func[i].get();
  r.Cnfg_Sdo_Stat = cnfg_stat[i].get();
  r.Id_Sdo_Stat = id_stat[i].get();
  r.Msg_Sdo_Stat = msg_stat[i].get();
  r.NODE_ID = rec_node_id[i].get();
  r.Chan_Config_Data = k == kRtdNode ? config_data : nullptr;
  r.Chan_Vars = chan_vars[i];
  r.Sync_Rate = &sync_rate;
  r.SW_VER = sw_ver[i].get();
  r.DEVICE_NM = device_nm[i].get();
  r.CFG_FAULT = cfg_fault[i].get();
  r.ID_FAULT = id_fault[i].get();
  r.Node_Func_Code = kFuncCode[i];
  r.Chan_Total = kChannels[i];
  r.Chan_Count = chan_count[i].get();
  r.Chan_Cnfg_Sdo_Count = chan_sdo_count[i].get();
  r.This_Port = this_port[i].get();
  r.Node_Diag = node_diag[i].get();
  r.Current_SDO = current_sdo[i].get();
  r.Node_Temp = node_temp[i].get();
  return r;
}
