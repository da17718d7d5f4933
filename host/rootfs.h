// The controller's disk on this host. System paths ("/HD1/...") lie under the
// loader's root folder: "/HD1/x" is "<root>/HD1/x". The DOS attribute byte of a
// file is kept as far as the host's file system can hold it.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// The host path of an absolute system path: the root folder followed by the
// path. Empty for a path that does not begin with '/'.
std::string host_path(const std::string& system_path);

// Creates the directory named by an absolute system path on the host, with every
// missing parent. True when it exists afterwards.
bool make_system_dirs(const std::string& system_path);

// DOS attribute bits of the controller's file system.
inline constexpr std::uint8_t kAttribReadOnly = 0x01;

// The attribute byte of an open file: the read-only bit is the file's write
// permission (no write bit set = read-only); the other bits are kept by the host
// for the life of the process, by device and inode. 0 done, -1 when the file's
// status cannot be read.
int file_attrib_get(int fd, std::uint8_t* attrib);
// Applies an attribute byte: the read-only bit clears every write permission
// bit, its absence gives the owner write permission back; the other bits are
// kept as above. 0 done, -1 failed.
int file_attrib_set(int fd, std::uint8_t attrib);

}  // namespace host
