#include "host/rootfs.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "host/platform_services.h"

namespace host {

namespace {

struct Attribs {
  std::mutex m;
  std::map<std::pair<dev_t, ino_t>, std::uint8_t> bits;  // every bit but read-only
};

Attribs& attribs() {
  static Attribs* a = new Attribs;
  return *a;
}

}  // namespace

std::string host_path(const std::string& system_path) {
  if (system_path.empty() || system_path.front() != '/') return {};
  return platform_config().root + system_path;
}

bool make_system_dirs(const std::string& system_path) {
  const std::string path = host_path(system_path);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

int file_attrib_get(int fd, std::uint8_t* attrib) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return -1;
  std::uint8_t bits = 0;
  {
    std::lock_guard<std::mutex> lk(attribs().m);
    const auto it = attribs().bits.find({st.st_dev, st.st_ino});
    if (it != attribs().bits.end()) bits = it->second;
  }
  if ((st.st_mode & 0222) == 0) bits |= kAttribReadOnly;
  *attrib = bits;
  return 0;
}

int file_attrib_set(int fd, std::uint8_t attrib) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return -1;
  mode_t mode = st.st_mode & 07777;
  mode = (attrib & kAttribReadOnly) ? (mode & ~static_cast<mode_t>(0222)) : (mode | 0200);
  if (mode != (st.st_mode & 07777) && fchmod(fd, mode) != 0) return -1;
  std::lock_guard<std::mutex> lk(attribs().m);
  attribs().bits[{st.st_dev, st.st_ino}] = static_cast<std::uint8_t>(attrib & ~kAttribReadOnly);
  return 0;
}

}  // namespace host
