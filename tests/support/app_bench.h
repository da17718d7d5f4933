// Application bench for tests: links a chosen set of sheets (unresolved inputs
// get stub cells, so neighbours need not exist), starts them from cleared
// memory, sets and reads pins by name and runs the rate groups on the manual
// clock the way the scheduler does (or, for executive tests, one group's task
// functions directly).
//
//   AppBench bench({declare_MPU, declare_ACCEL});
//   bench.start();
//   bench.set("VANTAT92_IO.TSS_01.TSS_VANTA", 3000);   // a stub: read directly
//   bench.run_ms(2100);
//   EXPECT_EQ(bench.get("MPU.TURB_SPD.A_NAME"), 3000);
//
// Stubs belong to no rate group, so every group reads them directly; pins of
// the linked sheets reach other groups through the transfer slots.
//
// Names are those of find_cell (executive/link.h): pins of the sheets, of their
// user-block instances, and stubs by their source name.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "executive/link.h"

class AppBench {
 public:
  // Links the sheets; throws std::runtime_error listing every link error.
  AppBench(std::initializer_list<SheetFn> sheets, LinkOptions options = {.allow_stubs = true});
  AppBench(const std::vector<SheetFn>& sheets, LinkOptions options = {.allow_stubs = true});

  const LinkReport& report() const { return report_; }

  // As a start does it: clear the memory, give the saved values their initial
  // values (no save file), then the block initialisation.
  void start();

  // Values by name; a boolean reads 0/1, integers and reals as double.
  // Unknown names and texts/timers through these throw std::out_of_range.
  void set(std::string_view name, double value);
  double get(std::string_view name) const;
  void set_text(std::string_view name, std::string_view text);
  std::string get_text(std::string_view name) const;
  void set_timer(std::string_view name, TimerValue value);
  TimerValue get_timer(std::string_view name) const;
  void* address(std::string_view name) const;

  // Task function `number` of group g; false when the group has none of that number.
  bool run_task_function(RateGroup g, int number);
  // Every task function of the group, in numeric order, then its end of pass.
  void run_pass(RateGroup g);

  // Frame stepping without the master clock, in the order the scheduler and the
  // dispatchers run the groups:
  //  - open_gate(): the start gate opens and every group runs its first pass,
  //    fastest first, without a release (its transfer step finds no flag set);
  //  - tick(): one 5 ms scheduler pass. For the groups 10 ... 160 ms in this
  //    order the frame count falls by 1; at 0 the group's frame starts: the
  //    transfer flags of every faster group towards it are set, the count is
  //    reloaded with the period (2, 4, 8, 16, 32 ticks) and the group is
  //    released. Then the released groups run, fastest first, each a
  //    dispatcher pass: transfer step (rate_group_transfers), task functions,
  //    end of pass. Answers the released groups, bit k for group k.
  // start() resets the frame counts to their first values (4, 6, 10, 18, 34), so
  // the frames fall on ticks 4, 6, 8, ... (10 ms) ... 34, 66, ... (160 ms).
  void open_gate();
  unsigned tick();
  int ticks() const { return ticks_; }

  // Running on the manual clock, as the controller does: the first call after
  // start() opens the gate (time 0, every group's first pass), then
  //  - run_ms(ms): one tick per 5 ms (ms must be a multiple of 5, else
  //    std::invalid_argument); run_ms(0) only opens the gate;
  //  - run_passes(g, n): ticks until group g has made n more passes; the last
  //    tick ends with g's pass (the faster groups of that tick ran before it).
  // Values of another group reach a group only through the transfers at its
  // frame starts.
  void run_ms(int ms);
  void run_passes(RateGroup g, int n = 1);
  // Passes of group g since start(), the gate's first pass included.
  long passes(RateGroup g) const { return passes_[static_cast<int>(g)]; }

 private:
  CellRef cell(std::string_view name) const;
  void dispatcher_pass(RateGroup g);
  void ensure_gate_open();
  LinkReport report_;
  int frame_count_[NUM_RATE_GROUPS] = {4, 6, 10, 18, 34};
  int ticks_ = 0;
  bool gate_open_ = false;
  long passes_[NUM_RATE_GROUPS] = {};
};
