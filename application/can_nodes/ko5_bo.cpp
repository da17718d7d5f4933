// Relay node sheet, 40 ms piece: the head of relay 1's fast half (state and
// level-switch selection, the level switch, the options and the inversion).
#include <string>

#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_KO5_BO(AppDecl& app) {
  SheetDecl& s = app.sheet("KO5_BO").instance("RELAY_01");
  PassSeq q{RateGroup::R40, 12, 500};
  auto& stat = s.add<BMuxN1<80>>("RLY_SEL_STAT", q, {"RLY_FUNCTION.SAMP_ITUNE"});
  for (int k = 1; k <= 80; ++k)
    s.wire(stat.IN[static_cast<std::size_t>(k - 1)], "BO_MUX.SEL_STATES.LIST_" + std::to_string(k));
  auto& lsw = s.add<AMuxN1<35>>("RLY_SEL_LSW", q, {"RLY_LVL_FUNCT.SAMP_ITUNE"});
  for (int k = 1; k <= 35; ++k)
    s.wire(lsw.IN[static_cast<std::size_t>(k - 1)], "BO_MUX.SEL_LSW.LIST_" + std::to_string(k));
  s.add<LevelSwitch>("LSW_CALC", q, {"RLY_SEL_LSW.A_MUX_N_1", "LVL_ON.A_NAME", "LVL_OFF.A_NAME"});
  auto& not_used = s.add<BSw>("LSW_CALC_NOT_USED", q, {"LSW_NOT_USED.EQ"});
  s.wire(not_used.NC, "LSW_CALC.B_OUT_1");
  s.add<BSw>("RLY_OPTIONS", q, {"USE_LVL_SW.B_NAME", "LSW_CALC_NOT_USED.B_SW", "RLY_SEL_STAT.B_MUX_N_1"});
  s.add<Xor<2>>("RLY_INVERT", q, {"INVERTED.LATCH", "RLY_OPTIONS.B_SW"});
}

}  // namespace

TC_REGISTER_SHEET(KO5_BO, "can_nodes", declare_KO5_BO);
