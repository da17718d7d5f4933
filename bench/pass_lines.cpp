// Data cache lines that one 5 ms tick of the full application touches, each
// tick from cold caches: every registered sheet linked, the manual clock, two
// frames run first, then the ticks of one 160 ms frame one at a time, each
// after an eviction (a walk over a buffer twice the simulated last-level
// cache). Run under the cache simulator, which counts the lines:
//
//   bench/pass_lines.sh build/default/bench/bench_pass_lines
//
// runs this program under callgrind with a 32 MB last-level cache
// (--zero-before=pass_lines_tick_begin, --dump-before=pass_lines_tick_end, one
// dump per tick): with so large a cache and nothing cached at the tick's start,
// a tick's last-level data misses (DLmr + DLmw) are the distinct 64-byte data
// lines it touched, the kernel's and the host's included. With
// PASS_LINES_WARM set the ticks follow one another without the eviction (the
// script then simulates a core's own 512 KB cache: what each tick of the
// manual clock fetches from the shared cache).
//
// Run alone, it prints the groups each tick ran, the tick's time from cold
// caches on the host's clock (us=, the kernel's hand-overs included; the
// median of the ticks that run the 10 ms group alone, over PASS_LINES_FRAMES
// frames, default 1), and the layout's own count of
// the lines each group's pass reaches through its tables: the step arrays, the
// block objects' pin handles, the cells and slots the handles point at, the
// end-of-pass tables and stores, and apart from these the transfers the group
// runs at the start of a slower group's frame (moves, slots and sources). What
// block code touches beyond its handles is not seen there.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "bench/bench_app.h"
#include "executive/dispatch_plan.h"

extern "C" {
// The markers the simulator's run is cut at; kept out of line and distinct.
[[gnu::noinline]] void pass_lines_tick_begin() { asm volatile("" ::: "memory"); }
[[gnu::noinline]] void pass_lines_tick_end() { asm volatile("" ::: "memory"); }
}

namespace {

constexpr int kTicksPerFrame = 32;
constexpr std::size_t kEvictBytes = std::size_t{64} << 20;  // twice the simulated 32 MB cache

std::vector<unsigned char>& evict_buffer() {
  static std::vector<unsigned char> buffer(kEvictBytes, 1);
  return buffer;
}

// Reads one byte of every line of the buffer: every line cached before is gone.
[[gnu::noinline]] unsigned evict() {
  const std::vector<unsigned char>& b = evict_buffer();
  unsigned sum = 0;
  for (std::size_t k = 0; k < b.size(); k += 64) sum += b[k];
  asm volatile("" : "+r"(sum));
  return sum;
}

using Lines = std::set<std::uintptr_t>;

void add(Lines& lines, const void* address, std::size_t bytes) {
  if (address == nullptr || bytes == 0) return;
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  for (std::uintptr_t l = a / 64; l <= (a + bytes - 1) / 64; ++l) lines.insert(l);
}

std::size_t cell_bytes(VarType t) {
  switch (t) {
    case VarType::Timer: return sizeof(TimerValue);
    case VarType::Text: return sizeof(Text40);
    default: return 4;
  }
}

struct Footprint {
  Lines steps, handles, cells, end_of_pass, transfers;
};

// The block `object` runs: its handles and what they point at, then the blocks
// it runs as a group block.
void add_block(Footprint& f, const std::unordered_map<const void*, const BlockDecl*>& blocks, const void* object) {
  auto it = blocks.find(object);
  if (it == blocks.end()) return;
  const BlockDecl& b = *it->second;
  add(f.handles, object, 8);
  for (const PinDecl& p : b.pins) {
    add(f.handles, p.handle, sizeof(PinBase));
    add(f.cells, p.handle->address(), cell_bytes(p.type));
  }
  if (b.members) {
    add(f.handles, b.members->members.data(), b.members->members.size() * sizeof(b.members->members[0]));
    for (const auto& m : b.members->members) add_block(f, blocks, m.second);
  }
}

Footprint footprint(const LoadedApp& app, int g, const std::unordered_map<const void*, const BlockDecl*>& blocks) {
  Footprint f;
  // The dispatcher's own plan lies elsewhere but is made alike: the same
  // number of lines but for where its table starts.
  const PassPlan plan = build_pass_plan(app.tasks[static_cast<std::size_t>(g)]);
  add(f.steps, plan.words.data(), plan.words.size() * sizeof(PassWord));
  for (const TaskFunction& t : app.tasks[static_cast<std::size_t>(g)])
    for (const StepCall& c : t.calls) add_block(f, blocks, c.object);
  const GroupEndOfPass& e = app.end_of_pass[static_cast<std::size_t>(g)];
  for (const auto* wires : {&e.real_wires, &e.bool_wires, &e.int_wires})
    add(f.end_of_pass, wires->data(), wires->size() * sizeof(DelayWire));
  add(f.end_of_pass, e.commits.data(), e.commits.size() * sizeof(ChartCommit));
  add(f.end_of_pass, e.tran_words.data(), e.tran_words.size() * sizeof(e.tran_words[0]));
  for (const UnitDelay& d : e.delays) {
    add(f.end_of_pass, d.element, 4);
    add(f.cells, d.input, 4);
    add(f.cells, d.output, 4);
  }
  for (const ChartStep& s : e.steps) {
    add(f.cells, s.state, 4);
    add(f.cells, s.stay, 4);
    for (const std::int32_t* t : s.entering) add(f.cells, t, 4);
  }
  for (int p = 0; p < NUM_TRANSFER_PAIRS; ++p) {
    if (static_cast<int>(transfer_pairs[p].faster) != g) continue;
    const PairMoves& moves = app.pair_moves[static_cast<std::size_t>(p)];
    add(f.transfers, moves.ranges.data(), moves.ranges.size() * sizeof(SlotRange));
    add(f.transfers, moves.sources.data(), moves.sources.size() * sizeof(PinBase));
    std::size_t k = 0;
    for (const SlotRange& r : moves.ranges) {
      add(f.transfers, r.first, r.count * cell_bytes(r.type));
      for (std::uint32_t i = 0; i < r.count; ++i) add(f.transfers, moves.sources[k++].address(), cell_bytes(r.type));
    }
  }
  return f;
}

void print_footprints() {
  const LoadedApp* app = loaded_app();
  std::unordered_map<const void*, const BlockDecl*> blocks;
  for (const auto& c : app->decl->categories())
    for (const auto& b : c->blocks()) blocks[b->object.get()] = b.get();
  std::printf("group  steps  lines:  plan  handles  cells  end of pass  transfers  total\n");
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    const Footprint f = footprint(*app, g, blocks);
    std::size_t steps = 0;
    for (const TaskFunction& t : app->tasks[static_cast<std::size_t>(g)]) steps += t.calls.size();
    std::printf("%-5s  %5zu  %12zu  %7zu  %5zu  %11zu  %9zu  %5zu\n", rate_group_text(static_cast<RateGroup>(g)),
                steps, f.steps.size(), f.handles.size(), f.cells.size(), f.end_of_pass.size(), f.transfers.size(),
                f.steps.size() + f.handles.size() + f.cells.size() + f.end_of_pass.size() + f.transfers.size());
  }
}

}  // namespace

