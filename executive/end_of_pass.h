// End of pass: unit delays and chart steps.
//
// Every rate group ends each pass with three phases, strictly one after the
// other, once every block of the pass has run:
//  1. sample: every unit delay of the group copies its input (a pin of the
//     group, a transfer slot or another delay's output) into its store element,
//     as a plain 32-bit copy;
//  2. commit: every chart step of the group becomes
//     SFC_STEP = stay flag OR (TRAN_k of every step whose transition k enters it);
//  3. present: every unit delay copies its store element to its output; a real
//     that is not finite (tested widened to double) presents +0.0.
// So a delay presents, during a whole pass, its input as it stood at the end of
// the group's previous pass, and chart steps change only between passes.
//
// The stores _zblock (reals), _zblockb (booleans) and _zblocki (integers) are
// shared by all groups in disjoint ranges: the link gives the groups 10, 20, 40,
// 80 and 160 ms consecutive ranges in this order, and within a group the delays
// their elements in declaration order (the order in which they are sampled).
// Nothing but the end of pass reads or writes the stores.
//
// Registration (executive/declare.h): a unit-delay type calls
// p.unit_delay(IN, OUT) in its pins(); a chart-step type calls
// p.chart_step(SFC_STEP, STAY, TRAN) and each instance is given its initial state
// and the step each transition enters with SheetDecl::step.
#pragma once
#include <cstdint>
#include <vector>

#include "executive/app_types.h"

struct BlockDecl;

extern float* _zblock;
extern std::int32_t* _zblockb;
extern std::int32_t* _zblocki;
extern std::int32_t NUM_zblock, NUM_zblockb, NUM_zblocki;

struct UnitDelay {
  VarType type;        // Real, Bool or Int
  std::int32_t store;  // element of _zblock, _zblockb or _zblocki
  void* element;       // that element
  const void* input;   // what the delay samples (pin, slot or another delay's output)
  void* output;
  const BlockDecl* block;
};

struct ChartStep {
  std::int32_t* state;  // SFC_STEP
  const std::int32_t* stay;
  std::vector<const std::int32_t*> entering;  // TRAN words of the transitions that enter it
  const BlockDecl* block;
};

// First element and count of a group's range in one store.
struct StoreRange {
  std::int32_t first = 0;
  std::int32_t count = 0;
};

// A unit delay as the end of pass reads it: its store element is the one its
// place in its store's list implies.
struct DelayWire {
  const void* input;
  void* output;
};
// A chart step as the end of pass reads it: its TRAN words are `count` words
// of the group's list from `first` on.
struct ChartCommit {
  std::int32_t* state;
  const std::int32_t* stay;
  std::uint32_t first, count;
};

// What one group's end of pass does.
struct GroupEndOfPass {
  std::vector<UnitDelay> delays;  // in store order
  std::vector<ChartStep> steps;
  StoreRange real, boolean, integer;
  // The same, packed so that the end of pass reads little beside the values:
  // element k of a store's list is element first + k of the store.
  std::vector<DelayWire> real_wires, bool_wires, int_wires;
  std::vector<ChartCommit> commits;             // parallel to steps
  std::vector<const std::int32_t*> tran_words;  // the commits' TRAN words, step after step
};

// Allocates the stores (called by the link step).
void layout_unit_delay_stores(std::int32_t reals, std::int32_t booleans, std::int32_t integers);

// The end of pass of group g of the loaded application: sample, commit, present.
[[gnu::hot]] void end_of_pass(RateGroup g);
