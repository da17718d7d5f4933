// The system and application information values (_SYS_VARS, _APP_VARS) that
// the service tool and the data log read by name.
//
// Each information value is a 40-byte text cell (one integer): the service
// protocol reads a text value as 40 bytes. The runtime's constant texts, some
// of them shorter, are copied zero-filled into cells of this sheet when it is
// declared. The saved identification texts change after that (the start loads
// them from the save file, the service tool sets them): their values point at
// the saved texts' own cells, so that they show the text in force at every
// moment.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "executive/app_info.h"
#include "executive/app_types.h"
#include "executive/appmain.h"
#include "executive/program_files.h"
#include "executive/registry.h"
#include "executive/startup_list.h"

namespace {

struct InfoTexts {
  Text40 product, os_release, os_version;
  Text40 app_name, build_date, cdr_date, config_id, control_id;
  std::array<Text40, 4> custom;
  std::array<Text40, kProgramFiles.size()> file, file_date;
};

InfoTexts info{};

// Each program file's name and date fit a text cell whole.
constexpr bool program_files_fit() {
  for (const ProgramFile& f : kProgramFiles)
    if (std::char_traits<char>::length(f.name) >= TEXT_LEN || std::char_traits<char>::length(f.date) >= TEXT_LEN)
      return false;
  return true;
}
static_assert(program_files_fit());

void put(Text40& cell, const char* text) {
  std::memset(cell.c, 0, sizeof cell.c);
  if (text) std::memcpy(cell.c, text, strnlen(text, sizeof cell.c - 1));
}

// The saved text's cell, or the sheet's empty cell when none is bound.
void* live_text(char (*saved)[TEXT_LEN], Text40& unbound) {
  put(unbound, nullptr);
  return saved ? static_cast<void*>(*saved) : static_cast<void*>(unbound.c);
}

void declare_SYS_INFO_VARS(AppDecl& app) {
  put(info.product, app_info_sources.product);
  put(info.os_release, OSReleaseDate);
  put(info.os_version, OSVersionNumber);
  app.info_var(true, "Product Name", VarType::Text, &info.product);
  app.info_var(true, "OSRelease Date", VarType::Text, &info.os_release);
  app.info_var(true, "OsVersion", VarType::Text, &info.os_version);

  put(info.app_name, app_info_sources.app_name);
  put(info.build_date, app_info_sources.build_date);
  put(info.cdr_date, CdrDate);
  app.info_var(false, "App Name", VarType::Text, &info.app_name);
  app.info_var(false, "App Build Date", VarType::Text, &info.build_date);
  app.info_var(false, "CDR Date", VarType::Text, &info.cdr_date);
  app.info_var(false, "ConfigID", VarType::Text, live_text(app_info_sources.config_id, info.config_id));
  app.info_var(false, "ControlID", VarType::Text, live_text(app_info_sources.control_id, info.control_id));
  for (int k = 0; k < 4; ++k)
    app.info_var(false, "Custom" + std::to_string(k + 1), VarType::Text,
                 live_text(app_info_sources.custom[k], info.custom[k]));
  app.info_var(false, "ZKP Program Count", VarType::Int, &num_zkp_files);
  // The program files of the build and their dates, from the table the data
  // log's file header lists too.
  for (std::size_t k = 0; k < kProgramFiles.size(); ++k) {
    put(info.file[k], kProgramFiles[k].name);
    put(info.file_date[k], kProgramFiles[k].date);
    const std::string n = "ZKPfile" + std::to_string(k + 1);
    app.info_var(false, n, VarType::Text, &info.file[k]);
    app.info_var(false, n + " Date", VarType::Text, &info.file_date[k]);
  }
}

}  // namespace

TC_REGISTER_SHEET(_SYS_VARS, "system", declare_SYS_INFO_VARS);
