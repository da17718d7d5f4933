/*
 * Links a set of sheets into an application and steps its rate groups tick by tick, while a test
 * reads and writes pins by name. start() sets the counters and initial values that a run begins
 * from. run_ms() and run_passes() open the gate if it is still closed and then call tick(), which
 * finds the groups that are due and hands them to dispatcher_pass(). Pin access goes through
 * cell(), and an unknown name or a pin of the wrong type throws std::out_of_range.
 */
#include "support/app_bench.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "executive/app_memory.h"
#include "executive/transfers.h"

AppBench::AppBench(std::initializer_list<SheetFn> sheets, LinkOptions options)
    : AppBench(std::vector<SheetFn>(sheets), options) {}

AppBench::AppBench(const std::vector<SheetFn>& sheets, LinkOptions options) {
  auto decl = std::make_unique<AppDecl>();
  for (SheetFn fn : sheets) fn(*decl);
  report_ = link_application(std::move(decl), options);
  // Throwing here means that no bench exists for a failed link; the message carries every link
  // error, one to a line.
  if (!report_.ok()) {
    std::string text = "link failed:";
    for (const std::string& e : report_.errors) text += "\n  " + e;
    throw std::runtime_error(text);
  }
}

void AppBench::start() {
  // Ticks until each group's first release, two more than its period in tick(): the fastest runs
  // at ticks 4, 6, 8 and the next at 6, 10, 14.
  static constexpr int kFirstFrameCount[NUM_RATE_GROUPS] = {4, 6, 10, 18, 34};
  std::copy(std::begin(kFirstFrameCount), std::end(kFirstFrameCount), frame_count_);
  ticks_ = 0;
  gate_open_ = false;
  std::fill(std::begin(passes_), std::end(passes_), 0L);
  init_blk_ram();
  init_saved_values();
  init_block_values();
}

CellRef AppBench::cell(std::string_view name) const {
  CellRef c{};
  if (!find_cell(name, c) || c.address == nullptr) throw std::out_of_range("no pin " + std::string(name));
  return c;
}

void* AppBench::address(std::string_view name) const { return cell(name).address; }

// Converts to the pin's own type. Integers are clamped first, because casting a double outside the
// target's range is undefined, and then lose their fraction: 2.9 becomes 2, and -1 on an unsigned
// pin becomes 0.
void AppBench::set(std::string_view name, double value) {
  const CellRef c = cell(name);
  switch (c.type) {
    case VarType::Real: *static_cast<float*>(c.address) = static_cast<float>(value); return;
    case VarType::Bool: *static_cast<std::int32_t*>(c.address) = value != 0.0 ? 1 : 0; return;
    case VarType::Int:
      *static_cast<std::int32_t*>(c.address) = static_cast<std::int32_t>(
          std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                     double(std::numeric_limits<std::int32_t>::max())));
      return;
    case VarType::Unsigned:
      *static_cast<std::uint32_t*>(c.address) =
          static_cast<std::uint32_t>(std::clamp(value, 0.0, double(std::numeric_limits<std::uint32_t>::max())));
      return;
    default: throw std::out_of_range("pin " + std::string(name) + " is not a number");
  }
}

double AppBench::get(std::string_view name) const {
  const CellRef c = cell(name);
  switch (c.type) {
    case VarType::Real: return *static_cast<const float*>(c.address);
    case VarType::Bool:
    case VarType::Int: return *static_cast<const std::int32_t*>(c.address);
    case VarType::Unsigned: return *static_cast<const std::uint32_t*>(c.address);
    default: throw std::out_of_range("pin " + std::string(name) + " is not a number");
  }
}

void AppBench::set_text(std::string_view name, std::string_view text) {
  const CellRef c = cell(name);
  if (c.type != VarType::Text) throw std::out_of_range("pin " + std::string(name) + " is not a text");
  Text40& t = *static_cast<Text40*>(c.address);
  // Clearing first removes the rest of a longer old text, and copying at most TEXT_LEN - 1 bytes
  // keeps a terminating zero.
  std::memset(t.c, 0, sizeof t.c);
  std::memcpy(t.c, text.data(), std::min<std::size_t>(text.size(), TEXT_LEN - 1));
}

std::string AppBench::get_text(std::string_view name) const {
  const CellRef c = cell(name);
  if (c.type != VarType::Text) throw std::out_of_range("pin " + std::string(name) + " is not a text");
  const Text40& t = *static_cast<const Text40*>(c.address);
  return std::string(t.c, strnlen(t.c, sizeof t.c));
}

void AppBench::set_timer(std::string_view name, TimerValue value) {
  const CellRef c = cell(name);
  if (c.type != VarType::Timer) throw std::out_of_range("pin " + std::string(name) + " is not a timer");
  *static_cast<TimerValue*>(c.address) = value;
}

TimerValue AppBench::get_timer(std::string_view name) const {
  const CellRef c = cell(name);
  if (c.type != VarType::Timer) throw std::out_of_range("pin " + std::string(name) + " is not a timer");
  return *static_cast<const TimerValue*>(c.address);
}

// Without the leading :: the name would find this member again and recurse.
bool AppBench::run_task_function(RateGroup g, int number) { return ::run_task_function(g, number); }

// Runs the pass alone: no transfers, and nothing added to the count that run_passes() watches.
void AppBench::run_pass(RateGroup g) { run_rate_group_pass(g); }

void AppBench::dispatcher_pass(RateGroup g) {
  rate_group_transfers(g);
  run_rate_group_pass(g);
  ++passes_[static_cast<int>(g)];
}

// Gives each group one counted pass, in index order, without advancing the tick count.
void AppBench::open_gate() {
  gate_open_ = true;
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) dispatcher_pass(static_cast<RateGroup>(g));
}

void AppBench::ensure_gate_open() {
  if (!gate_open_) open_gate();
}

void AppBench::run_ms(int ms) {
  // Zero is accepted and only opens the gate; 20 ms is 4 ticks.
  if (ms < 0 || ms % 5 != 0) throw std::invalid_argument("run_ms: not a whole number of 5 ms ticks");
  ensure_gate_open();
  for (int k = 0; k < ms / 5; ++k) tick();
}

void AppBench::run_passes(RateGroup g, int n) {
  const int i = static_cast<int>(g);
  if (i < 0 || i >= NUM_RATE_GROUPS) throw std::invalid_argument("run_passes: not a rate group");
  // Taken before the gate opens, so the opening pass counts: right after start(), n = 1 is met
  // without a tick. The other groups advance as well while this one is driven to its target.
  const long target = passes_[i] + n;
  ensure_gate_open();
  while (passes_[i] < target) tick();
}

// Returns the released groups as bits. At tick 10 after start() the three fastest are due
// together, giving 1 + 2 + 4 = 7.
unsigned AppBench::tick() {
  static constexpr int kPeriodTicks[NUM_RATE_GROUPS] = {2, 4, 8, 16, 32};
  ++ticks_;
  unsigned released = 0;
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    if (--frame_count_[g] > 0) continue;
    // Flags are raised for all due groups before the loop below runs any of them, so a faster
    // group, dispatched first, already finds the flag of a slower one released in the same tick.
    for (const TransferPair& p : transfer_pairs)
      if (p.slower == static_cast<RateGroup>(g)) *p.flag = 1;
    frame_count_[g] = kPeriodTicks[g];
    released |= 1u << g;
  }
  for (int g = 0; g < NUM_RATE_GROUPS; ++g)
    if (released & (1u << g)) dispatcher_pass(static_cast<RateGroup>(g));
  return released;
}
