// The platform's Ethernet address, mask and gateway calls and its SNTP client
// (ZTNetwork..., ZTIPSet, YVSntp_...), with their global names.
#pragma once
#include "host/net_settings.h"
