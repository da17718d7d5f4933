// The fixtures the tests of the display sheets share.
#pragma once
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/service_sessions.h"
#include "executive/appmain.h"
#include "platform/app_running.h"
#include "support/recording_port.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "executive/transfers.h"
#include "platform/ztosmem.h"
#include "storage/datalog_fast.h"
#include "support/sheet_bench.h"

// Bench of the control-message and page-selection sheets: links CONT_MESS,
// CONT_MESS_XT and CNTRL_DISP with stubs for every neighbour and runs them on
// the manual clock in whole scheduler ticks. Stubs are read directly by every
// group; the sheets' own pins cross rate groups through their transfer slots.
class Disp1Bench : public SheetBench {
 public:
  Disp1Bench() : SheetBench(sheets()) {}

  static std::vector<SheetFn> sheets() { return sheets_named({"CONT_MESS", "CONT_MESS_XT", "CNTRL_DISP"}); }

  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    return std::string(static_cast<const char*>(bench_.address(name)), TEXT_LEN);
  }
  // One 160 ms frame: every faster value set before it is taken at its start.
  void frame() { bench_.run_passes(RateGroup::R160); }
};

// Bench of the general and start messages, the message-code conversion and
// the site identification: GENERAL_MESS, MESSAGE_START, MESS_CONVERT, SYS_ID
// and MASTER (whose time-out chain sits between SYS_ID's pieces) linked with
// stubs for every other neighbour, run on the manual clock in whole 5 ms
// ticks. Stubs are read directly by every group; the sheets' own pins cross
// rate groups through their transfer slots.
class Disp2Bench : public SheetBench {
 public:
  Disp2Bench() : SheetBench(sheets()) {}

  static std::vector<SheetFn> sheets() {
    return sheets_named({"GENERAL_MESS", "MESSAGE_START", "MESS_CONVERT", "SYS_ID", "MASTER"});
  }

  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    return std::string(static_cast<const char*>(bench_.address(name)), TEXT_LEN);
  }
  // One 160 ms frame: every faster value set before it is taken at its start.
  void frame(int n = 1) { bench_.run_passes(RateGroup::R160, n); }
};

// Bench of the display session, tutorial, demonstration, unit and trend
// sheets: links IFACE_MODE, TUTORIAL, UNIT_DEMO1, UNITS and CUST_TREND with
// stubs for every neighbour and runs them on the manual clock. A service write
// is the value followed by the re-derivation the service protocol runs after
// it (a momentary command's window). The session records come from a table of
// the test in place of the service protocol's.
class Disp3Bench : public SheetBench {
 public:
  Disp3Bench() : SheetBench(sheets(), Start::later) {
    sessions_ = {};
    block_port.sessions.session = [](int n, ServiceSessionView* out) { *out = sessions_[static_cast<std::size_t>(n)]; };
    bench_.start();
  }
  ~Disp3Bench() { block_port_reset(); }
  Disp3Bench(const Disp3Bench&) = delete;
  Disp3Bench& operator=(const Disp3Bench&) = delete;

  static std::vector<SheetFn> sheets() {
    return sheets_named({"IFACE_MODE", "TUTORIAL", "UNIT_DEMO1", "UNITS", "CUST_TREND"});
  }

  // A write of the service tool or the display: the value, then its re-derivation.
  void frame() { bench_.run_passes(RateGroup::R160); }

  // Session record n (1 ... 8) as the service protocol would hold it.
  static void session(int n, std::uint32_t peer, int token, int level, int error = 0) {
    sessions_[static_cast<std::size_t>(n - 1)] = {1, peer, static_cast<std::uint8_t>(token),
                                                  static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(error)};
  }
  static void free_session(int n) { sessions_[static_cast<std::size_t>(n - 1)] = {}; }

 private:
  static inline std::array<ServiceSessionView, kServiceSessions> sessions_{};
};

// Bench of the data-log sheets and the valve drivers' redundancy delay: links
// DATALOG_FAST, DATALOG_SLOW and DRVR_REDUN with stubs for every neighbour and
// runs them on the manual clock. With `ring` the bench also takes the fast
// log's ring as the start-up list does and binds the fast log's collecting
// step into the collection block, so the sheets drive the real fast log.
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
      exec_port.storage.DATALOG_FAST_DLOG_17894_Collect = DATALOG_FAST_DLOG_17894_Collect;
    }
    bench_.start();
    if (ring_) reset_fast_dlog_block();
  }
  ~Disp4Bench() {
    if (!ring_) return;
    record_exec_port();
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
