// Speed-control sheet, 40 ms part: the selection of the speed-reference
// tracking rate, the reference handed to the display, and their copies into
// the speed interface sheet.
#include <utility>

#include "blocks/compare.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

void declare_SPDC(AppDecl& app) {
  SheetDecl& s = app.sheet("SPDC");
  SheetDecl& out = app.sheet("IFACE_OUT_SPEED");
  PassSeq q{RateGroup::R40, 20, 100};

  auto& rate = s.add<AMuxHss<8>>("TRACK_RATE", q);
  const char* conditions[] = {"ENTR_SETPT.IN_OVRSPD.B_SW", "REMOTE.REM_SEL_SW.B_SW", "REMOTE.N_MTCH_RTE.LATCH",
                              "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "CASC_RATE.N_MATCHED.LATCH",
                              "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME"};
  const char* values[] = {"SPDC.SW_ENTRD_O.A_SW", "REMOTE.RMT_RATE_SW.A_SW", "REMOTE.RMT_N_MTCH_RATE.A_SW",
                          "CNFG_CASC.SPD_MAX_RATE.A_NAME", "CASC_RATE.N_MTCHD.SAMP_TUNE"};
  for (std::size_t k = 0; k < 6; ++k) s.wire(rate.SEL[k], conditions[k]);
  for (std::size_t k = 0; k < 5; ++k) s.wire(rate.IN[k], values[k]);
  s.tunable(rate.IN[5], 200, 0.0099, 500);
  s.tunable(rate.SEL[6], false);
  s.tunable(rate.IN[6], 200, 0.0099, 500);
  s.wire(rate.SEL[7], "IFACE_OUT_MAN.ENABLED.B_NAME");
  s.tunable(rate.IN[7], 200, 0.0099, 500);
  s.add<ICompare>("RMT_MAX_RATE_SEL", q, {"TRACK_RATE.INT_SEL", 2});
  s.add<ICompare>("RMT_N_MTCH_RATE_SEL", q, {"TRACK_RATE.INT_SEL", 3});
  s.add<ASw>("SPD_REF", q, {"IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", "MIN_REF.A_MIN", "SPEED_REF.RAMP"});
  auto& z_sp = s.block<ZMinus1>("Z_SETPOINT", RateGroup::R40);
  s.wire(z_sp.IN, "SPD_REF.A_SW");
  auto& z_rate = s.block<ZMinus1>("ZRATETRACK", RateGroup::R40);
  s.wire(z_rate.IN, "TRACK_RATE.A_MUX_HSS");

  out.add<BName>("RMT_MAX_RATE_SEL", q, {"SPDC.RMT_MAX_RATE_SEL.EQ"});
  out.add<BName>("RMT_N_MTCH_RATE_SEL", q, {"SPDC.RMT_N_MTCH_RATE_SEL.EQ"});
  out.add<AName>("SPD_REF", q, {"SPDC.SPD_REF.A_SW"});

  // The low-limit flag of the reference, with the other interface copies
  // after the limiter lags and the matched flags.
  PassSeq copies{RateGroup::R40, 20, 180};
  out.add<BName>("REF_LOW_LMT", copies, {"SPDC.SPEED_REF.P_LIM_8"});
}

}  // namespace

TC_REGISTER_SHEET(SPDC, "speed", declare_SPDC);
