// A runtime file that includes only what it may.
#include "canopen/canopen.h"
#include "executive/app_memory.h"
#include "platform/net.h"
