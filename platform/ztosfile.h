// Operating-system layer: files below the application directory, the shared
// write cache, log files that roll over to a backup name, and the lookup of
// optional platform symbols.
//
// Every file name that callers pass is relative to the application directory; a
// name that is empty, absolute or holds a ".." component is refused with the
// call's failure result, so no caller can reach a file outside that directory.
//
// The write cache belongs to at most one file at a time: the first file created
// with ZTOS_CreateFileWrite while no file owns it. The owner's small writes are
// collected in memory and reach the disk in writes of at most 128 KiB, when the
// cache fills and when the owner is closed. A write-out that fails is
// remembered: the owner's later writes and its close answer failure, so a caller
// that builds a new file and then replaces the old one keeps the old one.
#pragma once
#include <cstdint>

// The directory every file name is relative to.
inline constexpr char ZTOS_APP_DIR[] = "/HD1/Quillane/Applications";
// Longest path the operating system handles, its zero byte included; the output
// buffer of ZTOS_pathCat must hold this many bytes.
inline constexpr std::int32_t ZTOS_PATH_MAX = 1024;
// Size of the write cache.
inline constexpr std::uint32_t ZTOS_WRITE_CACHE_SIZE = 131072;

// Descriptor, or 0 on failure.
std::int32_t ZTOS_OpenFileRead(const char* name);
std::int32_t ZTOS_OpenFileRW(const char* name);
// Creates (truncates) for writing; the new file owns the write cache when no
// other file does.
std::int32_t ZTOS_CreateFileWrite(const char* name);
// Creates (truncates) for reading and writing; never takes the cache.
std::int32_t ZTOS_CreateFileRW(const char* name);
// Opens the log file positioned at its end. When it holds limit_kib KiB or more
// it is renamed to the backup name (an older backup is deleted) and a new file
// is created in its place (ZTOS_CreateFileWrite). A file that cannot be opened
// is created. Descriptor, or 0.
std::int32_t ZTOS_OpenLogFileForAppending(const char* name, const char* backup,
                                          std::int32_t limit_kib);

// 1 when all bytes were taken (into the cache or by the disk), else 0.
std::int32_t ZTOS_WriteFile(std::int32_t fd, const void* buffer, std::uint32_t length);
// Appends to the write cache; answers the length. Bytes that do not fit behind
// the held ones are refused (answer 0, nothing taken).
std::uint32_t ZTOS_CacheWrite(const void* buffer, std::uint32_t length);
// Writes the held bytes to the owner and empties the cache: the operating
// system's write result (the byte count, -1 on error); 0 when there is no owner.
std::int32_t ZTOS_FlushCache();

// The operating system's read result (bytes read, 0 at the end, -1 on error).
std::int32_t ZTOS_ReadFileBytes(std::int32_t fd, void* buffer, std::uint32_t length);
// 1 when exactly length bytes were read, else 0.
std::int32_t ZTOS_ReadFile(std::int32_t fd, void* buffer, std::uint32_t length);
// to_start nonzero: position at the start; 0: at the end. Always 0.
std::int32_t ZTOS_seek(std::int32_t fd, std::int32_t to_start);

// Closes a file, writing the cache out first when the file owns it. 1 closed, 0
// when the close or the owner's cache write-out failed. A descriptor outside
// 3-255 is not closed: it is reported on the console and as an event of level 3
// naming the calling task, and the answer is 1.
std::int32_t ZTOS_CloseFile(std::int32_t fd);
// -1 is accepted silently (answer -1); 3-255 are closed (0 done, -1 failed);
// any other value is reported as ZTOS_CloseFile does and answers -1.
std::int32_t ZTOS_CloseSocket(std::int32_t fd);

// 1 done, 0 failed.
std::int32_t ZTOS_RenameFile(const char* old_name, const char* new_name);
std::int32_t ZTOS_DeleteFile(const char* name);
// Copies the source's bytes into the destination (created or truncated). A file
// is never copied onto itself (answer 0, the file untouched).
std::int32_t ZTOS_CopyFile(const char* source, const char* destination);
// 0 done, -1 failed (also when it exists).
std::int32_t ZTOS_CreateDirectory(const char* name);

// Store the file's size in bytes / its modification time (seconds since 1970)
// when its status can be read; the word is left as it is otherwise. Always 0.
std::int32_t ZTOS_GetFileSize(std::int32_t fd, std::uint32_t* size);
std::int32_t ZTOS_GetFileDate(std::int32_t fd, std::uint32_t* date);

// Attribute codes 1, 2, 4, 8, 16, 32 (read-only, hidden, system, volume label,
// directory, archive) set that bit; 44 clears the read-only bit; any other code
// changes nothing. 0 done or code not handled; -1 when reading or applying the
// attributes failed.
std::int32_t ZTOS_SetFileAttributes(std::int32_t fd, std::int32_t code);

// 1 when the drive has room for that many bytes, else 0. ram_drive nonzero asks
// the optional platform function "ZTRAMDriveSpaceAvailable" when it is offered.
std::int32_t ZTOS_DriveSpaceAvailable(std::uint32_t bytes, std::int32_t ram_drive);

// Joins directory and name into out (ZTOS_PATH_MAX bytes), inserting the
// separator. 0 done; 1 when the result would be too long or the name is empty,
// absolute or holds a ".." component.
std::int32_t ZTOS_pathCat(const char* directory, const char* name, char* out);

// Address of the named platform symbol; 0 (null) when the platform lacks it.
void* ZTOS_FindSymbol(const char* name);

// The application's event report (level, text), bound by the executive when it
// starts; until then the close-range reports go to the console only.
using ZTOS_AppEventSender = std::int32_t (*)(std::uint32_t level, const char* text);
void ZTOS_SetAppEventSender(ZTOS_AppEventSender sender);
