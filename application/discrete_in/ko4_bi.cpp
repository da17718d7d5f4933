// Sheet KO4_BI, the sixteen contact inputs of distributed I/O node 4: the
// node input blocks BIN_01 ... BIN_16 (20 ms), the wizard enable and wizard
// functions, and the channel blocks KO4_BI.BI_1 ... BI_16.
//
// A node channel runs the discrete-input channel block with the node's raw
// bit, the node configuration enable and sample pulse of CNFG_CAN2 (which the
// live-configuration setting opens while the control runs) and the node's own
// wizard; its fast half runs every 20 ms and reaches the control only through
// the node input lists of KORV_OUTS.
#include <array>
#include <cstdint>
#include <string>

#include "application/common/channel_number.h"
#include "application/discrete_in/bi_channel.h"
#include "blocks/block_support.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

using enum BiBlock;

// Node input block n: the raw state of contact n, bit n - 1 of the node's
// input word, which the network-B unpack writes into RAW_IN before the pass;
// 0 while the node is not active.
struct NodeContactIn {
  static constexpr const char* type_name = "KO_BIN";
  PinB KO_BIN;
  PinI RAW_IN;
  PinB ACTIVE;
  int bit_index = 0;
  void pins(PinList& p) {
    p.out(KO_BIN, "KO_BIN");
    p.in(TC_PINS(RAW_IN, ACTIVE));
  }
  void pass() {
    const bool set = ((static_cast<std::uint32_t>(*RAW_IN) >> bit_index) & 1u) != 0;
    *KO_BIN = bit(set && on(*ACTIVE));
  }
};

constexpr int kInputs = 16;

using channel_number::two_digits;

BiChannelWiring wiring(int n) {
  BiChannelWiring w;
  w.fast = RateGroup::R20;
  w.raw_input = "KO4_BI.BIN_" + two_digits(n) + ".KO_BIN";
  w.config_enable = "CNFG_CAN2.CNFG_KORV.B_NAME";
  w.sample_pulse = "CNFG_CAN2.SAMPL_LIVE.AND";
  w.wizard_enable = "KO4_BI.WIZ_4BINS.B_NAME";
  w.wizard_function = "KO4_BI.WIZFUN_BI_CH" + std::to_string(n) + ".I_NAME";
  w.function = 1;
  w.function_max = 99;
  w.tag = "Contact KO4_BI" + std::to_string(n);
  return w;
}

// 160 ms function selection and sampling: input 1 in _R160_TASK_26, 2 there
// too but for FUNCT_INT (opening _R160_TASK_27), 3 to 6 in 27, 7 to 10 in 28,
// 11 to 14 in 29, 15 with its two enables in 29 and the rest in 30, 16 in 30.
// Input n takes keys 100 n + 1 ... 100 n + 15 of its task functions (the
// wizard copy at 100 n + 10); the duplicate check's slice of the input
// follows at 100 n + 90.
int sampling_task(int n, BiBlock b) {
  if (n == 2) return b == FunctInt ? 27 : 26;
  if (n == 15) return before(b, Funct) ? 29 : 30;
  if (n == 1) return 26;
  return 27 + (n - 3) / 4;
}
int wizard_key(int n) { return 100 * n + 10; }
int sampling_key(int n, BiBlock b) {
  return before(b, WizFunct) ? 100 * n + 1 + index(b) - index(EnaConfig) : wizard_key(n) + 1 + index(b) - index(WizFunct);
}

