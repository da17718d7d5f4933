// The trend log's start, stop and file-write requests (40 ms): the data-log
// process reads EVENT_STRT.OR, EVENT_STP.OR and PRINT.OR by name.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

void declare_DATALOG_SLOW(AppDecl& app) {
  SheetDecl& s = app.sheet("DATALOG_SLOW");
  // _R40_TASK_11, after the fast log's request.
  PassSeq q{RateGroup::R40, 11, 510};
  auto& stop = s.add<And<3>>("AUTO_STOP", q, {"SD_OS.ONE_SHOT", "CONTIN_NOT.NOT"});
  s.tunable(stop.IN[2], true);
  auto& stp = s.add<Or<4>>("EVENT_STP", q, {"AUTO_STOP.AND", "DLOG_CMDS.OUT_2", 0, "RST_DLOG_ONE_SHOT.ONE_SHOT"});
  s.tunable(stp.IN[2], false);
  auto& strt = s.add<Or<4>>("EVENT_STRT", q, {"DLOG_CMDS.OUT_1", "STRT_ONE.ONE_SHOT", 0, "AUTO.DELAY"});
  s.tunable(strt.IN[2], false);
  auto& use = s.add<And<2>>("USE_FILE", q, {"EVENT_STP.OR"});
  s.tunable(use.IN[1], true);
  s.add<OneShot>("WRITE_OS", q, {"USE_FILE.AND", 5});
  // File write 3 s after the one-shot rises, ending 1 s after it falls.
  s.add<Delay>("WRITE_DLY", q, {"WRITE_OS.ONE_SHOT", 3, 1});
  auto& print = s.add<Or<3>>("PRINT", q, {"DLOG_CMDS.OUT_3", "WRITE_DLY.DELAY"});
  s.tunable(print.IN[2], false);
}

}  // namespace

TC_REGISTER_SHEET(DATALOG_SLOW, "display", declare_DATALOG_SLOW);
