// A device link's data block: the demultiplexer that takes a multiplexed
// message apart into its words, and the power factor read from one of them.
#pragma once
#include <cstddef>
#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/declare.h"

// The data block's demultiplexer: the custom function of instance `instance`
// of the user block `ub`, fed with the message's index word, bytes 1-2 and
// bytes 3-6 (`words`, pins of `ub`) and its time-out `timeout`, with NOUT
// integer outputs; run at `position` of task function `task`. Answers the path
// prefix of its outputs.
template <int NOUT>
std::string data_demux(SheetDecl& ub, const char* instance, const char* const (&words)[3], const char* timeout,
                       int task, int position) {
  SheetDecl& data = ub.instance(instance);
  auto& demux = declare_custom_fn<0, 3, 1, 1, NOUT, 1>(data);
  for (std::size_t k = 0; k < 3; ++k) data.wire(demux.I_IN[k], ub.path() + "." + words[k]);
  data.wire(demux.B_IN[0], ub.path() + "." + timeout);
  data.run(demux, task, position);
  return data.path() + "._C_FUNC.";
}

// The power factor of a data word: a 16-bit two's-complement value in
// thousandths, made signed, scaled and taken as its magnitude, with the flag
// that the value was negative (leading). Blocks SYS_A_PF_A ... ABS_PF placed at q in `s`; `word` is the data word's
// pin; the leading flag and the factor are served as `leading` and `factor`.
inline void power_factor(SheetDecl& s, PassSeq& q, const std::string& word, const char* leading, const char* factor) {
  s.add<IToAnN<1>>("SYS_A_PF_A", q, {word});
  s.add<ACompare>("PF_NEG", q, {"SYS_A_PF_A.OUT_1", 32768});
  auto& lead = s.add<Or<2>>("GT_EQ_PF", q, {"PF_NEG.A_COMPARE", "PF_NEG.A_EQUAL"});
  s.alias(leading, lead.OUT);
  s.add<Subtract>("NEG_PF", q, {"SYS_A_PF_A.OUT_1", 65536});
  s.add<ASw>("PWR_FACTOR", q, {"GT_EQ_PF.OR", "NEG_PF.SUBTRACT", "SYS_A_PF_A.OUT_1"});
  s.add<Multiply<2>>("MPLY_PF", q, {0.001, "PWR_FACTOR.A_SW"});
  auto& pf = s.add<Absolute>("ABS_PF", q, {"MPLY_PF.MULTIPLY"});
  s.alias(factor, pf.OUT);
}
