// Value transfers between rate groups.
//
// Where a block reads a pin of a block of another rate group, its input reads a
// transfer slot instead: a copy of the source pin refreshed only at the start of
// a frame of the slower of the two groups. dn_ slots carry values from a faster
// group to a slower one, up_ slots from a slower group to a faster one. The link
// step (executive/link.h) derives the slots from the wiring:
//  - one slot per (source pin, reading group), shared by every reader of that
//    source in that group; a source read by several other groups has one slot
//    per reading group;
//  - a slot has the type of its source's array (an unsigned pin uses the
//    integer slots); no value is converted;
//  - pins of blocks without a rate group are read directly by every group, and
//    so are the reads declared with SheetDecl::wire_direct;
//  - within each array the slots of one pair lie together, the pairs in the
//    order of transfer_pairs, a pair's slots in the order the reading group's
//    pass first reads them (any that no pass reads after those); the pair's
//    transfer function copies them in that order;
//  - the sources' cells lie together too, apart from their groups' other
//    cells, pair by pair in that same order.
//
// Each pair of groups has one transfer function (R10_R20_move_vals, registered
// as "_R10_R20_move_vals", and its nine siblings) that copies every slot of the
// pair in both directions: booleans, integers and reals as one 32-bit word,
// timers as the seconds then the microseconds word, texts up to and including
// their terminator (the rest of the slot keeps its bytes). The copies test
// nothing. The faster group's dispatcher calls the function when the scheduler
// has set the pair's flag (sched_move_R10_R20 ...), see rate_group_transfers.
#pragma once
#include <cstdint>
#include <vector>

#include "executive/app_types.h"
#include "executive/pin.h"

struct BlockDecl;
struct PinDecl;

enum class SlotDir : std::uint8_t { Dn, Up };

struct TransferSlot {
  SlotDir dir;
  VarType type;        // the source's type (Unsigned lives in the integer slots)
  std::int32_t index;  // element of its array
  int pair;            // index into transfer_pairs
  RateGroup source_group;
  RateGroup reader_group;
  const BlockDecl* writer;  // the source pin's block and pin
  const PinDecl* source_pin;
  const void* source;  // set once the memory is laid out
  void* slot;
};

// What a pair's move does, packed so that the move reads little beside the
// values: the pair's slots of one array lie together, so the move is a few
// ranges of consecutive slots, each slot copied from its own source, and the
// sources one array of cell handles (4 bytes each, as a block's pins), range
// after range.
struct SlotRange {
  VarType type;         // the slots' type (an unsigned source counts as an integer)
  std::uint32_t count;  // slots in the range
  void* first;          // the range's first slot
};
struct PairMoves {
  std::vector<SlotRange> ranges;     // in the order of the pair's first slot of each array
  std::vector<PinBase> sources;      // one a slot, in the ranges' order
};

inline constexpr int NUM_TRANSFER_PAIRS = 10;

struct TransferPair {
  RateGroup faster;
  RateGroup slower;
  const char* name;     // registered name of the transfer function
  std::int32_t* flag;   // the scheduler's request
  void (*move)();       // the transfer function
};
// The ten pairs, in the order 10-20, 10-40, 10-80, 10-160, 20-40, 20-80,
// 20-160, 40-80, 40-160, 80-160 (for each faster group, slower groups by
// increasing period).
extern const TransferPair transfer_pairs[NUM_TRANSFER_PAIRS];

// Index into transfer_pairs of the pair of two different rate groups (in either
// order); -1 when either is None or both are the same.
int transfer_pair_index(RateGroup a, RateGroup b);

// "dn_b", "up_r" ...: the array a slot of this direction and type lives in.
const char* slot_array_name(SlotDir dir, VarType type);

// The ten transfer functions. Each copies every slot of its pair of the loaded
// application; without a loaded application it does nothing.
void R10_R20_move_vals();
void R10_R40_move_vals();
void R10_R80_move_vals();
void R10_R160_move_vals();
void R20_R40_move_vals();
void R20_R80_move_vals();
void R20_R160_move_vals();
void R40_R80_move_vals();
void R40_R160_move_vals();
void R80_R160_move_vals();

// The transfer step of group g's dispatcher, at the start of its pass: for each
// slower group in order of increasing period whose flag is set, run the pair's
// transfer function, then clear the flag. The 160 ms group has none.
[[gnu::hot]] void rate_group_transfers(RateGroup g);
