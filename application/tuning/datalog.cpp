// 40 ms part of the data-log triggers: the fast log's file-write request, and
// the trend log's start, stop and file-write requests. The data-log processes
// read the resulting flags by name.
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/logic.h"
#include "blocks/timers.h"

using namespace task_order;
using tuning_build::Place;
using tuning_build::tunable;

namespace {

// File write 3 s after the one-shot rises, ending 1 s after it falls.
void write_delay(Place& p) {
  auto& d = p.add<Delay>("WRITE_DLY");
  p.s.wire(d.TRIGGER, "WRITE_OS.ONE_SHOT");
  p.s.preset(d.DLY_TIME, 3);
  p.s.preset(d.NEG_DTIME, 1);
  p.run(d);
}

// A request: the OR of the given sources and the sheet's own tunable boolean,
// which takes the input position `own` (0-based).
template <int N>
void request(Place& p, const char* name, std::initializer_list<std::string> sources, std::size_t own, bool init) {
  auto& b = p.add<Or<N>>(name);
  std::size_t k = 0;
  for (const std::string& src : sources) {
    if (k == own) ++k;
    p.s.wire(b.IN[k++], src);
  }
  tuning_build::tunable(p.s, b.IN[own], init ? 1 : 0);
  p.run(b);
}

}  // namespace

void declare_DATALOG(AppDecl& app) {
  Place fast{app.sheet("DATALOG_FAST"), RateGroup::R40, {R40_TUNING, R40_DATALOG}};
  write_delay(fast);
  request<3>(fast, "PRINT", {"DLOG_CMDS.OUT_3", "WRITE_DLY.DELAY"}, 2, false);

  Place p{app.sheet("DATALOG_SLOW"), RateGroup::R40, fast.q};
  SheetDecl& s = p.s;
  auto& stop = p.add<And<3>>("AUTO_STOP");
  s.wire(stop.IN[0], "SD_OS.ONE_SHOT");
  s.wire(stop.IN[1], "CONTIN_NOT.NOT");
  tunable(s, stop.IN[2], 1);
  p.run(stop);
  request<4>(p, "EVENT_STP", {"AUTO_STOP.AND", "DLOG_CMDS.OUT_2", "RST_DLOG_ONE_SHOT.ONE_SHOT"}, 2, false);
  request<4>(p, "EVENT_STRT", {"DLOG_CMDS.OUT_1", "STRT_ONE.ONE_SHOT", "AUTO.DELAY"}, 2, false);
  auto& use = p.add<And<2>>("USE_FILE");
  s.wire(use.IN[0], "EVENT_STP.OR");
  tunable(s, use.IN[1], 1);
  p.run(use);
  auto& os = p.add<OneShot>("WRITE_OS");
  s.wire(os.TRIGGER, "USE_FILE.AND");
  s.preset(os.DLY_TIME, 5);
  p.run(os);
  write_delay(p);
  request<3>(p, "PRINT", {"DLOG_CMDS.OUT_3", "WRITE_DLY.DELAY"}, 2, false);
}
