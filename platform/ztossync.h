// Operating-system layer: pushing a file's bytes and a directory's entries to
// the disk, so that a file that replaces another by rename survives a power
// loss right after the rename. Names are relative to the application directory
// and confined to it as in the file layer (platform/ztosfile.h).
#pragma once
#include <cstdint>

// Writes the named file's data and size to the disk. 1 done, 0 failed (also
// when the file cannot be opened or the name leaves the directory).
std::int32_t ZTOS_SyncFile(const char* name);
// Writes the entries of the named directory to the disk; null or "" names the
// application directory itself. 1 done, 0 failed.
std::int32_t ZTOS_SyncDirectory(const char* name);
