// Texts of the runtime that the application's information values
// (_SYS_VARS, _APP_VARS) show: the loader points them at the service
// protocol's and the save file's own texts; left unset they read empty.
#pragma once

struct AppInfoSources {
  const char* product = nullptr;     // product name of the service protocol
  const char* app_name = nullptr;    // application name of the build
  const char* build_date = nullptr;  // coder date of the build
  const char* config_id = nullptr;   // saved identification texts
  const char* control_id = nullptr;
  const char* custom[4] = {};
};

extern AppInfoSources app_info_sources;
