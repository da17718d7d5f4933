// The link step: turns the declared sheets (executive/declare.h) into the
// loaded application.
//
// At load it
//  - numbers the user-block instances `_ub1`... in the byte order of their paths;
//  - resolves every wired input by name, checks its type, and lists every
//    unresolved name at once (or, with allow_stubs, gives it a stub cell that
//    reads 0 and that a test can drive, and reports it);
//  - rejects a second writer of a pin (a block declared twice in one category, or
//    a runtime writer of a pin that already has one) and a source naming a pin
//    that a declared block does not have (no stub for a misspelt pin);
//  - resolves the runtime's pins (executive/runtime_pins.h) like inputs;
//  - lays the application memory out once (executive/app_memory.h) and points
//    every pin handle at its element;
//  - derives the symbol tables (executive/symbol_table.h), the saved-value
//    entries, the per-pin service metadata and the task functions of each rate
//    group.
// A failed link installs nothing: the application loaded before stays as it was.
//
// It also derives
//  - the transfer slots (executive/transfers.h): one per (source pin, reading
//    group) where reader and source are in different rate groups; the reading
//    input is bound to its slot;
//  - the end-of-pass lists of each group (executive/end_of_pass.h): unit delays
//    with their store elements, chart steps with the transitions entering them;
//  - the re-derivation rows of special_case_tune (executive/rederive.h);
//  - the pass order: the PassSteps of each group gathered into task functions
//    keyed by (task-function number, key), a sequence placed after a step
//    following it directly; a key used twice is a link error; gaps in the
//    task-function numbers (1..N) are warnings, or errors with
//    LinkOptions::complete_pass_order; a read of a pin written later in the
//    same task function is a warning unless marked as a previous-pass read.
// Every error and warning quotes the file and line of the declarations involved.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "executive/loaded_app.h"

struct LinkOptions {
  // Give unresolved inputs a stub cell instead of failing (benches of a few sheets).
  bool allow_stubs = false;
  // Gaps in the task-function numbers of a group are errors (the whole
  // application links with this; benches of a few sheets have gaps).
  bool complete_pass_order = false;
  // Give the runtime's pins (executive/runtime_pins.h) whose sheet is not built
  // a stub cell even when inputs may not have one (tests of a few sheets that
  // refuse stubs); the strict start of the whole application refuses them.
  bool allow_runtime_stubs = true;
  // Resolve the runtime's pins at all; a bench of a few sheets that runs no
  // runtime code and lists only its own sheets' stubs leaves them out (and
  // unbound).
  bool runtime_pins = true;
};

struct LinkReport {
  std::vector<std::string> errors;  // every fault found, with the names involved
  std::vector<std::string> warnings;  // pass-order gaps (when not errors), reads before writes
  std::vector<StubCell> stubs;
  bool ok() const { return errors.empty(); }
};

struct CellRef {
  VarType type;
  void* address;
};

// Links the declared application and, when it links, installs it as the loaded
// application (memory, handles, tables).
LinkReport link_application(std::unique_ptr<AppDecl> decl, const LinkOptions& options = {});

// Gives every saved value its declared initial value (a start without a save file).
void init_saved_values();
// Block initialisation. Runs after the saved values are loaded, in this order:
//  1. integer sampled tunables, then 2. real sampled tunables (the output takes
//     the tunable's present value), before any other block value;
//  3. every other block, rate group by rate group (10 ... 160 ms, then blocks of
//     no group) in declaration order.
// For each block: every cell that is not a saved value takes its declared
// initial value (chart steps: 1 for the initial step, else 0), then the block's
// init() runs.
void init_block_values();

// A pin by name: "SHEET.BLOCK.PIN", "BLOCK.PIN" below an instance path, an
// interface pin of an instance, "_ub<N>.BLOCK.PIN", or the source name of a stub.
// Unlike get_dbug_address it also finds unnamed pins and gives a tunable's value.
bool find_cell(std::string_view name, CellRef& out);

// Runs task function `number` of group g (all its steps by position); false if
// the group has no such function.
bool run_task_function(RateGroup g, int number);
// One pass of the group's blocks: every task function in numeric order, then the
// group's end of pass (end_of_pass, executive/end_of_pass.h).
void run_rate_group_pass(RateGroup g);

// Listings of the loaded application, one line each, fields separated by tabs:
//  - every output and input: "SHEET.BLOCK.PIN  type  group  file:line" (the
//    place of its wire or tunable, else of its block; instance pins under the
//    instance path);
//  - the pass order: "_R10_TASK_2  index  SHEET.BLOCK  file:line", each task
//    function's steps in the order they run.
std::string link_listing_pins();
std::string link_listing_pass_order();
