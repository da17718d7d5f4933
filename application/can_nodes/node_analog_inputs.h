// The analog-input side of an analog I/O node sheet (KO1_AIO, KO2_AIO): the
// node input blocks AI_1 ... AI_8, each followed in the same 20 ms pass by the
// 20 ms half of its channel block CNFG_AI_n and the channel's two-level alarm
// block AI_n_EVENT, the channel blocks' fault steps
// and 160 ms halves, and the gain and offset constants of the eight inputs.
// Shared by the two node sheets' files; `node` is 1 or 2.
#pragma once
#include <string>
#include <vector>

#include "application/analog_in/ai_alarm_levels.h"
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

// List index i (1..16) of node k channel n: node 1 first.
inline int list_index(int node, int n) { return (node - 1) * 8 + n; }
// Path of the channel with list index i.
inline std::string channel_path(int i) {
  return "KO" + std::to_string((i - 1) / 8 + 1) + "_AIO.CNFG_AI_" + std::to_string((i - 1) % 8 + 1);
}

// 160 ms function numbers: node 1 channels 1 .. 3 and the first seven steps
// of channel 4 in _R160_TASK_34, the rest of channel 4 and channels 5 .. 8
// in _R160_TASK_35, node 2 channels 1 .. 4 in _R160_TASK_36 and 5 .. 8 in
// _R160_TASK_37. Channel n takes keys from 100 n (node 2: 1000 + 100 n):
// steps 1 and 2 at +1 and +2 (node 1 channel 1 then leaves room for the
// vibration wizard), steps 3 .. 9 from +20, and the duplicate check's slice
// of the channel follows at +90.
inline int function_key(int node, int n) { return (node == 2 ? 1000 : 0) + 100 * n; }
inline int function_task(int node, int n) { return node == 1 ? (n <= 4 ? 34 : 35) : (n <= 4 ? 36 : 37); }

// Text half of a node channel: where each cut of it runs.
struct TextCut {
  int task_fn;
  int key;
  AiText from, to;
};
inline std::vector<TextCut> text_cuts(int node, int n) {
  using enum AiText;
  static const std::vector<TextCut> node1[8] = {
      {{174, 8000, LoopPower, End}},
      {{175, 100, LoopPower, MaskOn}, {176, 100, MaskOn, End}},
      {{176, 200, LoopPower, End}},
      {{176, 300, LoopPower, End}},
      {{176, 400, LoopPower, Mask}, {177, 100, Mask, End}},
      {{177, 200, LoopPower, End}},
      {{177, 300, LoopPower, End}},
      {{177, 400, LoopPower, Shown}, {178, 100, Shown, End}},
  };
  // Board input 1's text half sits between channels 3 and 4 (181: 400,
  // 182: 100).
  static const std::vector<TextCut> node2[8] = {
      {{180, 100, LoopPower, Filter}, {181, 100, Filter, End}},
      {{181, 200, LoopPower, End}},
      {{181, 300, LoopPower, End}},
      {{182, 200, LoopPower, End}},
      {{182, 300, LoopPower, End}},
      {{182, 400, LoopPower, Check}, {183, 100, Check, End}},
      {{183, 200, LoopPower, End}},
      {{183, 300, LoopPower, End}},
  };
  return (node == 1 ? node1 : node2)[n - 1];
}

// 160 ms decimals, ranges and units of list channel i, around the lists of
// KORV_OUTS: _R160_TASK_113 decimals of channels 1 .. 10; _R160_TASK_114
// decimals of 11 .. 16, lists KO_AI_DECIM and KO_AI_FUNCT, the maxima, list
// KO_AI_MAXS, the minima of 1 .. 4 and the range-low copy of 5;
// _R160_TASK_115 the minimum of 5, the minima of 6 .. 16, list KO_AI_MINS,
// the unit texts and list KO_AI_UNITS.
inline PassSeq decimals_at(int i) {
  return i <= 10 ? PassSeq{RateGroup::R160, 113, 500 + i} : PassSeq{RateGroup::R160, 114, 100 + i};
}
inline const PassSeq kDecimList{RateGroup::R160, 114, 200};
inline const PassSeq kFunctList{RateGroup::R160, 114, 210};
inline PassSeq max_at(int i) { return {RateGroup::R160, 114, 300 + 4 * i}; }
inline const PassSeq kMaxsList{RateGroup::R160, 114, 400};
inline PassSeq range_lo_at(int i) {
  return i <= 5 ? PassSeq{RateGroup::R160, 114, 500 + 4 * i} : PassSeq{RateGroup::R160, 115, 100 + 4 * i};
}
inline const PassSeq kMinsList{RateGroup::R160, 115, 200};
inline PassSeq unit_at(int i) { return {RateGroup::R160, 115, 300 + i}; }
inline const PassSeq kUnitsList{RateGroup::R160, 115, 400};

}  // namespace node_ai_detail

