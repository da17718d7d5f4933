#include "platform/ztosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "host/rootfs.h"
#include "platform/ztiodprt.h"
#include "platform/ztosproc.h"

namespace {

// The write cache. Only the owner's task writes into it; the ownership test of a
// new file runs under the interrupt lock.
unsigned char writeFileCache[ZTOS_WRITE_CACHE_SIZE];
std::uint32_t cacheIndex = 0;           // bytes held
std::int32_t W_cacheFileHandle = 0;     // owner, 0 when none
bool cacheWriteFailed = false;          // a write-out to the owner came up short

ZTOS_AppEventSender appEventSender = nullptr;

constexpr std::int32_t kFirstFd = 3;
constexpr std::int32_t kLastFd = 255;

// True for a name that stays inside the directory it is joined to: not empty,
// not absolute, and no ".." component.
bool name_stays_inside(const char* name) {
  if (!name || !*name || name[0] == '/') return false;
  std::string_view rest(name);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

// The host path of a name in the application directory; empty when the join
// fails. `make_dir` creates the application directory first.
std::string app_path(const char* name, bool make_dir = false) {
  char joined[ZTOS_PATH_MAX];
  if (ZTOS_pathCat(ZTOS_APP_DIR, name, joined) != 0) return {};
  if (make_dir) host::make_system_dirs(ZTOS_APP_DIR);
  return host::host_path(joined);
}

std::int32_t open_path(const char* name, int flags, bool creates) {
  const std::string path = app_path(name, creates);
  if (path.empty()) return 0;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? 0 : fd;
}

// Writes all bytes unless the device refuses; answers the bytes written, or -1
// when the first write already failed.
std::int32_t write_all(std::int32_t fd, const void* buffer, std::uint32_t length) {
  const auto* p = static_cast<const unsigned char*>(buffer);
  std::uint32_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, p + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done ? static_cast<std::int32_t>(done) : -1;
    done += static_cast<std::uint32_t>(n);
  }
  return static_cast<std::int32_t>(done);
}

bool fd_in_range(std::int32_t fd) { return fd >= kFirstFd && fd <= kLastFd; }

// A descriptor outside the range points to a caller that lost track of it: tell
// the console and the platform who called.
void report_bad_descriptor(const char* format, std::int32_t fd) {
  const host::TaskId self = host::task_self();
  const std::string task = host::task_name(self);
  char text[ZTIO_PRINT_AREA];
  ZTIO_sprintf(text, sizeof text, format, fd, static_cast<std::uint32_t>(self), task.c_str());
  host::console_printf("%s", text);
  if (appEventSender) appEventSender(3, text);
}

}  // namespace

std::int32_t ZTOS_pathCat(const char* directory, const char* name, char* out) {
  if (!out || !name_stays_inside(name)) return 1;
  const std::size_t dir_len = directory ? std::strlen(directory) : 0;
  const std::size_t name_len = std::strlen(name);
  const bool separator = dir_len > 0 && directory[dir_len - 1] != '/';
  const std::size_t total = dir_len + (separator ? 1 : 0) + name_len;
  if (total + 1 > static_cast<std::size_t>(ZTOS_PATH_MAX)) return 1;
  char* p = out;
  if (dir_len) p = static_cast<char*>(std::memcpy(p, directory, dir_len)) + dir_len;
  if (separator) *p++ = '/';
  std::memcpy(p, name, name_len);
  p[name_len] = '\0';
  return 0;
}

std::int32_t ZTOS_OpenFileRead(const char* name) { return open_path(name, O_RDONLY, false); }

std::int32_t ZTOS_OpenFileRW(const char* name) { return open_path(name, O_RDWR, false); }

std::int32_t ZTOS_CreateFileWrite(const char* name) {
  const std::int32_t fd = open_path(name, O_WRONLY | O_CREAT | O_TRUNC, true);
  if (fd == 0) return 0;
  std::int32_t key;
  disableTMR(&key);
  if (W_cacheFileHandle == 0) {
    cacheIndex = 0;
    cacheWriteFailed = false;
    W_cacheFileHandle = fd;
  }
  restoreTMR(key);
  return fd;
}

