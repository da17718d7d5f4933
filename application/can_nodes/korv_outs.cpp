// Sheet KORV_OUTS, the per-channel lists of the distributed I/O nodes' inputs.
// The analog lists (160 ms, and the 20 ms fault list): element n is node 1
// channel n for n = 1 .. 8 and node 2 channel n - 8 for n = 9 .. 16, the order
// of the 20 ms value list. The node-4 contact lists (20 ms): element n is node
// 4 input n. Each list runs after all sixteen of its sources in the same pass.
// The 20 ms value list (_R20_TASK_29, after node 2's last channel) holds
// this pass's values; the 160 ms Modbus multiplier list (_R160_TASK_56,
// after node 2's multipliers and before the Modbus map reads it).
// The 80 ms summaries (_R80_TASK_43, after the trip list of KORV_ALMS, keys
// 2300 ...): first-out entry and anything-latched flag of both network-B
// lists, and node 3's temperatures, channel faults and function numbers.
#include <string>

#include "application/can_nodes/node_analog_inputs.h"
#include "blocks/bool_list.h"
#include "blocks/device_link.h"
#include "blocks/int_list.h"
#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

template <class T> void node_list(SheetDecl& s, const char* name, PassSeq at, const std::string& pin) {
  auto& list = s.add<T>(name, at);
  for (int i = 1; i <= 16; ++i)
    s.wire(list.IN[static_cast<std::size_t>(i - 1)], node_ai_detail::channel_path(i) + "." + pin);
}

void declare_KORV_OUTS(AppDecl& app) {
  using namespace node_ai_detail;
  SheetDecl& s = app.sheet("KORV_OUTS");
  node_list<IntList<16>>(s, "KO_AI_DECIM", kDecimList, "QT_DECIMALS.I_NAME");
  node_list<IntList<16>>(s, "KO_AI_FUNCT", kFunctList, "FORCE_NOT_CONFIG.I_SW");
  node_list<RealList<16>>(s, "KO_AI_MAXS", kMaxsList, "MAX.SAMP_TUNE");
  node_list<RealList<16>>(s, "KO_AI_MINS", kMinsList, "MIN.SAMP_TUNE");
  node_list<TextList<16>>(s, "KO_AI_UNITS", kUnitsList, "ENG_UNIT.S_NAME");

  // Values of all sixteen channels, computed earlier in this pass.
  node_list<RealList<16>>(s, "KO_AINS", PassSeq{RateGroup::R20, 29, 2000}, "VALUE.A_NAME");
  // Modbus multipliers, after node 2's channel multipliers of this pass.
  node_list<RealList<16>>(s, "KO_AI_MODMULT", PassSeq{RateGroup::R160, 56, 60}, "MOD_MULT.A_NAME");

  // _R20_TASK_16, right after the fault steps of node 2's channels 7 and 8 and
  // ahead of the node-4 contact channels: the channel faults, all of this pass.
  node_list<BoolList<16>>(s, "KO_AI_FLTS", PassSeq{RateGroup::R20, 16, 10}, "CHNL_FLT.B_NAME");

  // _R20_TASK_17, after the last node-4 contact channel: its signals of this
  // pass and its functions as the last 160 ms pass left them.
  PassSeq q{RateGroup::R20, 17, 300};
  auto& bins = s.add<BoolList<16>>("KO_BINS", q);
  auto& funs = s.add<IntList<16>>("KO_BINS_FUN", q);
  for (int n = 1; n <= 16; ++n) {
    const std::string inst = "KO4_BI.BI_" + std::to_string(n);
    s.wire(bins.IN[static_cast<std::size_t>(n - 1)], inst + ".SIGNAL_OUT");
    s.wire(funs.IN[static_cast<std::size_t>(n - 1)], inst + ".FUNCT_INT_OUT");
  }

  q = {RateGroup::R80, 43, 2300};
  s.add<IName>("KORV_ALM_FO", q, {"KORV_ALMS.SUMMARY.FIRST_ALM"});
  s.add<BName>("KORV_ALM_SUM", q, {"KORV_ALMS.SUMMARY.LATCH_AE"});
  s.add<IName>("KORV_TRIP_FO", q, {"KORV_ALMS.TRIP_SUM.FIRST_ALM"});
  s.add<BName>("KORV_TRIP_SUM", q, {"KORV_ALMS.TRIP_SUM.LATCH_AE"});
  auto& rtds = s.add<RealList<8>>("KO_RTDS", q);
  auto& flts = s.add<BoolList<8>>("KO_RTD_FLTS", q);
  auto& rtd_funs = s.add<IntList<8>>("KO_RTD_FUNCT", q);
  for (int n = 1; n <= 8; ++n) {
    const auto k = static_cast<std::size_t>(n - 1);
    const std::string chan = "KO3_RTD.CNFG_RTD_" + std::to_string(n);
    s.wire(rtds.IN[k], "KO3_RTD.RTD" + std::to_string(n) + ".A_SW");
    s.wire(flts.IN[k], chan + ".CHNL_FLT.B_NAME");
    s.wire(rtd_funs.IN[k], chan + ".FUN_NUM.SAMP_ITUNE");
  }
}

}  // namespace

TC_REGISTER_SHEET(KORV_OUTS, "can_nodes", declare_KORV_OUTS);
