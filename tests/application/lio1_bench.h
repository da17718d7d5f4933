// Bench of the board contact inputs, the contact multiplexer, the clock and the
// trip time stamps: sheets CNFG_BI, BI_MUX and VANTAT92_IO with stubs for every
// neighbour, on the manual clock in whole 5 ms scheduler ticks. The calendar
// clock runs on a time source the test sets (a fixed reading unless moved).
//
// With board(), each tick also runs the board as the controller does: the
// kernel clock advances 5 ms (the board model's millisecond samples shift in),
// the driver stamps the edges, and the 10 ms I/O gather copies the inputs and
// the latch words into the board input blocks before the pass.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

#include "blocks/board_discrete.h"
#include "board/VantaDiscretes.h"
#include "support/sheet_bench.h"
#include "executive/exec_seams.h"
#include "executive/io_gather.h"
#include "executive/registry.h"
#include "host/board_model.h"
#include "host/platform_services.h"
#include "host/rtc.h"
#include "platform/TimeSupport.h"

inline std::vector<SheetFn> lio1_sheets() { return sheets_named({"BI_MUX", "CNFG_BI", "VANTAT92_IO"}); }

// 2026-03-10 12:00:00 UTC.
inline constexpr std::time_t kLio1Noon = 1773144000;

class Lio1Bench : public SheetBench {
 public:
  Lio1Bench() : SheetBench(lio1_sheets(), Start::later) {
    host::reset_all();
    host::rtc_reset();
    now_ = {kLio1Noon, 123000000};
    host::rtc_set_source([this] { return now_; });
    Global_Time_Zone = 0.0f;
    dst_mode = dst_is_active = 0;
    saved_io_ = exec_board_io;
    bench_.start();
  }
  ~Lio1Bench() {
    exec_board_io = saved_io_;
    board_edge_latches_reset();
    host::rtc_reset();
    Global_Time_Zone = 0.0f;
  }
  Lio1Bench(const Lio1Bench&) = delete;
  Lio1Bench& operator=(const Lio1Bench&) = delete;

  // The board model and driver run with the bench from now on.
  void board() {
    host::board_model_reset();
    VantaDiscretesReset();
    VantaTimeStampEn = 1;
    exec_board_io.ReadBooleanInput = ReadBooleanInput;
    exec_board_io.LoEventLatch = &LoEventLatch;
    exec_board_io.HiEventLatch = &HiEventLatch;
    board_edge_latches = {&LoEventLatch, &HiEventLatch, DinTimeStampLo, DinTimeStampHi};
    board_ = true;
  }

  // The calendar clock's UTC reading.
  void clock(std::time_t sec, long nsec) { now_ = {sec, nsec}; }

  void run_ms(int ms) {
    bench_.run_ms(0);
    for (int t = 0; t < ms; t += 5) tick();
  }
  // Ticks until group g has made n more passes.
  void run_passes(RateGroup g, int n = 1) {
    bench_.run_ms(0);
    const long target = bench_.passes(g) + n;
    while (bench_.passes(g) < target) tick();
  }

 private:
  void tick() {
    if (board_) {
      host::advance_ms(5);
      UpdateVantaDITimeStamp();
      R10_iogather();
    }
    bench_.tick();
  }

  BoardIoSeam saved_io_{};
  bool board_ = false;
  timespec now_{};
};

inline bool operator==(const TimerValue& a, const TimerValue& b) { return a.sec == b.sec && a.usec == b.usec; }
inline std::ostream& operator<<(std::ostream& o, const TimerValue& t) { return o << t.sec << "s+" << t.usec << "us"; }
