#include "application/common/family_entrd.h"

#include <string>

#include "application/common/entry_range.h"
#include "application/common/settings.h"
#include "blocks/compare.h"
#include "blocks/inverted_gate.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"

namespace family_entrd {

void declare(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(i.sheet);
  const std::string entered = i.entered, value = entered + ".SAMP_TUNE", taken = entered + "_A_SW";
  PassSeq q = i.q160;

  // The display and tool value; an invalid one is set back on the rising
  // edge of its withdrawal delay of the previous pass.
  entry_range::entered(
      s, q, entered, 0, -1e30, 1e30,
      {.lo = -1e38, .hi = 1e38, .accepted = "ENTR_SP_Z.ZMINUS1", .enter_as = settings::Enter::tunable},
      {.item = "QT_GOTO_ENTR_SP", .write_level = 1});
  s.add<ACompare>("SP_MIN", q, {value, i.min, 0});
  s.add<AndInv<1, 1>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE"});
  s.add<ACompare>("SP_MAX", q, {i.max, value, 0});
  s.add<AndInv<1, 1>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE"});
  s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"});
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"});
  s.add<And<2>>("GOTO_CMD", q, {i.tun_ok, "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<ASw>(taken, q, {"H_SER_OK.ONE_SHOT", value, "ENTR_SP_Z.ZMINUS1"});
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R160).IN, taken + ".A_SW");
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "RST_ENTR_Z.ZMINUS1_B"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "LIMITED.DELAY");

  // The Modbus value: sampled when a go-to is taken, at the power-up message
  // pulse and when the link is healthy again.
  s.wire(s.block<ZMinus1>(i.modbus_z, RateGroup::R160).IN, i.modbus);
  s.add<ALimiter>("M1_SP_LMT", q, {std::string(i.modbus_z) + ".ZMINUS1", i.min, i.max});
  entry_range::modbus_go(s, q,
                         {.min = i.min,
                          .max = i.max,
                          .scale_change = i.scale_change,
                          .link_alarm = i.link_alarm,
                          .aw_dly = i.aw_dly,
                          .mod_go = i.mod_go,
                          .go_coil_first = i.go_coil_first,
                          .use_mod1 = i.use_mod1});
  if (*i.scale_sample)
    s.add<Or<4>>("SMPL_M1", q, {i.scale_sample, "M1_PLS.ONE_SHOT", i.msg_pwr_up, i.lk1_nt_pls});
  else
    s.add<Or<3>>("SMPL_M1", q, {"M1_PLS.ONE_SHOT", i.msg_pwr_up, i.lk1_nt_pls});
  s.wire(s.block<ZMinus1B>("SAMPLEMOD1", RateGroup::R160).IN, "SMPL_M1.OR");
  s.add<LatchR>("GOTO_M1_SP", q, {"M1_PLS.ONE_SHOT", "RST_M1_Z.ZMINUS1_B"});

  // Resets: each go-to cancels the other in the next pass.
  s.add<Or<2>>("GO_CMD_OR", q, {"H_SER_OK.ONE_SHOT", "M1_PLS.ONE_SHOT"});
  s.add<Not>("H_SER_OK_NOT", q, {"GO_CMD_OR.OR"});
  const auto& r = i.resets;
  s.add<Or<6>>("RST_ENTER", q, {r[0], r[1], r[2], r[3], r[4], r[5]});
  auto& rst = s.add<Or<3>>("RST_ENTR", q);
  const int spare = i.spare_first ? 0 : 2, first = i.spare_first ? 1 : 0;
  s.wire(rst.IN[first], "RST_ENTER.OR");
  s.wire(rst.IN[first + 1], "GOTO_M1_SP.LATCH_R");
  s.tunable(rst.IN[spare], false);
  auto& rst_m1 = s.add<Or<4>>("RST_M1", q, {i.link_alarm, "H_SER_LAT.LATCH_R", "RST_ENTER.OR"});
  s.tunable(rst_m1.IN[3], false);
  s.wire(s.block<ZMinus1B>("RST_ENTR_Z", RateGroup::R160).IN, "RST_ENTR.OR");
  s.wire(s.block<ZMinus1B>("RST_M1_Z", RateGroup::R160).IN, "RST_M1.OR");

  // The target: the later of the Modbus and the taken display value, else
  // the present setpoint.
  if (i.spare_select) {
    auto& mux = s.add<AMuxHss<3>>("ENTRD_MUX", q, {i.present, "GOTO_M1_SP.LATCH_R", "H_SER_LAT.LATCH_R"});
    s.tunable(mux.SEL[2], false);
    s.wire(mux.IN[0], "M1_SMP_TUN.SAMP_TUNE");
    s.wire(mux.IN[1], taken + ".A_SW");
    s.wire(mux.IN[2], 0);
  } else {
    s.add<AMuxHss<2>>("ENTRD_MUX", q,
                      {i.present, "GOTO_M1_SP.LATCH_R", "H_SER_LAT.LATCH_R", "M1_SMP_TUN.SAMP_TUNE", taken + ".A_SW"});
  }

  // After the ramp: the entered move ends once the setpoint has reached its
  // target with no go pulse standing.
  q = i.q80;
  s.add<And<2>>("AT_ENTRED", q, {"H_SER_OK_NOT.NOT", i.arrived});
}

}  // namespace family_entrd
