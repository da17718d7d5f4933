// Where the relay output channels run: a channel's fast and configuration
// halves are each placed in up to two pieces (a piece is the channel's steps
// first ... last at one task function and key), so that the channels of a
// board or a node share their task functions in relay order.
#pragma once
#include "blocks/relay_channel.h"
#include "executive/declare.h"

namespace family_relay_places {

struct Piece {
  int task_fn;  // 0: no piece
  int key;
  int first;
  int last;
};
inline constexpr Piece kNone{0, 0, 0, 0};

// The steps of one half of a relay channel.
using StepsFn = void (*)(SheetDecl&, const RelayChannelWiring&, int, int, PassSeq&);

// The pieces of one half of channel `inst` in rate group `g`.
inline void place(SheetDecl& inst, const RelayChannelWiring& w, RateGroup g, const Piece (&pieces)[2], StepsFn steps) {
  for (const Piece& p : pieces) {
    if (p.task_fn == 0) continue;
    PassSeq q{g, p.task_fn, p.key};
    steps(inst, w, p.first, p.last, q);
  }
}

}  // namespace family_relay_places
