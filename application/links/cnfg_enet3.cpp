// Sheet CNFG_ENET3: Ethernet port 3. Its address, mask and gateway octets are
// plain tunables named on every 160 ms pass; the configuration list copies the
// names in configuration mode, and the chassis supervision thread applies the
// list. 80 ms (_R80_TASK_19): the port's request, which CNFG_ENET1 turns into
// the change request.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

constexpr double kInit[12] = {192, 168, 129, 20, 255, 255, 255, 0, 0, 0, 0, 0};

TC_SHEET(CNFG_ENET3, "links") {
  // _R160_TASK_66, after port 2's list: the names, then the list.
  PassSeq q{RateGroup::R160, 66, 600};
  for (int n = 0; n < 12; ++n) {
    auto& ip = s.add<IName>("IP_" + std::to_string(n + 1), q);
    s.tunable(ip.IN, kInit[n], 0, 255, {.write_level = 3});
  }
  cfg::Entry computed[12];
  for (cfg::Entry& e : computed) e.item = cfg::kComputed;
  auto& list = cfg::list<VarType::Int>(s, "CONFIG_IP", q, computed);
  for (int n = 0; n < 12; ++n) s.wire(list.IN[n], "IP_" + std::to_string(n + 1) + ".I_NAME");

  // _R80_TASK_19, before the pulses of CNFG_ENET1.
  q = {RateGroup::R80, 19, 1060};
  auto& req = s.add<Or<3>>("OR", q, {0, "CNFG_ENET1.CONFIRM_IP.LIST_3", "CNFG_ENET1.INIT_ENET3.AND"});
  s.tunable(req.IN[0], false);
}

}  // namespace
