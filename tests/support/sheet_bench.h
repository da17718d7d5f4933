// The bench of a sheet's tests: links the chosen sheets alone (every neighbour
// a stub the test drives, support/app_bench.h), starts them from cleared
// memory and runs them on the manual clock in whole 5 ms scheduler ticks, as
// the controller does.
//
//   SheetBench b(sheets_named({"CASC_CTRL", "CASC_SETPT"}));
//   b.set("CNFG_CASC.MIN_SP.A_NAME", 0);      // a stub: read directly
//   b.write("CASC_R_L.SP_STEP.TUNE", 5);      // a service-tool write
//   b.run_passes(RateGroup::R80);
//   EXPECT_EQ(b.get("CASC_SETPT.SETPT.OUT"), 5);
//
// Besides the plain reads and writes it offers what the sheets' tests share:
// the service-tool write (the value, then its re-derivation), the flag that
// all rate groups have run (sampled tunables enforce their limits from then
// on; cleared again at the end of the bench), passes of one group with every
// transfer slot refreshed first, values held in a pin and its transfer
// copies before every pass, and the power-up pulse.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "support/app_bench.h"

class SheetBench {
 public:
  enum class Start { now, later };

  explicit SheetBench(const std::vector<SheetFn>& sheets, LinkOptions options = {.allow_stubs = true},
                      Start start = Start::now);
  explicit SheetBench(const std::vector<SheetFn>& sheets, Start start)
      : SheetBench(sheets, {.allow_stubs = true}, start) {}
  virtual ~SheetBench();
  SheetBench(const SheetBench&) = delete;
  SheetBench& operator=(const SheetBench&) = delete;

  AppBench& bench() { return bench_; }
  const AppBench& bench() const { return bench_; }
  const LinkReport& report() const { return bench_.report(); }

  // Values by name (see AppBench).
  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  bool on(std::string_view name) const { return bench_.get(name) != 0; }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  void set_text(std::string_view name, std::string_view t) { bench_.set_text(name, t); }
  void set_timer(std::string_view name, TimerValue t) { bench_.set_timer(name, t); }
  TimerValue timer(std::string_view name) const { return bench_.get_timer(name); }
  // A service-tool write: the value, then its re-derivation (a momentary
  // command's input restarts its hold timer).
  void write(std::string_view name, double v);

  // Every rate group has run: sampled tunables enforce their limits from now on.
  void all_groups_ran();

  // The manual clock (see AppBench): the first call opens the start gate.
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }
  long passes(RateGroup g) const { return bench_.passes(g); }
  // n passes of group g alone, each with every transfer slot refreshed
  // first, so that a pass reads the latest value of every other group; the
  // values held with hold() are written before each.
  void pass(RateGroup g, int n = 1);

  // `name` keeps `v` from now on: before every pass of pass() and
  // held_passes(), the value is written into the pin and into its transfer
  // copies, so the pass sees it at once and the pin's own group never
  // overrides it for that pass.
  void hold(const std::string& name, double v) { held_[name] = v; }
  void release(const std::string& name) { held_.erase(name); }
  // run_passes() with the held values written before each of group g's passes.
  void held_passes(RateGroup g, int n = 1);

  // The power-up pulse: the reset sheet's one-shot for one pass of group g
  // (80 ms by default).
  void power_up_pulse(RateGroup g = RateGroup::R80);

 protected:
  AppBench bench_;

 private:
  void apply_held(RateGroup g);
  std::map<std::string, double> held_;
};
