// The information values on the bench: the identification texts are the bound
// saved texts themselves (a text set after the link shows at once, in its
// 40-byte cell), and read empty when nothing is bound; the runtime's constant
// texts are shown as they were at the link; the program files are the ones
// the data log's file header lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "executive/app_info.h"
#include "executive/link.h"
#include "executive/registry.h"
#include "storage/datalog_file.h"
#include "support/sheet_bench.h"

namespace {

const char* const kIdValues[] = {"_APP_VARS.ConfigID", "_APP_VARS.ControlID", "_APP_VARS.Custom1",
                                 "_APP_VARS.Custom2",  "_APP_VARS.Custom3",   "_APP_VARS.Custom4"};

// The cell the variable table serves for `name`, and its text as the service
// protocol reads it (at most the cell's 40 bytes).
const void* served(const std::string& name) {
  for (const VarInfo& v : loaded_app()->vars)
    if (v.full_name == name) return v.value;
  ADD_FAILURE() << "no variable " << name;
  return "";
}
std::string text(const std::string& name) {
  const auto* cell = static_cast<const char*>(served(name));
  return std::string(cell, strnlen(cell, TEXT_LEN));
}

struct SystemInfo : ::testing::Test {
  AppInfoSources kept = app_info_sources;
  char saved[6][TEXT_LEN] = {};
  void TearDown() override { app_info_sources = kept; }
  void bind() {
    app_info_sources.config_id = &saved[0];
    app_info_sources.control_id = &saved[1];
    for (int k = 0; k < 4; ++k) app_info_sources.custom[k] = &saved[2 + k];
  }
};

TEST_F(SystemInfo, IdentificationTextsAreTheSavedTextsThemselves) {
  bind();
  std::strcpy(saved[0], "before the link");
  const SheetBench b(sheets_named({"_SYS_VARS"}));
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(kIdValues[k]);
    EXPECT_EQ(served(kIdValues[k]), static_cast<const void*>(saved[k]));
    // Set after the link, as the start's load and the service tool set them.
    const std::string t = "Unit 7 text " + std::to_string(k);
    std::strcpy(saved[k], t.c_str());
    EXPECT_EQ(text(kIdValues[k]), t);
  }
  std::strcpy(saved[0], "");
  EXPECT_EQ(text(kIdValues[0]), "");
}

TEST_F(SystemInfo, UnboundTextsReadEmptyAndConstantsAsAtTheLink) {
  app_info_sources.config_id = nullptr;
  app_info_sources.control_id = nullptr;
  for (auto& c : app_info_sources.custom) c = nullptr;
  app_info_sources.app_name = "APP 1";
  const SheetBench b(sheets_named({"_SYS_VARS"}));
  for (const char* name : kIdValues) EXPECT_EQ(text(name), "") << name;
  EXPECT_EQ(text("_APP_VARS.App Name"), "APP 1");
}

// Every program file's name and date as the data log's file header lists
// them: its entries 9 to 52, "ZKP File n:" then "Date ZKP File n:".
TEST_F(SystemInfo, ProgramFilesAreTheFilesOfTheDataLogHeader) {
  const SheetBench b(sheets_named({"_SYS_VARS"}));
  const std::string header = systemInfoText("", -1);
  ASSERT_GE(header.size(), 2u);
  std::vector<std::pair<std::string, std::string>> entries;
  std::size_t at = 0;
  for (std::size_t cr; (cr = header.find('\r', at)) != std::string::npos; at = cr + 1) {
    const std::string entry = header.substr(at, cr - at);
    const std::size_t colon = entry.find(':');
    ASSERT_NE(colon, std::string::npos) << entry;
    entries.emplace_back(entry.substr(0, colon), entry.substr(colon + 1));
  }
  // Without an interval: 7 entries before the files, and none after them.
  ASSERT_EQ(entries.size(), 7u + 44u);
  for (int n = 1; n <= 22; ++n) {
    SCOPED_TRACE(n);
    const auto& [file_key, file] = entries[7 + 2 * (n - 1)];
    const auto& [date_key, date] = entries[7 + 2 * (n - 1) + 1];
    EXPECT_EQ(file_key, "ZKP File " + std::to_string(n));
    EXPECT_EQ(date_key, "Date ZKP File " + std::to_string(n));
    EXPECT_EQ(text("_APP_VARS.ZKPfile" + std::to_string(n)), file);
    EXPECT_EQ(text("_APP_VARS.ZKPfile" + std::to_string(n) + " Date"), date);
    EXPECT_EQ(date.size(), 23u) << date;
  }
  EXPECT_EQ(text("_APP_VARS.ZKPfile1"), "7300-2210_f.101.ZKP4");
}

}  // namespace
