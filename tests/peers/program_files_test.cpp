// The program files in the running controller: the information values
// _APP_VARS.ZKPfile1 ... ZKPfile22 and "ZKPfile1 Date" ... "ZKPfile22 Date"
// serve the files and dates that the header of a data-log file written by the
// same controller lists ("ZKP File n:", "Date ZKP File n:"), read by the
// independent reader, and "ZKP Program Count" counts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"
#include "support/service_socket.h"

namespace {

using test_support::Bytes;
namespace fs = std::filesystem;

constexpr int kFiles = 22;

// A data-log file of the controller's application folder, once one is there
// (a log is written under a temporary name and renamed whole); "" when none
// came within `ms`. The trend log writes one about 3 s after the start.
std::string first_log_file(const std::string& root, int ms) {
  const fs::path folder = fs::path(root) / "HD1/Quillane/Applications";
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".log") return e.path().string();
    if (std::chrono::steady_clock::now() > until) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// The header's system-information entries in order, as the reader prints
// them ("info KEY=VALUE").
std::vector<std::pair<std::string, std::string>> header_entries(const std::string& reader_output) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = reader_output.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string line = reader_output.substr(start, nl - start);
    if (line.rfind("info ", 0) != 0) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    out.emplace_back(line.substr(5, eq - 5), line.substr(eq + 1));
  }
  return out;
}

// A text value read as a service tool reads it (command 0x23): the text, or
// "status N" / "no answer".
std::string read_text(int fd, std::uint32_t handle) {
  const Bytes body{0x23, static_cast<char>(handle >> 24), static_cast<char>(handle >> 16),
                   static_cast<char>(handle >> 8), static_cast<char>(handle)};
  Bytes got = test_support::exchange(fd, test_support::service_request(body), 3, 20000);
  if (got.size() < 3 || got[0] != 0x01) return "no answer";
  const std::size_t whole = 3 + ((static_cast<unsigned char>(got[1]) << 8) | static_cast<unsigned char>(got[2]));
  for (int k = 0; k < 100 && got.size() < whole; ++k) got += test_support::exchange(fd, "", whole - got.size(), 200);
  if (got.size() != whole || whole < 4) return "no answer";
  if (got[3] != 0) return "status " + std::to_string(static_cast<unsigned char>(got[3]));
  const std::string text = got.substr(4);
  return text.substr(0, text.find('\0'));
}

TEST(ProgramFiles, InformationValuesServeTheFilesOfTheDataLogHeader) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const std::string file = first_log_file(s->tmp.root(), 120000);
  ASSERT_FALSE(file.empty()) << "no data-log file in " << s->tmp.root() << s->console();
  std::string out;
  ASSERT_EQ(test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/storage/dlog_reader.py " + file, &out),
            0)
      << out;
  const auto entries = header_entries(out);
  // Keys 9 to 52 of the header: the 22 files, each followed by its date, last.
  std::size_t first = 0;
  while (first < entries.size() && entries[first].first != "ZKP File 1") ++first;
  ASSERT_EQ(first + 2 * kFiles, entries.size()) << file << ":\n" << out;
  ASSERT_GE(first, 7u) << "the files follow the header's first entries";

  std::map<std::string, long> count;
  ASSERT_NO_FATAL_FAILURE(s->read_integers({"_APP_VARS.ZKP Program Count"}, &count));
  EXPECT_EQ(count["_APP_VARS.ZKP Program Count"], kFiles);

  const int fd = test_support::service_session(666 + s->offset, 60000);
  ASSERT_GE(fd, 0) << s->console();
  std::printf("%s\n", fs::path(file).filename().c_str());
  for (int n = 1; n <= kFiles; ++n) {
    SCOPED_TRACE(n);
    const auto& [file_key, file_name] = entries[first + 2 * (n - 1)];
    const auto& [date_key, date] = entries[first + 2 * (n - 1) + 1];
    EXPECT_EQ(file_key, "ZKP File " + std::to_string(n));
    EXPECT_EQ(date_key, "Date ZKP File " + std::to_string(n));
    const std::string name = "_APP_VARS.ZKPfile" + std::to_string(n);
    const auto served_file = s->items.find(name);
    const auto served_date = s->items.find(name + " Date");
    ASSERT_NE(served_file, s->items.end()) << name;
    ASSERT_NE(served_date, s->items.end()) << name << " Date";
    const std::string got_file = read_text(fd, served_file->second.handle);
    const std::string got_date = read_text(fd, served_date->second.handle);
    std::printf("%s = '%s'  |  %s:%s\n", name.c_str(), got_file.c_str(), file_key.c_str(), file_name.c_str());
    std::printf("%s Date = '%s'  |  %s:%s\n", name.c_str(), got_date.c_str(), date_key.c_str(), date.c_str());
    EXPECT_EQ(got_file, file_name);
    EXPECT_EQ(got_date, date);
    EXPECT_FALSE(got_file.empty());
    EXPECT_EQ(got_date.size(), 23u) << "yyyy/mm/dd hh:mm:ss UTC";
  }
  ::close(fd);
}

}  // namespace
