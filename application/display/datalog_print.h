// The print count and print pulses of a data log: a count of the prints
// (three at first, two to five), a pulse when a print ends (its reset a saved
// switch) and the pulse the display shows while one runs.
#pragma once
#include <string>

#include "blocks/datalog_blocks.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/declare.h"

namespace datalog_print {

// `printing`: the log's printing flag; the counter at `counter_key` of the
// sequence's task function, the pulses from `pulses_key` on.
inline void declare(SheetDecl& s, PassSeq& q, const std::string& printing, int counter_key, int pulses_key) {
  q.position = counter_key;
  auto& counter = s.add<CycleCounter>("COUNTER", q, {0, printing});
  s.tunable(counter.IN_1, 3, 2, 5);
  q.position = pulses_key;
  auto& printed = s.add<OneShot>("PRINTED", q, {printing, 4});
  s.tunable(printed.RST, false);
  auto& prt_os = s.add<OneShot>("PRT_OS", q, {printing});
  s.tunable(prt_os.DLY_TIME, 3, 1, 10);
  s.add<BName>("PRT_DISPLY_FB", q, {"PRT_OS.ONE_SHOT"});
}

}  // namespace datalog_print
