/*
 * Copies values between rate groups through slots, so that a reader sees a source change only when
 * its pair's transfer runs. A group's dispatcher calls rate_group_transfers, which finds the
 * flagged pairs in transfer_pairs and calls their functions; these pass a pair number to
 * move_pair, which walks the loaded application's packed ranges and leaves the copying by type to
 * copy_range. The pair numbers, the table and pair_moves share one order.
 */
#include "executive/transfers.h"

#include <cstring>
#include <utility>

#include "executive/app_memory.h"
#include "executive/loaded_app.h"

namespace {

// Copies `count` slots of one type from their sources, each as the pair's
// transfer copies its type.
void copy_range(const SlotRange& r, const PinBase* sources) {
  switch (r.type) {
    case VarType::Real:
    case VarType::Bool:
    case VarType::Int:
    case VarType::Unsigned: {
      auto* to = static_cast<std::uint32_t*>(r.first);
      // The four types move as raw 32-bit words, so a real keeps its exact bit pattern and nothing
      // is converted.
      for (std::uint32_t k = 0; k < r.count; ++k) std::memcpy(to + k, cell_pool + sources[k].offset, 4);
      break;
    }
    case VarType::Timer: {
      auto* to = static_cast<TimerValue*>(r.first);
      for (std::uint32_t k = 0; k < r.count; ++k) {
        const auto* from = reinterpret_cast<const TimerValue*>(cell_pool + sources[k].offset);
        to[k].sec = from->sec;
        to[k].usec = from->usec;
      }
      break;
    }
    case VarType::Text: {
      auto* to = static_cast<Text40*>(r.first);
      for (std::uint32_t k = 0; k < r.count; ++k) {
        const auto* from = reinterpret_cast<const Text40*>(cell_pool + sources[k].offset);
        // A text rarely changes: equal 40 bytes (zero-padded texts) need no copy.
        if (std::memcmp(to[k].c, from->c, TEXT_LEN) == 0) continue;
        // Up to and including the terminator; a text is never longer than 39
        // characters, and the copy never passes the 40 bytes of the slot.
        const std::size_t n = strnlen(from->c, TEXT_LEN - 1) + 1;
        // For "abc" n is 4. Bytes after the terminator keep their old content, so the 40-byte
        // comparison can differ again next time and the copy is simply repeated.
        std::memcpy(to[k].c, from->c, n);
      }
      break;
    }
  }
}

[[gnu::hot]] void move_pair(int pair) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  const PairMoves& m = app->pair_moves[static_cast<std::size_t>(pair)];
  const PinBase* sources = m.sources.data();
  for (const SlotRange& r : m.ranges) {
    copy_range(r, sources);
    // The sources of all ranges form one array: after a range of 3 slots, the next range starts at
    // source 3. The counts must therefore add up to the number of sources.
    sources += r.count;
  }
}

}  // namespace

// Each number is the position of the function's own entry in transfer_pairs; reordering that table
// means changing these too.
void R10_R20_move_vals() { move_pair(0); }
void R10_R40_move_vals() { move_pair(1); }
void R10_R80_move_vals() { move_pair(2); }
void R10_R160_move_vals() { move_pair(3); }
void R20_R40_move_vals() { move_pair(4); }
void R20_R80_move_vals() { move_pair(5); }
void R20_R160_move_vals() { move_pair(6); }
void R40_R80_move_vals() { move_pair(7); }
void R40_R160_move_vals() { move_pair(8); }
void R80_R160_move_vals() { move_pair(9); }

const TransferPair transfer_pairs[NUM_TRANSFER_PAIRS] = {
    {RateGroup::R10, RateGroup::R20, "_R10_R20_move_vals", &sched_move_R10_R20, R10_R20_move_vals},
    {RateGroup::R10, RateGroup::R40, "_R10_R40_move_vals", &sched_move_R10_R40, R10_R40_move_vals},
    {RateGroup::R10, RateGroup::R80, "_R10_R80_move_vals", &sched_move_R10_R80, R10_R80_move_vals},
    {RateGroup::R10, RateGroup::R160, "_R10_R160_move_vals", &sched_move_R10_R160, R10_R160_move_vals},
    {RateGroup::R20, RateGroup::R40, "_R20_R40_move_vals", &sched_move_R20_R40, R20_R40_move_vals},
    {RateGroup::R20, RateGroup::R80, "_R20_R80_move_vals", &sched_move_R20_R80, R20_R80_move_vals},
    {RateGroup::R20, RateGroup::R160, "_R20_R160_move_vals", &sched_move_R20_R160, R20_R160_move_vals},
    {RateGroup::R40, RateGroup::R80, "_R40_R80_move_vals", &sched_move_R40_R80, R40_R80_move_vals},
    {RateGroup::R40, RateGroup::R160, "_R40_R160_move_vals", &sched_move_R40_R160, R40_R160_move_vals},
    {RateGroup::R80, RateGroup::R160, "_R80_R160_move_vals", &sched_move_R80_R160, R80_R160_move_vals},
};

int transfer_pair_index(RateGroup a, RateGroup b) {
  if (a == b || a == RateGroup::None || b == RateGroup::None) return -1;
  // Relies on RateGroup listing faster groups first: R80 with R20 becomes R20 with R80, which is
  // entry 5.
  if (b < a) std::swap(a, b);
  for (int k = 0; k < NUM_TRANSFER_PAIRS; ++k)
    if (transfer_pairs[k].faster == a && transfer_pairs[k].slower == b) return k;
  return -1;
}

const char* slot_array_name(SlotDir dir, VarType type) {
  const bool dn = dir == SlotDir::Dn;
  switch (type) {
    case VarType::Real: return dn ? "dn_r" : "up_r";
    case VarType::Bool: return dn ? "dn_b" : "up_b";
    case VarType::Int:
    // Both integer types share one array, so a slot's name alone does not tell them apart.
    case VarType::Unsigned: return dn ? "dn_i" : "up_i";
    case VarType::Timer: return dn ? "dn_t" : "up_t";
    case VarType::Text: return dn ? "dn_c" : "up_c";
  }
  return "";
}

void rate_group_transfers(RateGroup g) {
  for (const TransferPair& p : transfer_pairs) {
    // Table order serves the slower groups by increasing period: for R20, entries 4, 5 and 6. The
    // flag is cleared after the move returns, even when no application was loaded and nothing was
    // copied.
    if (p.faster != g || *p.flag == 0) continue;
    p.move();
    *p.flag = 0;
  }
}
