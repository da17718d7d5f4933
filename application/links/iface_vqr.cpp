// Multifunction-relay link interface sheet, 80 ms piece: the data block's
// custom function, then the power factor and the phase currents from its
// outputs.
#include <string>
#include <utility>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_VQR(AppDecl& app) {
  SheetDecl& vqr = app.sheet("IFACE_VQR").instance("VQR300");
  SheetDecl& data = vqr.instance("VQR300_TPDO3_DATA");
  const std::string out = data.path() + "._C_FUNC.";
  auto& demux = declare_custom_fn<0, 3, 1, 1, 21, 1>(data);
  const char* in[] = {"TPDO3_MUX_ID.IOUT", "TPDO3_DATA_BYTE12.IOUT", "TPDO3_DATA_BYTE3456.IOUT"};
  for (std::size_t k = 0; k < 3; ++k) data.wire(demux.I_IN[k], vqr.path() + "." + in[k]);
  data.wire(demux.B_IN[0], vqr.path() + ".RD_03.MSG_TO");
  data.run(demux, 54, 200);

  PassSeq q{RateGroup::R80, 54, 201};
  vqr.add<IToAnN<1>>("SYS_A_PF_A", q, {out + "I_OUT_4"});
  vqr.add<ACompare>("PF_NEG", q, {"SYS_A_PF_A.OUT_1", 32768});
  vqr.add<Or<2>>("GT_EQ_PF", q, {"PF_NEG.A_COMPARE", "PF_NEG.A_EQUAL"});
  vqr.add<Subtract>("NEG_PF", q, {"SYS_A_PF_A.OUT_1", 65536});
  vqr.add<ASw>("PWR_FACTOR", q, {"GT_EQ_PF.OR", "NEG_PF.SUBTRACT", "SYS_A_PF_A.OUT_1"});
  vqr.add<Multiply<2>>("MPLY_PF", q, {0.001, "PWR_FACTOR.A_SW"});
  vqr.add<Absolute>("ABS_PF", q, {"MPLY_PF.MULTIPLY"});
  for (auto [name, pin] : {std::pair{"CURRENT_L1_A", "I_OUT_14"}, std::pair{"CURRENT_L2_A", "I_OUT_15"},
                           std::pair{"CURRENT_L3_A", "I_OUT_16"}})
    vqr.add<IToAnN<1>>(name, q, {out + pin});
  auto& dw = vqr.add<ISw>("DELTA_WYE_SW", q, {0, out + "I_OUT_7", out + "I_OUT_6"});
  vqr.tunable(dw.CTRL, false);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_VQR, "links", declare_IFACE_VQR);
