// Half of an include loop inside a folder.
#pragma once
#include "canopen/ring_b.h"
