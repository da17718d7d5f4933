// Half of an include loop between two headers.
#pragma once
#include "executive/loop_a.h"