inline void declare_node_analog_inputs(AppDecl& app, int node) {
  using namespace node_ai_detail;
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
    // The channel's two-level alarm, right after the value it watches.
    const std::string path = sheet + "." + inst + ".";
    const std::string msg = "KO" + std::to_string(node) + "_AI_" + ch + " Event";
    ai_alarm_levels(s.instance("AI_" + ch + "_EVENT"), q,
                    {.value = path + "VALUE_OUT",
                     .fault = path + "CHN_FLT_OUT",
                     .maximum = path + "MAX_OUT",
                     .msg_1 = msg + "1 Message",
                     .msg_2 = msg + "2 Message"});

    // 20 ms fault steps: node 1 and node 2's channels 1 to 6 in _R20_TASK_15,
    // node 2's channels 7 and 8 at the start of _R20_TASK_16. The node input
    // blocks run later in the pass, so the fault seen is that of the previous
    // pass.
    const bool late = node == 2 && n >= 7;
    PassSeq fq = late ? PassSeq{RateGroup::R20, 16, 1 + 3 * (n - 7)}
                      : PassSeq{RateGroup::R20, 15, 5000 + 10 * ((node - 1) * 8 + n - 1)};
    ai_channel_fault(c, fq, prev(sheet + ".AI_" + ch + ".LATCH_OR"));

    // 160 ms: function number (node 1 channel 4 cut after its sample pulse).
    const AiFamily f = family(node, n);
    const int fn = function_task(node, n);
    const int key = function_key(node, n);
    PassSeq head{RateGroup::R160, fn, key + 1};
    ai_channel_function(c, head, f, 1, 2);
    PassSeq chain{RateGroup::R160, fn, key + 20};
    if (node == 1 && n == 4) {
      ai_channel_function(c, chain, f, 3, 7);
      PassSeq rest{RateGroup::R160, 35, key + 25};
      ai_channel_function(c, rest, f, 8, 9);
    } else {
      ai_channel_function(c, chain, f, 3, 9);
    }

    // Decimals, range maximum and minimum, unit text.
    const int i = list_index(node, n);
    PassSeq dq = decimals_at(i);
    ai_channel_decimals(c, dq);
    PassSeq mq = max_at(i);
    ai_channel_max(c, mq);
    PassSeq lq = range_lo_at(i);
    PassSeq min_block = i == 5 ? PassSeq{RateGroup::R160, 115, 100} : lq;
    ai_channel_min(c, lq, i == 5 ? min_block : lq);
    PassSeq uq = unit_at(i);
    ai_channel_unit(c, uq);

    // Modbus multiplier, next to the Modbus map of link 1: node 1 at the end
    // of _R160_TASK_55, node 2 ahead of the map in _R160_TASK_56.
    PassSeq xq = node == 1 ? PassSeq{RateGroup::R160, 55, 900 + 3 * n} : PassSeq{RateGroup::R160, 56, 10 + 3 * n};
    ai_channel_modbus(c, xq);

    // Texts and flags.
    const std::string tag = "KO" + std::to_string(node) + "_AI_0" + ch;
    for (const TextCut& cut : text_cuts(node, n)) {
      PassSeq tq{RateGroup::R160, cut.task_fn, cut.key};
      ai_channel_texts(c, tq, f, tag, "Generic Input", false, cut.from, cut.to);
    }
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
