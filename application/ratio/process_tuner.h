// Tuner enable and move limits of the process controllers (exhaust, inlet and
// extraction): the same 40 ms logic on each controller sheet, declared by the
// sheet's own file with its own placement.
#pragma once
#include <string>

#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/declare.h"

namespace process_tuner {

// The sample of the PID's process value and droop term on `trigger`.
inline void sample(SheetDecl& s, PassSeq& q, const char* name, const std::string& trigger) {
  s.add<SampleHold<2>>(name, q, {trigger, "PROC_MULT.MULTIPLY", "DROOP_MULT.MULTIPLY"});
}

// Move limit: the interface's percentage x 0.01 x the sampled value.
inline void move_limit(SheetDecl& s, PassSeq& q, const char* name, const std::string& percent,
                       const std::string& sample) {
  s.add<Multiply<3>>(name, q, {percent, 0.01, sample});
}

// The stored, time-limited tuner enable with its tunable qualifier and time;
// the caller wires its inputs.
template <int NA, int NR>
BActionN<NA, NR>& enable(SheetDecl& s, PassSeq& q, double d_time, double d_max, bool rst_3) {
  auto& ena = s.add<BActionN<NA, NR>>("ENA_OPTI", q);
  s.tunable(ena.ACT_Q, 8, 1, 8);
  s.tunable(ena.D_TIME, d_time, 10, d_max);
  s.constant(ena.RST[2], rst_3);
  return ena;
}

// The whole 40 ms tuner logic of the exhaust or inlet controller `s`, whose
// interface sheet is `iface`, at q.
inline void exhaust_or_inlet(SheetDecl& s, const std::string& iface, PassSeq q) {
  s.add<And<2>>("ACPT_OPTI", q, {iface + ".ANLYZ.OUT_3", s.path() + ".OPTI_STATUS.OPTI_CMPLT.EQ"});
  auto& learn = s.add<And<2>>("LEARN", q, {0, iface + ".ANLYZ.OUT_1"});
  s.constant(learn.IN[0], 0);
  s.add<Not>("NOT_INCTRL", q, {iface + ".FEEDBACK1.B_NAME"});
  auto& ena = enable<1, 5>(s, q, 300, 600, true);
  s.wire(ena.IN[0], "LEARN.AND");
  s.wire(ena.RST[0], iface + ".ANLYZ.OUT_2");
  s.wire(ena.RST[1], "NOT_INCTRL.NOT");
  s.wire(ena.RST[3], "OPTI_FLT.AND");
  s.wire(ena.RST[4], "ONE_SHOT.ONE_SHOT");
  sample(s, q, "PRC_SAMP", "ENA_OPTI.B_ACTION");
  move_limit(s, q, "DRP_MV_LMT", iface + ".OPID_DRP_MV.A_NAME", "PRC_SAMP.OUT_2");
  s.add<Delay>("ENA_OPTI_DELAY", q, {"ENA_OPTI.B_ACTION", 0.1});
  s.add<Delay>("OPTI_OFF", q, {"ACPT_OPTI.AND", 0.1});
  move_limit(s, q, "PRC_MV_LMT", iface + ".OPID_PRC_MV.A_NAME", "PRC_SAMP.OUT_1");
}

}  // namespace process_tuner