int main() {
  if (!bench_app::start(bench_app::Sheets::all, host::ClockMode::manual)) {
    std::fprintf(stderr, "link failed\n");
    return 1;
  }
  evict_buffer();
  host::advance_ticks(2 * kTicksPerFrame);  // first passes, then steady frames
  // More frames (PASS_LINES_FRAMES) only for the times: the simulator's run
  // reads one frame.
  const int frames = static_cast<int>(bench_app::seconds_from_env("PASS_LINES_FRAMES", 1));
  // PASS_LINES_WARM: the ticks follow one another with nothing evicted.
  const bool warm = std::getenv("PASS_LINES_WARM") != nullptr;
  std::vector<double> r10_only_us;
  std::printf("tick  groups run\n");
  for (int t = 0; t < frames * kTicksPerFrame; ++t) {
    std::uint32_t before[kRateGroups];
    for (int g = 0; g < kRateGroups; ++g) before[g] = *rate_group_rows[g].pass_count;
    if (!warm) evict();
    const std::int64_t t0 = bench_app::monotonic_ns();
    pass_lines_tick_begin();
    host::advance_ticks(1);
    pass_lines_tick_end();
    const std::int64_t t1 = bench_app::monotonic_ns();
    std::printf("%4d ", t + 1);
    unsigned ran = 0;
    for (int g = 0; g < kRateGroups; ++g)
      if (*rate_group_rows[g].pass_count != before[g]) {
        std::printf(" %s", rate_group_rows[g].name);
        ran |= 1u << g;
      }
    const double us = static_cast<double>(t1 - t0) / 1e3;
    std::printf("  us=%.0f\n", us);
    if (ran == 1u) r10_only_us.push_back(us);
  }
  if (!r10_only_us.empty()) {
    std::sort(r10_only_us.begin(), r10_only_us.end());
    std::printf("ticks running the 10 ms group alone, from %s caches: median %.0f us, fastest %.0f us (%zu ticks)\n",
                warm ? "warm" : "cold", r10_only_us[r10_only_us.size() / 2], r10_only_us.front(), r10_only_us.size());
  }
  const bool overrun = SlipSent != 0;
  print_footprints();
  bench_app::stop();
  if (overrun) std::fprintf(stderr, "overrun\n");
  return overrun ? 1 : 0;
}
