// Texts of the runtime that the application's information values
// (_SYS_VARS, _APP_VARS) show: the loader points them at the service
// protocol's and the save file's own texts; left unset they read empty.
#pragma once

#include "executive/app_types.h"

struct AppInfoSources {
  const char* product = nullptr;     // product name of the service protocol
  const char* app_name = nullptr;    // application name of the build
  const char* build_date = nullptr;  // coder date of the build
  // The saved identification texts themselves, in text cells of TEXT_LEN
  // bytes: the information values point at them, so that they show the text
  // in force at every moment (loaded by the start, set by the service tool).
  char (*config_id)[TEXT_LEN] = nullptr;
  char (*control_id)[TEXT_LEN] = nullptr;
  char (*custom[4])[TEXT_LEN] = {};
};

extern AppInfoSources app_info_sources;
