// The analog-input side of an analog I/O node sheet (KO1_AIO, KO2_AIO): the
// node input blocks AI_1 ... AI_8, each followed in the same 20 ms pass by the
// 20 ms half of its channel block CNFG_AI_n, the channel blocks' fault steps
// and 160 ms halves, and the gain and offset constants of the eight inputs.
// Shared by the two node sheets' files; `node` is 1 or 2.
#pragma once
#include <string>

#include "application/analog_in/ai_channel.h"
#include "blocks/analog_in.h"
#include "blocks/names.h"
#include "executive/declare.h"

namespace node_ai_detail {

// 20 ms task function of node input n (1..8) of node 1 or 2: twelve task
// functions from _R20_TASK_18, node 1 before node 2, one or two inputs each.
inline int signal_task(int node, int n) { return 18 + (node - 1) * 6 + (n - 1) * 6 / 8; }

inline AiFamily family(int node, int n) {
  AiFamily f;
  f.cnfg_enbl = "CNFG_CAN2.CNFG_KORV.B_NAME";
  f.sample_pulse = "CNFG_CAN2.SAMPL_LIVE.AND";
  if (node == 1) {
    // Node 1's channels take the vibration wizard.
    f.wiz_ena = "KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_" + std::to_string(n + 1);
    f.wiz_funct = "KORV_VIB.VIB_CHANS.LIST_" + std::to_string(n);
  }
  return f;
}

}  // namespace node_ai_detail

inline void declare_node_analog_inputs(AppDecl& app, int node) {
  using node_ai_detail::family;
  using node_ai_detail::signal_task;
  const std::string sheet = "KO" + std::to_string(node) + "_AIO";
  const std::string status = "CNFG_CAN2.KO_NODE" + std::to_string(node) + "_AIO.";
  SheetDecl& s = app.sheet(sheet);

  for (int n = 1; n <= 8; ++n) {
    const std::string ch = std::to_string(n);
    const std::string inst = "CNFG_AI_" + ch;
    SheetDecl& c = s.instance(inst);
    // 20 ms: the node input block, then its channel's signal path.
    PassSeq q{RateGroup::R20, signal_task(node, n), 100 + 100 * ((n - 1) % 2)};
    auto& in = s.add<KoAi>("AI_" + ch, q);
    s.tunable(in.VAL_MIN, 4, 0, 25);
    s.tunable(in.VAL_MAX, 20, 0, 25);
    s.tunable(in.LATCH_DLY, 0, 0, 10000);
    s.tunable(in.LO_SP, 2, 0, 5);
    s.tunable(in.HI_SP, 22, 20, 25);
    s.wire(in.GAIN, "AI_" + ch + "_GAIN.A_NAME");
    s.wire(in.OFFSET, "AI_" + ch + "_OFFSET.A_NAME");
    s.wire(in.TIME_OUT, status + "COMM_LOST");
    s.wire(in.ACTIVE, status + "ACTIVE");
    s.wire(in.NODE_FLT, status + "NODE_FLT");
    s.wire(in.CH_DISAB, sheet + "." + inst + ".CH_DISAB.B_NAME");
    s.wire(in.RESET, "ANIN_LOGIC.RST_AI01.OR");
    ai_channel_signal(c, q, sheet + ".AI_" + ch + ".KO_AI", true);

    // 20 ms fault steps: node 1 and node 2's channels 1 to 6 in _R20_TASK_15,
    // node 2's channels 7 and 8 at the start of _R20_TASK_16. The node input
    // blocks run later in the pass, so the fault seen is that of the previous
    // pass.
    const bool late = node == 2 && n >= 7;
    PassSeq fq = late ? PassSeq{RateGroup::R20, 16, 1 + 3 * (n - 7)}
                      : PassSeq{RateGroup::R20, 15, 5000 + 10 * ((node - 1) * 8 + n - 1)};
    ai_channel_fault(c, fq, prev(sheet + ".AI_" + ch + ".LATCH_OR"));

    // 160 ms half (provisional placement): node 1 in _R160_TASK_34 and 35,
    // node 2 in _R160_TASK_36 and 37, four channels each.
    PassSeq cq{RateGroup::R160, 34 + (node - 1) * 2 + (n - 1) / 4, 100 + 100 * ((n - 1) % 4)};
    ai_channel_config(c, cq, family(node, n), "KO" + std::to_string(node) + "_AI_0" + ch, "Generic Input");
  }

  // 160 ms: gains and offsets of the eight inputs, node 1 in _R160_TASK_112,
  // node 2 in _R160_TASK_113.
  PassSeq gq{RateGroup::R160, 111 + node, 100};
  for (int n = 1; n <= 8; ++n) {
    const std::string ch = std::to_string(n);
    auto& gain = s.add<AName>("AI_" + ch + "_GAIN", gq);
    s.tunable(gain.IN, 1, -2, 10, {.item = "QT_AI_" + ch + "_GAIN", .write_level = 2});
    auto& offset = s.add<AName>("AI_" + ch + "_OFFSET", gq);
    s.tunable(offset.IN, 0, -100, 100, {.item = "QT_AI_" + ch + "_OFFSET", .write_level = 2});
  }
}
