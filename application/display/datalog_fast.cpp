// DATALOG_FAST: when the fast data log collects, stops and writes its ring to
// a file, the automatic restart after a print, the print counter that numbers
// the files, and the status pins of the display.
//
// 10 ms (_R10_TASK_27): the collection block DLOG, after the copies its line
// takes from this pass; then the print counter and the print pulses.
// 20 ms (_R20_TASK_11): the counter as the file number.
// 40 ms (_R40_TASK_10, then _R40_TASK_11): restart, stop, start and file
// decisions, after the trend log's stop trigger (DATALOG_SLOW).
// 80 ms (_R80_TASK_20): the momentary commands of the display and the tool.
// 160 ms (_R160_TASK_73): next file index and the stop-print request.
//
// The fast-log process reads PRINT.OR, STOP_PRT.OR and CNTATOI.OUT_1 by name
// and writes DLOG.PRINTING and DLOG.P_ERROR; the collecting step reads
// EVENT_STRT.OR and EVENT_STP.OR and writes DLOG.COLLECTING, BUF_FULL and
// MAX_SEC.
#include <initializer_list>

#include "application/display/datalog_print.h"
#include "blocks/arith.h"
#include "blocks/convert.h"
#include "blocks/datalog_blocks.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(DATALOG_FAST, "display") {
  // 10 ms: the line is written after every piece of this task function that
  // computes one of its values (keys below 700: the lost-speed-control
  // detection, the trip and speed copies, the first-out number, the tuner
  // codes, the ratio-limiter mode, the redundancy delay, the actuator supply
  // and the exhaust feedback).
  PassSeq q10{RateGroup::R10, 27, 700};
  auto& dlog = s.add<FastDlog>("DLOG", q10);
  s.tunable(dlog.B_ENABLE, true);
  s.tunable(dlog.P_DELAY, 10, 10, 30000);
  s.named(dlog.EMAIL_STS);
  for (PinBase* p : std::initializer_list<PinBase*>{&dlog.COLLECTING, &dlog.BUF_FULL, &dlog.MAX_SEC, &dlog.PRINTING,
                                                    &dlog.P_ERROR})
    s.named(*p);
  datalog_print::declare(s, q10, "DLOG.PRINTING", 710, 730);

  // 20 ms: the file number, after the network-B pieces and the auxiliary
  // controller's, before the droop's kW path.
  PassSeq q20{RateGroup::R20, 11, 400};
  s.add<AToInt>("CNTATOI", q20, {"COUNTER.COUNTER"});

  // 40 ms: restart 3.5 s into the 4 s print pulse.
  PassSeq q40{RateGroup::R40, 10, 310};
  s.add<Delay>("PRT_DLY", q40, {"PRINTED.ONE_SHOT", 3.5});
  auto& autorestart = s.add<And<2>>("AUTO", q40, {0, "PRT_DLY.DELAY"});
  s.tunable(autorestart.IN[0], true);
  // Stop (wins in the collecting step), start, and the file after a stop.
  q40.position = 320;
  auto& stp = s.add<Or<3>>("EVENT_STP", q40, {"DATALOG_SLOW.SD_OS.ONE_SHOT", "DLOG_CMDS.OUT_2"});
  s.tunable(stp.IN[2], false);
  auto& slow_trig = s.add<And<2>>("SLOW_AUTOTRIG", q40, {"DATALOG_SLOW.AUTO.DELAY"});
  s.tunable(slow_trig.IN[1], true);
  auto& strt = s.add<Or<5>>("EVENT_STRT", q40, {"DLOG_CMDS.OUT_1", "DATALOG_SLOW.STRT_ONE.ONE_SHOT", 0,
                                                "SLOW_AUTOTRIG.AND", "AUTO.AND"});
  s.tunable(strt.IN[2], false);
  // The file write itself in _R40_TASK_11.
  PassSeq q = {RateGroup::R40, 11, 500};
  datalog_print::file_write(s, q40, q);

  // 80 ms, last in its task function: start, stop, print, stop print; each
  // written 1 holds for 1 s.
  PassSeq q80{RateGroup::R80, 20, 9000};
  auto& cmds = s.add<HmiVal<4, 1>>("DLOG_CMDS", q80);
  const char* items[] = {"QT_DLOG_START", "QT_DLOG_STOP", "QT_DLOG_PRINT", "QT_DLOG_STOP_PRINT"};
  for (int k = 0; k < 4; ++k) s.tunable(cmds.IN[k], false, ServiceInfo{.item = items[k]});

  // 160 ms: index of the next file, and the stop-print request.
  PassSeq q160{RateGroup::R160, 73, 100};
  s.add<IAdd<2>>("NEXT_INDEX", q160, {"CNTATOI.OUT_1", 1});
  s.add<IName>("NEXT_INDEX_DISP", q160, {"NEXT_INDEX.I_ADD"});
  auto& stop_prt = s.add<Or<2>>("STOP_PRT", q160, {0, "DLOG_CMDS.OUT_4"});
  s.tunable(stop_prt.IN[0], false);
}
