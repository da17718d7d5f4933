#include "application/discrete_in/cnfg_bi_channels.h"

#include <string>

#include "application/common/channel_number.h"
#include "application/local_io/cnfg_bi_board.h"
#include "executive/registry.h"

namespace cnfg_bi_channels {

namespace {

using enum BiBlock;

constexpr int kFirst = 2, kLast = 20;

using channel_number::two_digits;

// The used flags of all 19 channels, in _R160_TASK_21 after the sampling of
// all of them and ahead of the channel-used list of BI_MUX.
constexpr int kUsedTask = 21, kUsedKey = 100;

// Texts, flags and invert latch: inputs 2 to 4 in _R160_TASK_165, then four
// inputs in each of _R160_TASK_166 to _R160_TASK_169; the last input of each
// task function continues in the next one from the block named here.
int text_task(int n) { return n <= 4 ? 165 : 166 + (n - 5) / 4; }
BiBlock text_cut(int n) {
  switch (n) {
    case 4: return TsRange;
    case 8: return Invrt;
    case 12: return EnblRst;
    case 16: return Inverted;
    case 20: return Usage;
    default: return End;
  }
}
int text_key(int n, BiBlock b) { return 1000 + 100 * n + index(b); }

// Function selection and sampling: inputs 2 to 4 from _R160_TASK_15, 5 to 9
// from 16, 10 to 15 from 17, 16 to 20 from 18; inputs 4, 9, 15 and 20 continue
// in the next task function from the block named here.
int first_sampling_task(int n) { return n <= 4 ? 15 : n <= 9 ? 16 : n <= 15 ? 17 : 18; }
BiBlock sampling_cut(int n) {
  switch (n) {
    case 4: return WizEna;
    case 9: return SamplePulse;
    case 15: return Funct;
    case 20: return BiFunction;
    default: return End;
  }
}

}  // namespace

BiChannelWiring wiring(int n) {
  const std::string nn = two_digits(n);
  BiChannelWiring w;
  w.fast = RateGroup::R10;
  w.raw_input = "CNFG_BI.BI_" + nn + "_VANTA.BI_VANTA";
  w.config_enable = "MASTER.IO_LOCK_OR_PWR.B_NAME";
  w.sample_pulse = "CALMODE.CFG_SAMPL_OK.B_NAME";
  w.wizard_enable = "CNFG_WIZ.WIZARD.B_NAME";
  w.wizard_function = "CNFG_BI.WIZFUN_BI_CH" + nn + ".I_NAME";
  w.function_max = 100;
  w.tag = "Contact BI" + nn;
  switch (n) {
    case 2: w.function = 2; w.usage = "Reset Command"; break;
    case 3: w.function = 3; w.usage = "Raise Speed"; break;
    case 4: w.function = 4; w.usage = "Lower Speed"; break;
    default: break;
  }
  return w;
}

int sampling_task(int n, BiBlock b) {
  return first_sampling_task(n) + (before(b, sampling_cut(n)) ? 0 : 1);
}

int sampling_key(int n, BiBlock b) {
  // Ahead of the wizard copy: ENA_CONFIG, WIZ_ENA, FUNCT; after it the rest.
  return wizard_key(n) + (before(b, WizFunct) ? index(b) - index(WizFunct) - 10 : 1 + index(b) - index(WizFunct));
}

namespace {

void declare_CNFG_BI_CHANNELS(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_BI");
  for (int n = kFirst; n <= kLast; ++n) {
    SheetDecl& inst = s.instance("BI_" + two_digits(n));
    const BiChannelWiring w = wiring(n);

    // 10 ms: right after the board input block of the input; input 5's
    // fast half is cut after SIGNAL, the rest opening _R10_TASK_3.
    PassSeq fq = cnfg_bi_board::input_seq(n);
    fq.position += 1;
    if (n == 5) {
      bi_channel(inst, w, Signal, Activ, fq);
      PassSeq rest{RateGroup::R10, 3, cnfg_bi_board::kInput5Rest};
      bi_channel(inst, w, Activ, EnaConfig, rest);
    } else {
      bi_channel(inst, w, Signal, EnaConfig, fq);
    }

    // 160 ms function selection and sampling; the sheet's wizard copy
    // (CNFG_BI.WIZFUN_BI_CHnn) runs right before WIZ_FUNCT.
    for (int b = index(EnaConfig); b <= index(FunctInt); ++b) {
      const auto blk = static_cast<BiBlock>(b);
      PassSeq q{RateGroup::R160, sampling_task(n, blk), sampling_key(n, blk)};
      bi_channel(inst, w, blk, static_cast<BiBlock>(b + 1), q);
    }

    // The used flag.
    PassSeq uq{RateGroup::R160, kUsedTask, kUsedKey + n};
    bi_channel(inst, w, Used, GtFunc, uq);

    // Function text, compares, range flag, invert latch, tag and usage.
    const auto texts = [&](BiBlock from, BiBlock to, int task) {
      if (!before(from, to)) return;
      PassSeq tq{RateGroup::R160, task, text_key(n, from)};
      bi_channel(inst, w, from, to, tq);
    };
    // The used flag runs apart, so the function text is one piece and the
    // compares on to the cut another.
    const BiBlock cut = text_cut(n);
    texts(FunStrg, Used, text_task(n));
    texts(GtFunc, cut, text_task(n));
    texts(cut, End, text_task(n) + 1);
  }
}

}  // namespace

}  // namespace cnfg_bi_channels

TC_REGISTER_SHEET(CNFG_BI_CHANNELS, "discrete_in", cnfg_bi_channels::declare_CNFG_BI_CHANNELS);
