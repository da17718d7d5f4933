// Sheet MOD_IO_BI: the configured function of each board discrete input 02 to
// 20 in the numbering chosen by MOD_IO_AI's list selection: the function
// number itself (1 ... 100), or its code in the legacy VORO92 or T92E list.
// A code keeps its value while the function lies outside 1 ... 100, and the
// reported value while the selection lies outside 1 ... 3.
//
// Placement: the nineteen function numbers as reals first, then input by
// input: _R160_TASK_121 (keys 100-199) inputs 02 to 15, up to input 15's
// VORO92 code; _R160_TASK_122 (keys 100-199) the rest of input 15 and inputs
// 16 to 20, before the relay lists of MOD_IO_BO.
#include <string>

#include "application/common/channel_number.h"
#include "application/display/text_chain.h"
#include "application/links/mod_io_codes.h"
#include "blocks/int_to_an.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using channel_number::two_digits;
using display::code_mux;

TC_SHEET(MOD_IO_BI, "links") {
  PassSeq q{RateGroup::R160, 121, 100};
  auto& fn = s.add<IToAnN<19>>("BI_CNFG", q);
  for (int n = 2; n <= 20; ++n) s.wire(fn.IN[n - 2], "CNFG_BI.BI_" + two_digits(n) + ".FUNCT_INT_OUT");

  for (int n = 2; n <= 20; ++n) {
    const std::string bi = "BI_" + two_digits(n);
    const std::string function = "CNFG_BI." + bi + ".FUNCT_INT_OUT";
    code_mux(s, bi + "_CNFG_ENH", q, function.c_str(), mod_io::kBiVoro92);
    if (n == 15) q = {RateGroup::R160, 122, 100};
    code_mux(s, bi + "_CNFG_E", q, function.c_str(), mod_io::kBiT92e);
    s.add<AMuxN1<3>>(bi + "_CNFG", q,
                     {"MOD_IO_AI.MOD_LIST.I_NAME", "BI_CNFG.OUT_" + std::to_string(n - 1), bi + "_CNFG_ENH.A_MUX_N_1",
                      bi + "_CNFG_E.A_MUX_N_1"});
  }
}

}  // namespace
