// Positioner status flags of sheet CNFG_CAN1 for the display and the service
// tool (40 ms, _R40_TASK_10, keys 3700-3799): network A's fault, a
// communication-ok flag per positioner, and the first status word of each
// positioner spread into 32 flags. Nothing in the control reads them; the
// display's sheets register them (application/display/qkt_status.cpp).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "blocks/block_support.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/declare.h"

namespace can_nodes {

// Bits of a 32-bit word: OUT_k_1 = bit k - 1, counted from the least
// significant bit (OUT_32_1 is the sign bit), each written every pass.
struct WordBits {
  static constexpr const char* type_name = "I_TO_BITS";
  static constexpr std::array<const char*, 32> kNames = {
      "OUT_1_1", "OUT_2_1", "OUT_3_1", "OUT_4_1", "OUT_5_1", "OUT_6_1", "OUT_7_1", "OUT_8_1", "OUT_9_1", "OUT_10_1",
      "OUT_11_1", "OUT_12_1", "OUT_13_1", "OUT_14_1", "OUT_15_1", "OUT_16_1", "OUT_17_1", "OUT_18_1", "OUT_19_1",
      "OUT_20_1", "OUT_21_1", "OUT_22_1", "OUT_23_1", "OUT_24_1", "OUT_25_1", "OUT_26_1", "OUT_27_1", "OUT_28_1",
      "OUT_29_1", "OUT_30_1", "OUT_31_1", "OUT_32_1"};
  std::array<PinB, 32> OUT;
  PinI IN;
  void pins(PinList& p) {
    for (std::size_t k = 0; k < 32; ++k) p.out(OUT[k], kNames[k]);
    p.in(IN, "IN");
  }
  void pass() {
    const auto w = static_cast<std::uint32_t>(*IN);
    for (std::size_t k = 0; k < 32; ++k) *OUT[k] = static_cast<std::int32_t>((w >> k) & 1u);
  }
};

inline void declare_qkt_status_flags(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN1");
  PassSeq q{RateGroup::R40, 10, 3700};
  s.add<BName>("CAN1_FAULT", q, {"CAN1_FLT.AND"});
  for (const char* qkt : {"QKT1", "QKT2"}) {
    const std::string p = qkt;
    s.add<Nor<2>>(p + "_COM_OK", q, {"P_STAT.LNK_ERR", p + ".MSG_TO1"});
    s.add<WordBits>(p + "_STATUS_FLAG0", q, {p + ".STERR0"});
  }
}

}  // namespace can_nodes
