/*
 * Drives an AppBench for sheet tests, adding re-derived writes, refreshed transfers and held pins.
 * pass() and held_passes() both put the held values in place through apply_held() before each
 * pass. AllRgExecutedwMMM outlives a bench, so construction and destruction both clear it.
 */
#include "support/sheet_bench.h"

#include <cstring>

#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/transfers.h"

SheetBench::SheetBench(const std::vector<SheetFn>& sheets, LinkOptions options, Start start)
    : bench_(sheets, options) {
  AllRgExecutedwMMM = 0;
  if (start == Start::now) bench_.start();
}

SheetBench::~SheetBench() { AllRgExecutedwMMM = 0; }

void SheetBench::write(std::string_view name, double v) {
  bench_.set(name, v);
  special_case_tune(bench_.address(name));
}

void SheetBench::all_groups_ran() { AllRgExecutedwMMM = 1; }

void SheetBench::pass(RateGroup g, int n) {
  for (int k = 0; k < n; ++k) {
    for (auto move : {R10_R20_move_vals, R10_R40_move_vals, R10_R80_move_vals, R10_R160_move_vals, R20_R40_move_vals,
                      R20_R80_move_vals, R20_R160_move_vals, R40_R80_move_vals, R40_R160_move_vals, R80_R160_move_vals})
      move();
    // Must follow the moves, which could otherwise overwrite the held transfer copies.
    apply_held(g);
    bench_.run_pass(g);
  }
}

void SheetBench::held_passes(RateGroup g, int n) {
  for (int k = 0; k < n; ++k) {
    apply_held(g);
    // One pass per call: run_passes(g, 3) here would write the held values once for three passes.
    bench_.run_passes(g);
  }
}

void SheetBench::apply_held(RateGroup g) {
  const LoadedApp* app = loaded_app();
  for (const auto& [pin, v] : held_) {
    bench_.set(pin, v);
    const void* cell = bench_.address(pin);
    // Copies the cell's raw 4 bytes, not the double, and only into slots that group g reads.
    for (const TransferSlot& slot : app->slots)
      if (slot.source == cell && slot.reader_group == g) std::memcpy(slot.slot, cell, 4);
  }
}

void SheetBench::power_up_pulse(RateGroup g) {
  bench_.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  bench_.run_passes(g);
  bench_.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
}