// 160 ms texts, flags, invert latch, tag and usage in _R160_TASK_139 to 143,
// the instances in the lexical order of their names; where an instance is cut
// its blocks from `cut` on run in the next task function.
struct TextPlace {
  int task;
  BiBlock cut;
};
constexpr std::array<int, kInputs> kLexical = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};
TextPlace text_place(int n) {
  switch (n) {
    case 1: case 10: case 11: return {139, End};
    case 12: return {139, TsRange};
    case 13: case 14: case 15: return {140, End};
    case 16: case 2: return {141, End};
    case 3: return {141, Usage};
    case 4: case 5: case 6: return {142, End};
    case 7: return {142, Inverted};
    default: return {143, End};  // 8, 9
  }
}
// Keys from 1000 on, 100 per instance in lexical order: after the analog-input
// pieces at the head of _R160_TASK_139 and _R160_TASK_141 and before the one at
// the end of _R160_TASK_140.
int text_key(int n, BiBlock b) {
  int p = 0;
  while (kLexical[static_cast<std::size_t>(p)] != n) ++p;
  return 1000 + 100 * p + index(b);
}

// 20 ms fast halves: inputs 1 to 14 and SIGNAL of 15 in _R20_TASK_16 after the
// node analog-input fault list, the rest of 15 and input 16 in _R20_TASK_17
// ahead of the node input lists.
constexpr int kFastFirstKey = 100;

TC_SHEET(KO4_BI, "discrete_in") {
  // _R20_TASK_14 (inputs 1 to 8, after the node analog outputs) and
  // _R20_TASK_15 (9 to 16).
  for (int n = 1; n <= kInputs; ++n) {
    PassSeq q = n <= 8 ? PassSeq{RateGroup::R20, 14, 9000 + n} : PassSeq{RateGroup::R20, 15, 100 + n};
    auto& in = s.add<NodeContactIn>("BIN_" + two_digits(n), q);
    in.bit_index = n - 1;
    s.wire(in.ACTIVE, "CNFG_CAN2.KO_NODE4_BI.ACTIVE");
  }

  // _R160_TASK_26, ahead of the node channels: the wizard enable.
  PassSeq wq{RateGroup::R160, 26, 50};
  auto& wiz = s.add<BName>("WIZ_4BINS", wq);
  s.tunable(wiz.IN, false, {.write_level = 3});

  for (int n = 1; n <= kInputs; ++n) {
    SheetDecl& inst = s.instance("BI_" + std::to_string(n));
    const BiChannelWiring w = wiring(n);

    // Fast half.
    if (n <= 14) {
      PassSeq q{RateGroup::R20, 16, kFastFirstKey * n};
      bi_channel(inst, w, Signal, EnaConfig, q);
    } else if (n == 15) {
      PassSeq q{RateGroup::R20, 16, kFastFirstKey * n};
      bi_channel(inst, w, Signal, Activ, q);
      PassSeq rest{RateGroup::R20, 17, 100};
      bi_channel(inst, w, Activ, EnaConfig, rest);
    } else {
      PassSeq q{RateGroup::R20, 17, 200};
      bi_channel(inst, w, Signal, EnaConfig, q);
    }

    // Function selection and sampling, with the wizard copy right before
    // WIZ_FUNCT.
    for (int b = index(EnaConfig); b <= index(FunctInt); ++b) {
      const auto blk = static_cast<BiBlock>(b);
      if (blk == WizFunct) {
        PassSeq fq{RateGroup::R160, sampling_task(n, blk), wizard_key(n)};
        auto& f = s.add<IName>("WIZFUN_BI_CH" + std::to_string(n), fq);
        s.tunable(f.IN, 1, 1, 90, {.write_level = 3});
      }
      PassSeq q{RateGroup::R160, sampling_task(n, blk), sampling_key(n, blk)};
      bi_channel(inst, w, blk, static_cast<BiBlock>(b + 1), q);
    }

    // Texts, used flag, range flag, invert latch, tag and usage.
    const TextPlace t = text_place(n);
    PassSeq tq{RateGroup::R160, t.task, text_key(n, FunStrg)};
    bi_channel(inst, w, FunStrg, t.cut, tq);
    if (t.cut != End) {
      PassSeq rq{RateGroup::R160, t.task + 1, text_key(n, t.cut)};
      bi_channel(inst, w, t.cut, End, rq);
    }
  }
}

}  // namespace
