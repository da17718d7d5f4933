// Re-derivation of hidden values after a service write of a tunable.
//
// Some blocks keep, beside a tunable input, a hidden value derived from it that
// their pass does not recompute (a lag's filter coefficient, the hold timer of a
// momentary command). Such inputs are declared PIN_REDERIVE (mode 'S' in the
// variable table), and the block type has a rederive() (executive/declare.h).
// The link derives one row per 'S' variable: the address of the working value
// and the block whose rederive() follows a write of it.
//
// special_case_tune is what the service protocol calls, under the interrupt lock
// of its value write, after writing a real, integer or boolean whose handle asks
// for it. It locks interrupts once more itself, compares the address with every
// row (rows of the 10, 20, 40, 80 and 160 ms groups in this order; every
// comparison is made on every call) and runs the re-derivation of the one row
// that matches. A write to any other address changes nothing.
#pragma once
#include <cstdint>

#include "executive/app_types.h"

struct BlockDecl;

struct RederiveRow {
  const void* address;  // working value of the 'S' tunable
  BlockDecl* block;
  RateGroup group;
};

// `unused` is the second argument the service protocol passes (always 0).
void special_case_tune(const void* address, std::int32_t unused = 0);

// Lag coefficient, in single precision: m = (T + T) / 3.14; the time constant is
// raised to m when m > tau (a NaN passes through); coefficient = T / (tau' + tau' + T).
void tune_lag(float* coefficient, float tau, float T);
