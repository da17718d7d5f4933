// Sheet CNFG_COM_TRAX: settings of the synchronizer/load-control device on its
// Modbus link. The configuration lists (use, write enable, synchronising,
// load sharing; slave address and IPv4 octets) follow their tunables in
// configuration mode; the names hand them to the link and the feature flags.
#include "application/config/config_lists.h"
#include "executive/registry.h"

namespace {

const cfg::Entry kConfigB[5] = {
    {"QT_TRAX2"}, {"QT_WRT_ENBL"}, {"QT_USE_SYNC", 0, 0, 0, 2}, {"QT_USE_LDS", 1, 0, 0, 2}, {"QT_USE_KW_ONLY", 0, 0, 0, 3},
};
const cfg::Entry kConfigI[5] = {
    {"QT_NET_ADDR", 247, 1, 255, 2}, {"QT_IP_ADDR1", 192, 0, 255, 2}, {"QT_IP_ADDR2", 168, 0, 255, 2},
    {"QT_IP_ADDR3", 1, 0, 255, 2},   {"QT_IP_ADDR4", 3, 0, 255, 2},
};

TC_SHEET(CNFG_COM_TRAX, "links") {
  // _R160_TASK_30, before the feature flags of CNFG_CHECK.
  PassSeq q{RateGroup::R160, 30, 2900};
  s.add<BName>("USE_TRAX2", q, {"CONFIG_B.LIST_1"});
  s.add<BName>("USE_SYNC", q, {"CONFIG_B.LIST_3"});
  s.add<BName>("USE_LDS", q, {"CONFIG_B.LIST_4"});

  // _R160_TASK_67, with the other network settings: the lists and the link's
  // address and write enable.
  q = {RateGroup::R160, 67, 500};
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kConfigB);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kConfigI);
  cfg::list_names<IName>(s, q, "CONFIG_I", {"SLAV_ADDR", "IP_1", "IP_2", "IP_3", "IP_4"});
  s.add<BName>("TRAX2_WRT_ENBL", q, {"CONFIG_B.LIST_2"});
}

}  // namespace
