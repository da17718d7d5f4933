#include "executive/module_x.h"
#include "executive/module_y.h"
