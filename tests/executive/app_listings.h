// The application's published listings: transfer slots, direct reads, store
// ranges, task functions, unit-delay wiring, chart steps and the placement of
// some steps in their task functions.
#pragma once
#include <vector>

#include "support/conformance.h"

extern const UnitDelayRow app_unit_delays[];
extern const int num_app_unit_delays;
extern const ChartStepRow app_chart_steps[];
extern const int num_app_chart_steps;
extern const SlotMatrixRow app_slot_matrix[];
extern const int num_app_slot_matrix;
extern const StoreRangeRow app_store_ranges[];
extern const int num_app_store_ranges;
// Task functions holding blocks, by group.
extern const int app_task_functions[NUM_RATE_GROUPS];

// Steps whose task function the listings give, in the order they run there
// ("SHEET.BLOCK"); with `opens`, they are the task function's first steps,
// one after another.
struct PlacementRow {
  const char* task;
  bool opens;
  std::vector<const char*> steps;
};
extern const PlacementRow app_placements[];
extern const int num_app_placements;
// Checks each row against the last linked application's pass order: a step
// that runs nowhere is missing; one in another task function, out of order,
// or not where an opening row puts it is wrong.
void check_placements(const PlacementRow* rows, int n, ConformanceReport& report);

// Runs every check of the listings above on the linked application.
void check_app_listings(ConformanceReport& r);
