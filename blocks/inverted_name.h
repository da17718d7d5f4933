// A boolean published under a name, inverted: B_NAME = NOT IN. A diagram's
// named connection fed through a negated input keeps its pin name; the pins
// are the named boolean's.
#pragma once
#include "blocks/block_support.h"
#include "blocks/names.h"

struct BNameNot : BName {
  void pass() { *B_NAME = bit(!on(*IN)); }
};
