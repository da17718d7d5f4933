// Lookup of optional platform symbols by name.
#pragma once

// Address of the named platform symbol; 0 (null) when the platform lacks it.
void* ZTOS_FindSymbol(const char* name);
