// Sheet MOD_IO_AI: the configured function of each of the eight board analog
// inputs in the numbering a plant Modbus master of link 1 asks for: this
// system's own function number, or the code of the legacy VORO92 or T92E list.
// The list selection MOD_LIST serves the analog-output, discrete-input and
// relay lists too. A code multiplexer keeps its code while the function number
// lies outside its table, and a reported code keeps its value while the
// selection lies outside 1 ... 3.
//
// Placement: _R160_TASK_120, keys 100-199.
#include <string>

#include "application/common/channel_number.h"
#include "application/display/text_chain.h"
#include "application/links/mod_io_codes.h"
#include "blocks/int_to_an.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using channel_number::two_digits;
using display::code_mux;

TC_SHEET(MOD_IO_AI, "links") {
  PassSeq q{RateGroup::R160, 120, 100};
  auto& list = s.add<IName>("MOD_LIST", q);
  s.tunable(list.IN, 1, 1, 3, {.item = "QT_USE_T92E_LIST", .write_level = 2});

  auto& fn = s.add<IToAnN<8>>("ANIN_CNFIG", q);
  for (int n = 1; n <= 8; ++n) s.wire(fn.IN[n - 1], "CNFG_AI.AI_" + two_digits(n) + ".FORCE_NOT_CONFIG.I_SW");

  for (int n = 1; n <= 8; ++n) {
    const std::string ai = "AI_" + two_digits(n);
    const std::string function = "CNFG_AI." + ai + ".FORCE_NOT_CONFIG.I_SW";
    code_mux(s, "VORO92_" + ai + "_CNFG", q, function.c_str(), mod_io::kAiVoro92);
    code_mux(s, "EXT_T92E_" + ai + "_CNFG", q, function.c_str(), mod_io::kAiT92e);
    s.add<AMuxN1<3>>(ai + "_LIST_SEL", q,
                     {"MOD_LIST.I_NAME", "ANIN_CNFIG.OUT_" + std::to_string(n), "VORO92_" + ai + "_CNFG.A_MUX_N_1",
                      "EXT_T92E_" + ai + "_CNFG.A_MUX_N_1"});
  }
}

}  // namespace
