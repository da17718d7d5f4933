// The print count and print pulses of a data log: a count of the prints
// (three at first, two to five), a pulse when a print ends (its reset a saved
// switch) and the pulse the display shows while one runs; and its file write.
#pragma once
#include <string>

#include "blocks/datalog_blocks.h"
#include "blocks/logic.h"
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

// The file write after a stop event (EVENT_STP): USE_FILE (the event, with a
// saved enable) and its 5 s pulse WRITE_OS at `q_pulse`; then, at `q_write`,
// the write 3 s after the pulse rises and ending 1 s after it falls
// (WRITE_DLY) and PRINT (the print command, the write, or a saved switch).
// The blocks stand at `loc`, the calling sheet file.
inline void file_write(SheetDecl& s, PassSeq& q_pulse, PassSeq& q_write, SrcLoc loc = SrcLoc::current()) {
  auto& use = s.add<And<2>>("USE_FILE", q_pulse, {"EVENT_STP.OR"}, loc);
  s.tunable(use.IN[1], true, {}, loc);
  s.add<OneShot>("WRITE_OS", q_pulse, {"USE_FILE.AND", 5}, loc);
  s.add<Delay>("WRITE_DLY", q_write, {"WRITE_OS.ONE_SHOT", 3, 1}, loc);
  auto& print = s.add<Or<3>>("PRINT", q_write, {"DLOG_CMDS.OUT_3", "WRITE_DLY.DELAY"}, loc);
  s.tunable(print.IN[2], false, {}, loc);
}

}  // namespace datalog_print
