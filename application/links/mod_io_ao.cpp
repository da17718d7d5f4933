// Sheet MOD_IO_AO: the configured function of each of the six board analog
// outputs in the numbering chosen by MOD_IO_AI's list selection. Outputs 1
// and 2 have a T92E list of their own; the T92E blocks of outputs 3 to 6 hold
// the VORO92 list, so those outputs report the VORO92 code in both legacy
// numberings, as the older products did.
//
// Placement: _R160_TASK_120, keys 200-299 (after MOD_IO_AI).
#include <string>

#include "application/display/text_chain.h"
#include "application/links/mod_io_codes.h"
#include "blocks/int_to_an.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using display::code_mux;

TC_SHEET(MOD_IO_AO, "links") {
  PassSeq q{RateGroup::R160, 120, 200};
  auto& fn = s.add<IToAnN<6>>("RO_CONFIG", q);
  for (int n = 1; n <= 6; ++n) s.wire(fn.IN[n - 1], "CNFG_AO.AO_0" + std::to_string(n) + ".FUNCT_INT.I_NAME");

  for (int n = 1; n <= 6; ++n) {
    const std::string ao = "AO_0" + std::to_string(n);
    const std::string function = "CNFG_AO." + ao + ".FUNCT_INT.I_NAME";
    code_mux(s, ao + "_CNFG_ENH", q, function.c_str(), mod_io::kAoVoro92);
    code_mux(s, ao + "_CNFG_E", q, function.c_str(), n <= 2 ? mod_io::kAoT92e : mod_io::kAoVoro92);
    s.add<AMuxN1<3>>(ao + "_CNFG", q,
                     {"MOD_IO_AI.MOD_LIST.I_NAME", "RO_CONFIG.OUT_" + std::to_string(n), ao + "_CNFG_ENH.A_MUX_N_1",
                      ao + "_CNFG_E.A_MUX_N_1"});
  }
}

}  // namespace
