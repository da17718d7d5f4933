// Sheet CNFG_CHECK_BI: function checks of the board's discrete inputs 2 to 20.
// A function is valid only when the feature it commands is configured: each
// channel's function number selects that feature's flag from one table, and a
// channel whose flag is 0 reports a configuration error. Input 1 (the emergency
// stop) has no function; its error slot copies a tunable.
#include <string>

#include "application/common/channel_number.h"
#include "application/config/config_check_bi.h"
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using channel_number::two_digits;

// The channels in table order; inputs 2 to 12 are checked in _R160_TASK_32,
// 13 to 20 in _R160_TASK_33.
void channel(SheetDecl& s, PassSeq& q, int n) {
  const std::string nn = two_digits(n);
  auto& chk = s.block<BMuxN1<cfg::kDiFunctions>>("BI_" + nn + "_FUNC_CHK", q);
  s.wire(chk.SEL, "CNFG_BI.BI_" + nn + ".FUNCT_INT.I_NAME");
  for (int f = 1; f <= cfg::kDiFunctions; ++f) {
    const char* flag = cfg::kDiFunctionFlag[f - 1];
    if (flag)
      s.wire(chk.IN[f - 1], flag);
    else
      s.wire(chk.IN[f - 1], 1);
  }
  s.add<Not>("BI_" + nn + "_CNFG_ERR", q, {"BI_" + nn + "_FUNC_CHK.B_MUX_N_1"});
  s.add<BName>("DI" + nn + "CFG_ER", q, {"BI_" + nn + "_CNFG_ERR.NOT"});
}

TC_SHEET(CNFG_CHECK_BI, "config_checks") {
  // _R160_TASK_30, right after the duplicate check: its error.
  PassSeq q{RateGroup::R160, 30, 2100};
  s.add<BName>("DUPLICATDI", q, {"CNFG_DUP_CHK_BI.DUP_BI.NOT"});

  // _R160_TASK_30, after the start and local/remote flags of CNFG_CHECK:
  // input 1's error slot.
  q = {RateGroup::R160, 30, 3100};
  auto& di01 = s.block<BName>("DI01CFG_ER", q);
  s.tunable(di01.IN, false);

  q = {RateGroup::R160, 32, 1000};
  for (int n = 2; n <= 12; ++n) channel(s, q, n);
  q = {RateGroup::R160, 33, 1000};
  for (int n = 13; n <= 20; ++n) channel(s, q, n);
}

}  // namespace
