// Bench of the display session, tutorial, demonstration, unit and trend
// sheets: links IFACE_MODE, TUTORIAL, UNIT_DEMO1, UNITS and CUST_TREND with
// stubs for every neighbour and runs them on the manual clock. A service write
// is the value followed by the re-derivation the service protocol runs after
// it (a momentary command's window). The session records come from a table of
// the test in place of the service protocol's.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/service_sessions.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"
#include "executive/rederive.h"

class Disp3Bench : public SheetBench {
 public:
  Disp3Bench() : SheetBench(sheets(), Start::later) {
    sessions_ = {};
    service_session_calls.session = [](int n, ServiceSessionView* out) { *out = sessions_[static_cast<std::size_t>(n)]; };
    bench_.start();
  }
  ~Disp3Bench() { service_session_calls_reset(); }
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
