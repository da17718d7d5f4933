// Load-time cost of the link step on an application of 40,000 declared pins
// (400 sheets and 100 user-block instances of 20 blocks with 4 pins each, every
// block wired to the one before it and every sheet to the sheet before it), and
// of a start's clearing and block initialisation on it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/registry.h"

namespace {

struct Gain {
  static constexpr const char* type_name = "GAIN";
  PinR OUT, IN, GAIN;
  PinB FLAG;
  void pins(PinList& p) {
    p.out(OUT, "OUT");
    p.out(FLAG, "FLAG");
    p.in(IN, "IN");
    p.in(GAIN, "GAIN");
  }
  void init() { *FLAG = *GAIN > 0.0f; }
  void pass() { *OUT = *IN * *GAIN; }
};

constexpr int kSheets = 400;
constexpr int kInstances = 100;
constexpr int kBlocks = 20;
constexpr RateGroup kGroups[] = {RateGroup::R10, RateGroup::R20, RateGroup::R40, RateGroup::R80, RateGroup::R160};

void declare_blocks(SheetDecl& s, const std::string& first_source, int sheet_no) {
  char name[16];
  for (int k = 0; k < kBlocks; ++k) {
    std::snprintf(name, sizeof name, "B%02d", k);
    auto& b = s.block<Gain>(name, kGroups[(sheet_no + k) % 5]);
    if (k == 0) {
      s.wire(b.IN, first_source);
    } else {
      std::snprintf(name, sizeof name, "B%02d.OUT", k - 1);
      s.wire(b.IN, name);
    }
    s.tune(b.GAIN, {.init = 1.0, .min = -10, .max = 10, .saved = (k % 4) == 0});
    if (!s.is_instance()) s.run(b, sheet_no + 1, k);
  }
}

std::unique_ptr<AppDecl> declare_app() {
  auto app = std::make_unique<AppDecl>();
  char sheet[16], prev[32];
  for (int n = 0; n < kSheets; ++n) {
    std::snprintf(sheet, sizeof sheet, "S%04d", n);
    std::snprintf(prev, sizeof prev, "S%04d.B19.OUT", (n + kSheets - 1) % kSheets);
    SheetDecl& s = app->sheet(sheet);
    declare_blocks(s, prev, n);
    if (n < kInstances) {
      std::snprintf(prev, sizeof prev, "S%04d.B00.OUT", n);
      declare_blocks(s.instance("UB"), prev, n);
    }
  }
  return app;
}

// Bytes in use: arena chunks plus the large blocks malloc maps on their own.
std::size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void BM_DeclareAndLink(benchmark::State& state) {
  // Heap held by the loaded application (declarations, tables, memory arrays),
  // measured on the first link, when no application was loaded before.
  static double heap = -1;
  for (auto _ : state) {
    const bool first = loaded_app() == nullptr;
    const std::size_t before = heap_in_use();
    LinkReport r = link_application(declare_app());
    if (!r.ok()) state.SkipWithError(r.errors.front().c_str());
    if (first) heap = static_cast<double>(heap_in_use() - before);
    benchmark::DoNotOptimize(_dbug_var);
  }
  state.counters["pins"] = (kSheets + kInstances) * kBlocks * 4;
  state.counters["variables"] = NUM_dbug_var - 2;
  if (heap >= 0) state.counters["heap_MiB"] = heap / (1024.0 * 1024.0);
}
BENCHMARK(BM_DeclareAndLink)->Unit(benchmark::kMillisecond);

void BM_Start(benchmark::State& state) {
  if (!link_application(declare_app()).ok()) state.SkipWithError("link failed");
  for (auto _ : state) {
    init_blk_ram();
    init_saved_values();
    init_block_values();
  }
  state.counters["mr_r"] = NUM_mr_r;
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond);

// The application as the controller links it at every start: every registered
// sheet, stubs for the sheets not built yet and the runtime's pins.
void BM_LinkRegisteredSheets(benchmark::State& state) {
  for (auto _ : state) {
    LinkReport r = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
    if (!r.ok()) state.SkipWithError(r.errors.front().c_str());
    state.counters["stubs"] = static_cast<double>(r.stubs.size());
  }
  state.counters["variables"] = NUM_dbug_var - 2;
}
BENCHMARK(BM_LinkRegisteredSheets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
