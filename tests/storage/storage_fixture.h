// A fresh host with its own root folder for every storage test, and helpers to
// look at the application directory from outside the file layer.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/command.h"
#include "host/console.h"
#include "host/platform_services.h"
#include "storage/storage_hooks.h"

// Derived fixtures call this SetUp() first, since root and the application folder exist only after
// it. The code under test gets root through the platform config, while the helpers here use the
// host's file system directly.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    // mkdtemp() writes the unique name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/storagetest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root;
    host::set_platform_config(config);
    std::filesystem::create_directories(app_dir());
    storage_clear_events();
  }
  void TearDown() override {
    host::reset_all();
    std::error_code ec;
    // The error_code form reports a failed removal in ec instead of throwing.
    std::filesystem::remove_all(root, ec);
    storage_clear_events();
  }

  std::string app_dir() const { return root + "/HD1/Quillane/Applications"; }
  std::string app(const std::string& name) const { return app_dir() + "/" + name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(app(name)); }

  // A missing file reads as an empty string, just like an empty one; exists() tells them apart.
  std::string read_bytes(const std::string& name) const {
    std::ifstream in(app(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write_bytes(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so the bytes are flushed and the file closed by the end of this
    // statement.
    std::ofstream(app(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  // Gives 0 when there is no such file.
  ino_t inode(const std::string& name) const {
    struct stat st{};
    return ::stat(app(name).c_str(), &st) == 0 ? st.st_ino : 0;
  }

  // Events as "level text".
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const StorageEvent& e : storage_recorded_events()) out.push_back(std::to_string(e.level) + " " + e.text);
    return out;
  }

  // Runs a Python script of this folder; its output lines and exit status.
  static std::vector<std::string> python(const std::string& script, const std::string& args, int* status) {
    const std::string cmd = std::string("python3 ") + TC_SOURCE_DIR + "/tests/storage/" + script + " " + args;
    const test_support::CommandOutput r = test_support::run_command(cmd);
    // A caller that needs only the output may pass null.
    if (status) *status = r.status;
    return r.lines();
  }

  std::string root;
};
