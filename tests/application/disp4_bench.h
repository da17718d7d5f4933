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

#include "executive/app_bench.h"
#include "executive/appmain.h"
#include "executive/exec_seams.h"
#include "executive/registry.h"
#include "executive/rederive.h"
#include "executive/transfers.h"
#include "platform/ztosmem.h"
#include "storage/datalog_fast.h"

class Disp4Bench {
 public:
  explicit Disp4Bench(bool ring = false, LinkOptions options = {.allow_stubs = true})
      : bench_(sheets(), options), ring_(ring) {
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

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  AppBench& bench() { return bench_; }
  // A service-tool write: the value, then its re-derivation (a momentary
  // command's input restarts its hold timer).
  void write(std::string_view name, double v) {
    bench_.set(name, v);
    special_case_tune(bench_.address(name));
  }
  // Passes of group g on the manual clock (faster groups run as they fall due).
  void passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }
  void seconds(double s) { bench_.run_ms(static_cast<int>(s * 1000.0 + 0.5) / 5 * 5); }

  // One pass of group g alone, every transfer slot refreshed before it.
  void alone(RateGroup g, int n = 1) {
    for (int k = 0; k < n; ++k) {
      for (auto move : {R10_R20_move_vals, R10_R40_move_vals, R10_R80_move_vals, R10_R160_move_vals,
                        R20_R40_move_vals, R20_R80_move_vals, R20_R160_move_vals, R40_R80_move_vals,
                        R40_R160_move_vals, R80_R160_move_vals})
        move();
      bench_.run_pass(g);
    }
  }

 private:
  AppBench bench_;
  bool ring_;
};
