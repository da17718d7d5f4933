// Application bench for tests: links a chosen set of sheets (unresolved inputs
// get stub cells, so neighbours need not exist), starts them from cleared
// memory, sets and reads pins by name and runs the task functions of a rate
// group directly.
//
//   AppBench bench({declare_MPU, declare_ACCEL});
//   bench.start();
//   bench.set("MPU.TURB_SPD.IN", 3000);
//   bench.run_pass(RateGroup::R10);
//   EXPECT_EQ(bench.get("MPU.TURB_SPD.A_NAME"), 3000);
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
  // Every task function of the group, in numeric order.
  void run_pass(RateGroup g);

 private:
  CellRef cell(std::string_view name) const;
  LinkReport report_;
};
