// AUX_ENTRD: the entered auxiliary setpoint. A value entered on the display
// or the tool is taken on the go command when it lies within the setpoint
// range (an invalid entry is set back to the last taken value after a
// while); a value received on Modbus link 1 becomes the target once it has
// differed from the taken one for the link's delay, or at once on its go-to
// coil. Either go-to cancels the other; the entered mode ends on reaching the
// target, raise, lower, power-up, a trip, remote selection, deactivation in
// controller mode and a change of the Modbus scale.
#include "blocks/compare.h"
#include "blocks/inverted_gate.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* MIN_SP = "IFACE_IN_AUX.MIN_AUX_SETPT.A_NAME";
constexpr const char* MAX_SP = "IFACE_IN_AUX.MAX_AUX_SETPT.A_NAME";
constexpr const char* SCALE_CHANGE = "IFACE_IN_AUX.AUX_CHG_OS.B_NAME";
constexpr const char* LINK_ALARM = "IFACE_IN_AUX.MOD_LINK_ALARM.B_NAME";

void declare_AUX_ENTRD(AppDecl& app) {
  SheetDecl& s = app.sheet("AUX_ENTRD");

  // _R160_TASK_59, after the rates.
  PassSeq q{RateGroup::R160, 59, 400};
  // The display and tool value; an invalid one is set back on the rising
  // edge of its withdrawal delay of the previous pass.
  auto& entr = s.add<SampledTune>("ENTR_AUX_SP", q);
  s.tunable(entr.TUNE, 0, -1e30, 1e30, {.item = "QT_GOTO_ENTR_SP", .write_level = 1});
  s.tunable(entr.ENBL_ENTER, true);
  s.wire(entr.LO_LIM, -1e38);
  s.wire(entr.HI_LIM, 1e38);
  s.wire(entr.LOAD, "SAMPLE_Z.ZMINUS1_B");
  s.wire(entr.LOAD_VAL, "ENTR_SP_Z.ZMINUS1");
  s.add<ACompare>("SP_MIN", q, {"ENTR_AUX_SP.SAMP_TUNE", MIN_SP, 0});
  s.add<AndInv<1, 1>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE"});
  s.add<ACompare>("SP_MAX", q, {MAX_SP, "ENTR_AUX_SP.SAMP_TUNE", 0});
  s.add<AndInv<1, 1>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE"});
  s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"});
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"});
  s.add<And<2>>("GOTO_CMD", q, {"IFACE_IN_AUX.AUX_TUN_OK.B_NAME", "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<ASw>("ENTR_AUX_SP_A_SW", q, {"H_SER_OK.ONE_SHOT", "ENTR_AUX_SP.SAMP_TUNE", "ENTR_SP_Z.ZMINUS1"});
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R160).IN, "ENTR_AUX_SP_A_SW.A_SW");
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "RST_ENTR_Z.ZMINUS1_B"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "LIMITED.DELAY");

  // The Modbus value: sampled when a go-to is taken, at the power-up message
  // pulse and when the link is healthy again.
  s.wire(s.block<ZMinus1>("M1_AW2_Z", RateGroup::R160).IN, "IFACE_IN_AUX.MOD_AUX_ENTRD_SCALE.A_NAME");
  s.add<ALimiter>("M1_SP_LMT", q, {"M1_AW2_Z.ZMINUS1", MIN_SP, MAX_SP});
  auto& m1 = s.add<SampledTune>("M1_SMP_TUN", q);
  s.tunable(m1.TUNE, 0, -20000, 20000);
  s.wire(m1.ENBL_ENTER, 0);
  s.wire(m1.LO_LIM, MIN_SP);
  s.wire(m1.HI_LIM, MAX_SP);
  s.wire(m1.LOAD, "SAMPLEMOD1.ZMINUS1_B");
  s.wire(m1.LOAD_VAL, "M1_SP_LMT.A_LIMITER");
  s.add<ACompare>("M1_EQUAL", q, {"M1_SP_LMT.A_LIMITER", "M1_SMP_TUN.SAMP_TUNE", 0});
  s.add<Nor<3>>("M1_CHANGED", q, {SCALE_CHANGE, LINK_ALARM, "M1_EQUAL.A_EQUAL"});
  s.add<Delay>("M1_DELAY", q, {"M1_CHANGED.NOR", "IFACE_IN_AUX.AUX_ENTRD_AW_DLY.A_NAME", 0});
  s.add<Or<2>>("MOD1_GO_TO", q, {"IFACE_IN_AUX.MOD_AUX_ENTRD_GO_TO.B_NAME", "M1_DELAY.DELAY"});
  s.add<And<2>>("USE_MOD1", q, {"IFACE_IN_AUX.USE_MOD1.B_NAME", "MOD1_GO_TO.OR"});
  s.add<OneShot>("M1_PLS", q, {"USE_MOD1.AND", 1, SCALE_CHANGE});
  s.add<Or<3>>("SMPL_M1", q,
               {"M1_PLS.ONE_SHOT", "IFACE_IN_AUX.MSG_PWR_UP_RST.B_NAME", "IFACE_IN_AUX.MOD_LK1_NT_PLS.B_NAME"});
  s.wire(s.block<ZMinus1B>("SAMPLEMOD1", RateGroup::R160).IN, "SMPL_M1.OR");
  s.add<LatchR>("GOTO_M1_SP", q, {"M1_PLS.ONE_SHOT", "RST_M1_Z.ZMINUS1_B"});

  // Resets: each go-to cancels the other in the next pass.
  s.add<Or<2>>("GO_CMD_OR", q, {"H_SER_OK.ONE_SHOT", "M1_PLS.ONE_SHOT"});
  s.add<Not>("H_SER_OK_NOT", q, {"GO_CMD_OR.OR"});
  s.add<Or<6>>("RST_ENTER", q,
               {"IFACE_IN_AUX.SD_PULSE.B_NAME", "IFACE_OUT_AUX.RMT_AUX_ACTIVE.B_NAME", "AT_ENTRED.AND",
                "AUX_R_L.AUX_BOTH.OR", "AUX_ACTIVE.DSBL_ENTER.AND", SCALE_CHANGE});
  auto& rst = s.add<Or<3>>("RST_ENTR", q, {"RST_ENTER.OR", "GOTO_M1_SP.LATCH_R"});
  s.tunable(rst.IN[2], false);
  auto& rst_m1 = s.add<Or<4>>("RST_M1", q, {LINK_ALARM, "H_SER_LAT.LATCH_R", "RST_ENTER.OR"});
  s.tunable(rst_m1.IN[3], false);
  s.wire(s.block<ZMinus1B>("RST_ENTR_Z", RateGroup::R160).IN, "RST_ENTR.OR");
  s.wire(s.block<ZMinus1B>("RST_M1_Z", RateGroup::R160).IN, "RST_M1.OR");

  // The target: the later of the Modbus and the taken display value, else
  // the present setpoint.
  auto& mux = s.add<AMuxHss<3>>("ENTRD_MUX", q,
                                {"IFACE_OUT_AUX.AUX_SP.A_NAME", "GOTO_M1_SP.LATCH_R", "H_SER_LAT.LATCH_R"});
  s.tunable(mux.SEL[2], false);
  s.wire(mux.IN[0], "M1_SMP_TUN.SAMP_TUNE");
  s.wire(mux.IN[1], "ENTR_AUX_SP_A_SW.A_SW");
  s.wire(mux.IN[2], 0);

  // _R80_TASK_46, after the ramp: the entered mode ends once the setpoint
  // has reached its target with no go pulse standing.
  q = {RateGroup::R80, 46, 600};
  s.add<And<2>>("AT_ENTRED", q, {"H_SER_OK_NOT.NOT", "AUX_SETPT.SETPT.P_LIM_3"});
}

}  // namespace

TC_REGISTER_SHEET(AUX_ENTRD, "aux_control", declare_AUX_ENTRD);
