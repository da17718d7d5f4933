// Bench of the data-log sheets and the valve drivers' redundancy delay: links
// DATALOG_FAST, DATALOG_SLOW and DRVR_REDUN with stubs for every neighbour and
// runs them on the manual clock. With `ring` the bench also takes the fast
// log's ring as the start-up list does and binds the fast log's collecting
// step into the collection block, so the sheets drive the real fast log.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/appmain.h"
#include "executive/exec_seams.h"
#include "executive/registry.h"
#include "executive/rederive.h"
#include "executive/transfers.h"
#include "platform/ztosmem.h"
#include "storage/datalog_fast.h"

class Disp4Bench : public SheetBench {
 public:
  explicit Disp4Bench(bool ring = false, LinkOptions options = {.allow_stubs = true})
      : SheetBench(sheets(), options, Start::later), ring_(ring) {
    if (ring_) {
      DATALOG_FAST_DLOG_17894_SAptr = ZTOS_GetMem(kFastDataLogBytes);
      std::memset(DATALOG_FAST_DLOG_17894_SAptr, 0, static_cast<std::size_t>(kFastDataLogBytes));
      DATALOG_FAST_DLOG_17894_NumLines = FAST_DLOG_LINES;
      DATALOG_FAST_DLOG_17894_LineLength = FAST_DLOG_COLUMNS;
      DATALOG_FAST_DLOG_17894_TLineOn = 0;
      DATALOG_FAST_DLOG_17894_LineOn = &DATALOG_FAST_DLOG_17894_TLineOn;
      DATALOG_FAST_DLOG_17894_Line = 0;
      exec_datalog.DATALOG_FAST_DLOG_17894_Collect = DATALOG_FAST_DLOG_17894_Collect;
    }
    bench_.start();
    if (ring_) reset_fast_dlog_block();
  }
  ~Disp4Bench() {
    if (!ring_) return;
    exec_seams_reset();
    ZTOS_FreeMem(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
    DATALOG_FAST_DLOG_17894_SAptr = nullptr;
    DATALOG_FAST_DLOG_17894_LineOn = nullptr;
  }
  Disp4Bench(const Disp4Bench&) = delete;
  Disp4Bench& operator=(const Disp4Bench&) = delete;

  static std::vector<SheetFn> sheets() { return sheets_named({"DATALOG_FAST", "DATALOG_SLOW", "DRVR_REDUN"}); }

  void seconds(double s) { bench_.run_ms(static_cast<int>(s * 1000.0 + 0.5) / 5 * 5); }

 private:
  bool ring_;
};
