// A fresh host whose root folder is a temporary folder of its own, with the
// application folder in place, for the targets that read files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/platform_services.h"

namespace fuzzroot {

// The application folder under a new root (made once per process).
inline const std::string& app_dir() {
  static const std::string dir = [] {
    host::reset_all();
    // Memory-backed when the machine has it: the readers sync what they write.
    char pattern[] = "/dev/shm/tc-fuzz.XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm")) std::memcpy(pattern, "/tmp/tc-fuzz.XXXXXX", 20);
    if (!mkdtemp(pattern)) std::abort();
    host::PlatformConfig config = host::platform_config();
    config.root = pattern;
    host::set_platform_config(config);
    const std::string app = std::string(pattern) + "/HD1/Quillane/Applications";
    std::filesystem::create_directories(app);
    // TC_FUZZ_KEEP_ROOT keeps the folder (to take the files a run wrote as seeds).
    if (!std::getenv("TC_FUZZ_KEEP_ROOT"))
      std::atexit([] { std::filesystem::remove_all(host::platform_config().root); });
    return app;
  }();
  return dir;
}

// Replaces a file of the application folder with the given bytes.
inline void put_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(app_dir() + "/" + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzroot
