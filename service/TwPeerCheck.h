// Per-item checks by the peer of the session: the front-panel display is the
// session from the controller itself (127.0.0.1), and a few items are treated
// apart for it.
//
// - The display's heartbeat input is written only by the display: a write from
//   any other peer (or a serial session) is refused with 254 whatever the level.
// - The operator password items, readable at level 7 by every other session,
//   are readable by the display at any level: the display checks the operator's
//   password itself and logs in at its user's level.
//
// The items are resolved by name once, when the value dictionary is built.
#pragma once
#include <cstdint>

enum class TwPeerRule : std::uint8_t {
  None = 0,
  LocalWriteOnly,  // writable only by the local display's session
  LocalReadGrant,  // the local display's session reads it at any level
};

// Resolves the rules' items through the dictionary just built (TwHandleOfName);
// an item the application does not hold has no rule.
void TwBuildPeerRules();
// The rule of dictionary index `index` (None for indexes without a rule).
TwPeerRule TwPeerRuleOf(std::int32_t index);

// A read below the item's level is still granted: the item grants it to the
// local display and the session being served is the local display's.
bool TwPeerGrantsRead(std::int32_t index);
// A write the item's level allows is refused all the same: the item is the
// local display's and the session being served is not.
bool TwPeerRefusesWrite(std::int32_t index);
