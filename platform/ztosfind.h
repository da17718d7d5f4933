#pragma once
#include "platform/ztosfile.h"  // ZTOS_FindSymbol
