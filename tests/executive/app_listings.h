// The application's published listings: transfer slots, direct reads, store
// ranges, task functions, unit-delay wiring and chart steps.
#pragma once
#include "executive/conformance.h"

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

// Runs every check of the listings above on the linked application.
void check_app_listings(ConformanceReport& r);
