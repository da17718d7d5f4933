// The other half of the loop: its module reaches back.
#include "canopen/ring_b.h"
#include "canopen/ring_a.h"
