// Sheet MOD_IO_BO: the configured function of each board relay in the
// numbering chosen by MOD_IO_AI's list selection. Relays 02 to 08 report their
// relay function number, or in the legacy lists the code of their level-switch
// function while they work as level switches and of their relay function
// otherwise. Relay 1, whose function is a two-entry setting, reports 21
// (summary shutdown) or 22 (trip relay) in every numbering. A code keeps its
// value while its function lies outside its table, and the reported value
// while the selection lies outside 1 ... 3.
//
// Placement: _R160_TASK_122 (keys 200-399, after MOD_IO_BI) relay 01, relays
// 02 to 05 and the codes of relay 06; _R160_TASK_123 (keys 2000-2099, after
// the link status) the rest of relay 06 and relays 07 and 08.
#include <string>

#include "application/display/text_chain.h"
#include "application/links/mod_io_codes.h"
#include "blocks/int_to_an.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using display::code_mux;

// Name of the reported value of relay n, as the link-1 map reads it.
std::string final_name(int n) {
  const std::string r = "RELAY_0" + std::to_string(n);
  if (n == 5) return r + "_CNFG_SW";
  if (n >= 7) return r + "_SW_SW";
  return r + "_CNFG_ENH_SW";
}

TC_SHEET(MOD_IO_BO, "links") {
  PassSeq q{RateGroup::R160, 122, 200};
  code_mux(s, "RELAY_01_CNFG", q, "CNFG_BO.RLY_FUNCTION.SAMP_ITUNE", std::array<int, 2>{21, 22});

  for (int n = 2; n <= 8; ++n) {
    const std::string nn = "0" + std::to_string(n);
    const std::string relay = "CNFG_BO.RELAY_" + nn + ".";
    const std::string function = relay + "FUNCT_INT_OUT";
    const std::string level = relay + "LVL_SW_FUNCT_OUT";
    code_mux(s, "RELAY_" + nn + "_CNFG_E", q, function.c_str(), mod_io::kRelayT92e);
    code_mux(s, "RELAY_" + nn + "_CNFG_ENH", q, function.c_str(), mod_io::kRelayVoro92);
    if (n == 2) {
      auto& fn = s.add<IToAnN<7>>("RLY_CNFG", q);
      for (int k = 2; k <= 8; ++k) s.wire(fn.IN[k - 2], "CNFG_BO.RELAY_0" + std::to_string(k) + ".FUNCT_INT_OUT");
    }
    if (n == 6) q = {RateGroup::R160, 123, 2000};
    code_mux(s, "RLY_" + nn + "_LSW_CNFG_ENH", q, level.c_str(), mod_io::kLevelVoro92);
    code_mux(s, "RELAY_" + nn + "_LSW_CNFG_E", q, level.c_str(), mod_io::kLevelT92e);
    const std::string use = relay + "USE_LVL_SW_OUT";
    s.add<ASw>("RELAY_" + nn + "_SW", q,
               {use, "RLY_" + nn + "_LSW_CNFG_ENH.A_MUX_N_1", "RELAY_" + nn + "_CNFG_ENH.A_MUX_N_1"});
    s.add<ASw>("RELAY_" + nn + "_SW_E", q,
               {use, "RELAY_" + nn + "_LSW_CNFG_E.A_MUX_N_1", "RELAY_" + nn + "_CNFG_E.A_MUX_N_1"});
    s.add<AMuxN1<3>>(final_name(n), q,
                     {"MOD_IO_AI.MOD_LIST.I_NAME", "RLY_CNFG.OUT_" + std::to_string(n - 1),
                      "RELAY_" + nn + "_SW.A_SW", "RELAY_" + nn + "_SW_E.A_SW"});
  }
}

}  // namespace
