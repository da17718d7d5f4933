// Sheet CNFG_SNTP: the four octets of the time server's address, plain integer
// tunables copied on every pass (no configuration list).
#include "application/config/config_lists.h"
#include "executive/registry.h"

TC_SHEET(CNFG_SNTP, "config") {
  // _R160_TASK_66, with the Ethernet and time-synchronisation settings.
  PassSeq q{RateGroup::R160, 66, 100};
  cfg::tuned<IName>(s, "IP_1", q, {"QT_IP_ADDR1", 10, 0, 255, 2});
  cfg::tuned<IName>(s, "IP_2", q, {"QT_IP_ADDR2", 14, 0, 255, 2});
  cfg::tuned<IName>(s, "IP_3", q, {"QT_IP_ADDR3", 128, 0, 255, 2});
  cfg::tuned<IName>(s, "IP_4", q, {"QT_IP_ADDR4", 1, 0, 255, 2});
}
