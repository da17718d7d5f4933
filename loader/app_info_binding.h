// Points the information values' texts (executive/app_info.h) at the build's
// and the save file's own texts.
#pragma once

void bind_app_info_texts();
