#include "platform/ztossync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/kernel.h"
#include "host/rootfs.h"
#include "platform/ztosfile.h"

namespace {

// Host path of a name in the application directory (the directory itself for
// an empty name); empty when the name leaves it.
std::string sync_path(const char* name) {
  if (!name || !*name) return host::host_path(ZTOS_APP_DIR);
  char joined[ZTOS_PATH_MAX];
  if (ZTOS_pathCat(ZTOS_APP_DIR, name, joined) != 0) return {};
  return host::host_path(joined);
}

// The sync waits for the disk: the calling task gives the CPU up for it, so
// that it stalls no other task (the call touches only its own copies).
std::int32_t sync_path_now(const std::string& path, int flags) {
  if (path.empty()) return 0;
  std::int32_t ok = 0;
  host::off_cpu([&] {
    int fd;
    do {
      fd = ::open(path.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    int rc;
    do {
      rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    ::close(fd);
    ok = rc == 0 ? 1 : 0;
  });
  return ok;
}

}  // namespace

std::int32_t ZTOS_SyncFile(const char* name) {
  if (!name || !*name) return 0;
  return sync_path_now(sync_path(name), O_RDONLY);
}

std::int32_t ZTOS_SyncDirectory(const char* name) { return sync_path_now(sync_path(name), O_RDONLY | O_DIRECTORY); }
