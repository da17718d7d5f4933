// The fast data log's file-write request (40 ms): the data-log process reads
// DATALOG_FAST.PRINT.OR by name.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

void declare_DATALOG_FAST(AppDecl& app) {
  SheetDecl& s = app.sheet("DATALOG_FAST");
  PassSeq q{RateGroup::R40, 11, 500};
  // File write 3 s after the one-shot rises, ending 1 s after it falls.
  s.add<Delay>("WRITE_DLY", q, {"WRITE_OS.ONE_SHOT", 3, 1});
  auto& print = s.add<Or<3>>("PRINT", q, {"DLOG_CMDS.OUT_3", "WRITE_DLY.DELAY"});
  s.tunable(print.IN[2], false);
}

}  // namespace

TC_REGISTER_SHEET(DATALOG_FAST, "display", declare_DATALOG_FAST);
