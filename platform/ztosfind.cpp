// Lookup of optional platform symbols: no optional symbol is offered yet, so
// every lookup answers "absent" and callers skip the feature.
#include "platform/ztosfind.h"

void* ZTOS_FindSymbol(const char*) { return nullptr; }
