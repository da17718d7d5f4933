#include "executive/module_y.h"
#include "executive/module_x.h"
