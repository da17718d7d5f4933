// Sheet CNFG_COM_VLMO: settings of the protection device on its Modbus link.
// Whether the link is used is a configuration list entry (configuration mode
// only), named beside the configuration checks that read it; the device's
// slave address, IPv4 octets and write enable are plain tunables that act on
// the next 160 ms pass.
#include <string>

#include "application/config/config_lists.h"
#include "executive/registry.h"

namespace {

const cfg::Entry kUse[1] = {{"QT_VLMO"}};
constexpr double kIp[4] = {192, 168, 1, 5};

TC_SHEET(CNFG_COM_VLMO, "links") {
  // _R160_TASK_43, before the load-source checks of CNFG_CHECK.
  PassSeq q{RateGroup::R160, 43, 500};
  cfg::list<VarType::Bool>(s, "CNFG_B_VLMO", q, kUse);
  s.add<BName>("USE_VLMO", q, {"CNFG_B_VLMO.LIST_1"});

  // _R160_TASK_67, with the other network settings.
  q = {RateGroup::R160, 67, 600};
  for (int k = 0; k < 4; ++k) {
    auto& ip = s.add<IName>("IP_" + std::to_string(k + 1), q);
    s.tunable(ip.IN, kIp[k], 0, 255);
  }
  auto& addr = s.add<IName>("SLAV_ADDR", q);
  s.tunable(addr.IN, 247, 1, 255);
  auto& wrt = s.add<BName>("VLMO_WRT_ENBL", q);
  s.tunable(wrt.IN, false);
}

}  // namespace
