/*
 * Defines the shared source record; its pointers start out null.
 */
#include "executive/app_info.h"

AppInfoSources app_info_sources;
