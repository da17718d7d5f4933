// Checks of the linked application against its published listings: the slot
// matrix of the transfer functions, the sources and their slots, the reads that
// bypass a slot, the unit-delay wiring, the store ranges and chart steps of the
// end of pass, and the task functions of each group.
//
// Each check compares the loaded application (executive/link.h) with rows the
// caller gives and adds to a report: what is as listed, what is not built yet
// (missing: a listed sheet, block or pin that the linked application does not
// hold, a count not reached yet), and what is built but not as listed (wrong).
// The finished application must end with nothing missing and nothing wrong;
// while sheets are still being built the missing list says what remains.
//
// Names: a category is a sheet name or a user-block instance `_ub<N>`; a pin
// is "BLOCK.PIN" within the row's category or "CATEGORY.BLOCK.PIN".
#pragma once
#include <string>
#include <vector>

#include "executive/app_types.h"
#include "executive/end_of_pass.h"
#include "executive/transfers.h"

struct ConformanceReport {
  int as_listed = 0;
  std::vector<std::string> missing;
  std::vector<std::string> wrong;
};

// Slot counts of one transfer function, by array.
struct SlotMatrixRow {
  const char* function;  // "_R10_R20_move_vals" ...
  int dn_b, dn_r, dn_i, dn_t, dn_c, up_b, up_r, up_i;
};
void check_slot_matrix(const SlotMatrixRow* rows, int n, ConformanceReport& report);

// A source pin and every slot that carries it: (direction, reading group).
struct SlotSourceRow {
  const char* source;  // "CATEGORY.BLOCK.PIN"
  std::vector<std::pair<SlotDir, RateGroup>> slots;
};
void check_slot_sources(const SlotSourceRow* rows, int n, ConformanceReport& report);

// Slots per source: how many sources have one, two, three, four slots.
std::vector<int> slots_per_source_histogram();

// A pin that the blocks of another group read directly, without a slot.
struct DirectReadRow {
  const char* source;  // "CATEGORY.BLOCK.PIN"
  RateGroup reader_group;
};
void check_direct_reads(const DirectReadRow* rows, int n, ConformanceReport& report);

// One unit delay: its category, block, output pin, group, the pin it samples
// and whether that pin arrives through a transfer slot. Delays of the linked
// application that no row lists are reported as wrong.
struct UnitDelayRow {
  const char* category;
  const char* block;
  const char* pin;  // ZMINUS1, ZMINUS1_B or ZMINUS1_I
  RateGroup group;
  const char* input;
  bool via_slot;
};
void check_unit_delays(const UnitDelayRow* rows, int n, ConformanceReport& report);

// Store elements and chart steps of one group's end of pass.
struct StoreRangeRow {
  RateGroup group;
  StoreRange real, boolean, integer;
  int chart_steps;
};
void check_store_ranges(const StoreRangeRow* rows, int n, ConformanceReport& report);

// One chart step: initial state and, in priority order, the step each leaving
// transition enters (steps of the same category).
struct ChartStepRow {
  const char* category;
  const char* step;
  RateGroup group;
  bool initial;
  std::vector<const char*> enters;
};
void check_chart_steps(const ChartStepRow* rows, int n, ConformanceReport& report);

// Task functions that hold blocks, per group 10 ... 160 ms (1 ... count each).
void check_task_functions(const int (&counts)[NUM_RATE_GROUPS], ConformanceReport& report);