std::int32_t ZTOS_CreateFileRW(const char* name) {
  return open_path(name, O_RDWR | O_CREAT | O_TRUNC, true);
}

std::int32_t ZTOS_OpenLogFileForAppending(const char* name, const char* backup,
                                          std::int32_t limit_kib) {
  const std::int32_t fd = ZTOS_OpenFileRW(name);
  if (fd == 0) return ZTOS_CreateFileWrite(name);
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (static_cast<std::int64_t>(end) < static_cast<std::int64_t>(limit_kib) * 1024) return fd;
  ZTOS_CloseFile(fd);
  ZTOS_DeleteFile(backup);
  ZTOS_RenameFile(name, backup);
  return ZTOS_CreateFileWrite(name);
}

std::uint32_t ZTOS_CacheWrite(const void* buffer, std::uint32_t length) {
  if (length > ZTOS_WRITE_CACHE_SIZE - cacheIndex) return 0;
  if (length) std::memcpy(writeFileCache + cacheIndex, buffer, length);
  cacheIndex += length;
  return length;
}

std::int32_t ZTOS_FlushCache() {
  if (W_cacheFileHandle == 0) {
    cacheIndex = 0;
    return 0;
  }
  const std::uint32_t held = cacheIndex;
  const std::int32_t written = write_all(W_cacheFileHandle, writeFileCache, held);
  if (written < 0 || static_cast<std::uint32_t>(written) != held) cacheWriteFailed = true;
  cacheIndex = 0;
  return written;
}

std::int32_t ZTOS_WriteFile(std::int32_t fd, const void* buffer, std::uint32_t length) {
  if (!buffer && length) return 0;
  if (fd != 0 && fd == W_cacheFileHandle) {
    if (cacheWriteFailed) return 0;
    if (length < ZTOS_WRITE_CACHE_SIZE) {
      if (cacheIndex + length > ZTOS_WRITE_CACHE_SIZE) ZTOS_FlushCache();
      if (cacheWriteFailed) return 0;
      ZTOS_CacheWrite(buffer, length);
      return 1;
    }
    // A write of the cache's size or more goes straight to the disk, behind the
    // bytes held so far.
    ZTOS_FlushCache();
    if (cacheWriteFailed) return 0;
  }
  return write_all(fd, buffer, length) == static_cast<std::int32_t>(length) ? 1 : 0;
}

std::int32_t ZTOS_ReadFileBytes(std::int32_t fd, void* buffer, std::uint32_t length) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, length);
  } while (n < 0 && errno == EINTR);
  return static_cast<std::int32_t>(n);
}

std::int32_t ZTOS_ReadFile(std::int32_t fd, void* buffer, std::uint32_t length) {
  return ZTOS_ReadFileBytes(fd, buffer, length) == static_cast<std::int32_t>(length) ? 1 : 0;
}

std::int32_t ZTOS_seek(std::int32_t fd, std::int32_t to_start) {
  ::lseek(fd, 0, to_start ? SEEK_SET : SEEK_END);
  return 0;
}

std::int32_t ZTOS_CloseFile(std::int32_t fd) {
  bool write_out_failed = false;
  if (fd != 0 && fd == W_cacheFileHandle) {
    ZTOS_FlushCache();
    write_out_failed = cacheWriteFailed;
    cacheWriteFailed = false;
    W_cacheFileHandle = 0;
  }
  if (!fd_in_range(fd)) {
    report_bad_descriptor("ZTOS_CloseFile %d.  TaskID 0x%x,-%s\n", fd);
    return 1;
  }
  const bool closed = ::close(fd) == 0;
  return closed && !write_out_failed ? 1 : 0;
}

