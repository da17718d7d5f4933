// The valve limiters (sheets HP_LIMTER and LP_LIMTER), one pattern for both:
// a ramp the operator raises and lowers (display, Modbus, debounced and
// latched contacts), moves to an entered position (an entry left out of range
// for the set time is replaced by the last accepted one) or that its chart's
// steps drive; the 40 ms lag of the ramp for the valve path; the entered rate
// with its power-up preset and the tracking rate. What only one limiter has
// (the HP start maximum, the LP snap position and step routing) its sheet
// declares in the pieces below, at their places in the sheet's order.
#pragma once
#include "executive/declare.h"

namespace family_valve_limiter {

// A piece of one limiter's own, declared at `q` (which it may move on).
using Piece = void (*)(SheetDecl& s, PassSeq& q);

struct Instance {
  const char* sheet;          // "HP_LIMTER"
  const char* ramp;           // the ramp block ("HP_RAMP")
  const char* entered;        // the entered position ("ENTR_HP_LIM_SP"); its accepted copy adds "_A_SW"
  PassSeq q80;                // commands, the entered position and the ramp
  Piece forcing;              // ahead of the commands: OR_FRC (forced to the lower target)
  const char* mod_lower;      // Modbus lower and raise commands
  const char* mod_raise;
  const char* lower_cmd;      // the display's lower and raise commands
  const char* raise_cmd;
  const char* lower_contact;  // the contacts
  const char* raise_contact;
  Src close_reset;            // a further reset of the lower and of the raise contact latch
  Src open_reset;
  Piece lower;                // LOWER (and what the lower target needs)
  const char* manual;         // the manual stroke, in which raise commands act
  Piece raise;                // RAISE
  Src entry_min;              // range of a valid entry
  Src entry_max;
  const char* tuned_ok;       // the operator's go command
  Piece ramp_piece;           // the ramp
  PassSeq q80_end;            // what ends a go-to
  Piece go_to_ends;           // H_SER_DIS
  PassSeq q40;                // the lag
  const char* lagged;         // its copy in IFACE_OUT_VLV
  PassSeq q160;               // the rates and the command pulses
  Piece ahead_of_rates;       // 160 ms, first (nullptr for none)
  const char* hold;           // the hold switch of the entered rate ("H_V1_ENT_S")
  const char* hold_changes;   // the operator holds his changes
  Src slow_rate;              // the limiter's configured rate
  Piece after_rates;          // 160 ms, after the tracking rate (nullptr for none)
  Piece last;                 // after everything (nullptr for none)
};

void declare(AppDecl& app, const Instance& i);

}  // namespace family_valve_limiter
