// A sheet that calls the platform itself instead of through the executive.
#include "blocks/logic.h"
#include "platform/ztiodev.h"
