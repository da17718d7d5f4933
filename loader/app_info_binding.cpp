#include "loader/app_info_binding.h"

#include "executive/app_info.h"
#include "storage/eefile.h"
#include "storage/tmp_ram.h"

void bind_app_info_texts() {
  app_info_sources.app_name = uvAppName;
  app_info_sources.build_date = _uvMOEDATE;
  app_info_sources.config_id = ee_ConfigID;
  app_info_sources.control_id = ee_ControlID;
  const char* custom[4] = {ee_Custom1, ee_Custom2, ee_Custom3, ee_Custom4};
  for (int k = 0; k < 4; ++k) app_info_sources.custom[k] = custom[k];
}
