// Sheet CNFG_ENET2: Ethernet port 2. 160 ms: the configuration list of its
// address and mask octets (the four gateway entries are held but read by
// nothing) and their names. 80 ms (_R80_TASK_19): the port's request, which
// CNFG_ENET1 turns into the change request of the chassis supervision thread.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

constexpr int kL = 3;  // write level of the address settings
const cfg::Entry kConfigIp[12] = {
    {"QT_IP_ADDR1", 192, 0, 255, kL}, {"QT_IP_ADDR2", 168, 0, 255, kL}, {"QT_IP_ADDR3", 128, 0, 255, kL},
    {"QT_IP_ADDR4", 20, 0, 255, kL},  {"QT_IP_ADDR5", 255, 0, 255, kL}, {"QT_IP_ADDR6", 255, 0, 255, kL},
    {"QT_IP_ADDR7", 255, 0, 255, kL}, {"QT_IP_ADDR8", 0, 0, 255, kL},   {"IN_9", 0, 0, 255},
    {"IN_10", 0, 0, 255},             {"IN_11", 0, 0, 255},             {"IN_12", 0, 0, 255},
};

TC_SHEET(CNFG_ENET2, "links") {
  // _R160_TASK_66, after port 1's list.
  PassSeq q{RateGroup::R160, 66, 500};
  cfg::list<VarType::Int>(s, "CONFIG_IP", q, kConfigIp);
  cfg::list_names<IName>(s, q, "CONFIG_IP", {"IP_1", "IP_2", "IP_3", "IP_4", "IP_5", "IP_6", "IP_7", "IP_8"});

  // _R80_TASK_19, before the pulses of CNFG_ENET1.
  q = {RateGroup::R80, 19, 1050};
  auto& req = s.add<Or<3>>("OR", q, {0, "CNFG_ENET1.CONFIRM_IP.LIST_2", "CNFG_ENET1.INIT_ENET2.AND"});
  s.tunable(req.IN[0], false);
}

}  // namespace
