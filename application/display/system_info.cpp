// The system and application information values (_SYS_VARS, _APP_VARS) that
// the service tool and the data log read by name.
//
// Each information value is a 40-byte text cell (one integer) of its own: the
// service protocol reads a text value as 40 bytes, and some of the runtime's
// own texts are shorter or constant, so the cells hold zero-filled copies.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "executive/app_info.h"
#include "executive/app_types.h"
#include "executive/appmain.h"
#include "executive/registry.h"
#include "executive/startup_list.h"

namespace {

constexpr int kProgramFiles = 22;

struct InfoTexts {
  Text40 product, os_release, os_version;
  Text40 app_name, build_date, cdr_date, config_id, control_id;
  std::array<Text40, 4> custom;
  std::array<Text40, kProgramFiles> file, file_date;
};

InfoTexts info{};

void put(Text40& cell, const char* text) {
  std::memset(cell.c, 0, sizeof cell.c);
  if (text) std::memcpy(cell.c, text, strnlen(text, sizeof cell.c - 1));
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
  put(info.config_id, app_info_sources.config_id);
  put(info.control_id, app_info_sources.control_id);
  for (int k = 0; k < 4; ++k) put(info.custom[k], app_info_sources.custom[k]);
  app.info_var(false, "App Name", VarType::Text, &info.app_name);
  app.info_var(false, "App Build Date", VarType::Text, &info.build_date);
  app.info_var(false, "CDR Date", VarType::Text, &info.cdr_date);
  app.info_var(false, "ConfigID", VarType::Text, &info.config_id);
  app.info_var(false, "ControlID", VarType::Text, &info.control_id);
  for (int k = 0; k < 4; ++k)
    app.info_var(false, "Custom" + std::to_string(k + 1), VarType::Text, &info.custom[k]);
  app.info_var(false, "ZKP Program Count", VarType::Int, &num_zkp_files);
  // The host keeps no separate program files: their name and date texts are
  // empty.
  for (int k = 0; k < kProgramFiles; ++k) {
    const std::string n = "ZKPfile" + std::to_string(k + 1);
    app.info_var(false, n, VarType::Text, &info.file[k]);
    app.info_var(false, n + " Date", VarType::Text, &info.file_date[k]);
  }
}

}  // namespace

TC_REGISTER_SHEET(_SYS_VARS, "system", declare_SYS_INFO_VARS);