std::int32_t ZTOS_CloseSocket(std::int32_t fd) {
  if (fd == -1) return -1;
  if (!fd_in_range(fd)) {
    report_bad_descriptor("ZTOS_CloseSocket %d.  TaskID 0x%x,-%s\n", fd);
    return -1;
  }
  return ::close(fd) == 0 ? 0 : -1;
}

std::int32_t ZTOS_RenameFile(const char* old_name, const char* new_name) {
  const std::string from = app_path(old_name);
  const std::string to = app_path(new_name);
  if (from.empty() || to.empty()) return 0;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

std::int32_t ZTOS_DeleteFile(const char* name) {
  const std::string path = app_path(name);
  if (path.empty()) return 0;
  return ::unlink(path.c_str()) == 0 ? 1 : 0;
}

std::int32_t ZTOS_CopyFile(const char* source, const char* destination) {
  const std::int32_t in = open_path(source, O_RDONLY, false);
  if (in == 0) return 0;
  // Opened without truncation so that a copy onto the source itself is seen
  // before it could empty the file.
  const std::int32_t out = open_path(destination, O_WRONLY | O_CREAT, true);
  struct stat a{}, b{};
  bool ok = out != 0 && ::fstat(in, &a) == 0 && ::fstat(out, &b) == 0 &&
            !(a.st_dev == b.st_dev && a.st_ino == b.st_ino) && ::ftruncate(out, 0) == 0;
  unsigned char chunk[8192];
  while (ok) {
    const std::int32_t n = ZTOS_ReadFileBytes(in, chunk, sizeof chunk);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = write_all(out, chunk, static_cast<std::uint32_t>(n)) == n;
    host::preempt_point();  // a long copy leaves higher-priority tasks their time
  }
  ::close(in);
  if (out != 0 && ::close(out) != 0) ok = false;
  return ok ? 1 : 0;
}

std::int32_t ZTOS_CreateDirectory(const char* name) {
  const std::string path = app_path(name, true);
  if (path.empty()) return -1;
  return ::mkdir(path.c_str(), 0777) == 0 ? 0 : -1;
}

std::int32_t ZTOS_GetFileSize(std::int32_t fd, std::uint32_t* size) {
  struct stat st{};
  if (size && ::fstat(fd, &st) == 0) *size = static_cast<std::uint32_t>(st.st_size);
  return 0;
}

std::int32_t ZTOS_GetFileDate(std::int32_t fd, std::uint32_t* date) {
  struct stat st{};
  if (date && ::fstat(fd, &st) == 0) *date = static_cast<std::uint32_t>(st.st_mtime);
  return 0;
}

std::int32_t ZTOS_SetFileAttributes(std::int32_t fd, std::int32_t code) {
  const bool sets = code == 1 || code == 2 || code == 4 || code == 8 || code == 16 || code == 32;
  if (!sets && code != 44) return 0;
  std::uint8_t attrib = 0;
  if (host::file_attrib_get(fd, &attrib) != 0) return -1;
  if (sets) {
    attrib = static_cast<std::uint8_t>(attrib | code);
  } else {
    attrib = static_cast<std::uint8_t>(attrib & ~host::kAttribReadOnly);
  }
  return host::file_attrib_set(fd, attrib) == 0 ? 0 : -1;
}

std::int32_t ZTOS_DriveSpaceAvailable(std::uint32_t bytes, std::int32_t ram_drive) {
  using SpaceQuery = int (*)(std::uint32_t);
  int answer;
  void* ram_query = ram_drive ? ZTOS_FindSymbol("ZTRAMDriveSpaceAvailable") : nullptr;
  if (ram_query) {
    answer = reinterpret_cast<SpaceQuery>(ram_query)(bytes);
  } else {
    answer = ZTDriveSpaceAvailable(bytes);
  }
  return answer == 0 ? 1 : 0;
}

void* ZTOS_FindSymbol(const char* name) {
  void* value = nullptr;
  if (!name || ZTSymFindByName(name, &value) != 0) return nullptr;
  return value;
}

void ZTOS_SetAppEventSender(ZTOS_AppEventSender sender) { appEventSender = sender; }
