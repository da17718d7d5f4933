#include "loader/app_info_binding.h"

#include "executive/app_info.h"
#include "storage/eefile.h"
#include "storage/tmp_ram.h"

void bind_app_info_texts() {
  app_info_sources.app_name = uvAppName;
  app_info_sources.build_date = _uvMOEDATE;
  app_info_sources.config_id = &ee_ConfigID;
  app_info_sources.control_id = &ee_ControlID;
  app_info_sources.custom[0] = &ee_Custom1;
  app_info_sources.custom[1] = &ee_Custom2;
  app_info_sources.custom[2] = &ee_Custom3;
  app_info_sources.custom[3] = &ee_Custom4;
}
