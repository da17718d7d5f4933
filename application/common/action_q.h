// The qualifiers an action block (BAction, BActionN: blocks/charts.h,
// blocks/action_n.h) takes at ACT_Q, as the sheets give them.
#pragma once

namespace action_q {

inline constexpr int kPlain = 1;          // true while activated and not reset
inline constexpr int kStored = 2;         // set by its activation, cleared by a reset, else held
inline constexpr int kLimited = 3;        // true while activated, for at most its time
inline constexpr int kPulse = 5;          // one pass on a rising edge of its activation
inline constexpr int kStoredLimited = 8;  // set by its activation, cleared by a reset, for at most its time

}  // namespace action_q
