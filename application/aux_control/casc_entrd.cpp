// CASC_ENTRD: the entered cascade setpoint. A value entered on the service
// tool is taken on the go command when it lies within the setpoint range (an
// invalid entry is set back to the last taken value after a while); a value
// received on Modbus link 1 becomes the target once it has stood unchanged
// for the link's delay, or at once on its go-to coil. Either go-to cancels
// the other; the entered move ends on reaching the target, raise, lower, a
// trip, tracking, remote selection and a change of the Modbus scale.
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

constexpr const char* MIN_SP = "CASC_SETPT.MIN_SETPT.A_NAME";
constexpr const char* MAX_SP = "CASC_SETPT.MAX_SETPT.A_NAME";
constexpr const char* SCALE_CHANGE = "MOD_SCALE.CAS_CHG_OS.ONE_SHOT";
constexpr const char* LINK_ALARM = "IFACE_IN_CASC.MOD_LINK_ALARM.B_NAME";

void declare_CASC_ENTRD(AppDecl& app) {
  SheetDecl& s = app.sheet("CASC_ENTRD");

  // _R160_TASK_15, after the rates.
  PassSeq q{RateGroup::R160, 15, 3400};
  // The tool's value; an invalid one is set back on the rising edge of its
  // withdrawal delay of the previous pass.
  auto& entr = s.add<SampledTune>("ENTR_CASC_SP", q);
  s.tunable(entr.TUNE, 0, -1e30, 1e30, {.item = "QT_GOTO_ENTR_SP", .write_level = 1});
  s.tunable(entr.ENBL_ENTER, true);
  s.wire(entr.LO_LIM, -1e38);
  s.wire(entr.HI_LIM, 1e38);
  s.wire(entr.LOAD, "SAMPLE_Z.ZMINUS1_B");
  s.wire(entr.LOAD_VAL, "ENTR_SP_Z.ZMINUS1");
  s.add<ACompare>("SP_MIN", q, {"ENTR_CASC_SP.SAMP_TUNE", MIN_SP, 0});
  s.add<AndInv<1, 1>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE"});
  s.add<ACompare>("SP_MAX", q, {MAX_SP, "ENTR_CASC_SP.SAMP_TUNE", 0});
  s.add<AndInv<1, 1>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE"});
  s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"});
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"});
  s.add<And<2>>("GOTO_CMD", q, {"IFACE_IN_CASC.CAS_TUN_OK.B_NAME", "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<ASw>("ENTR_CASC_SP_A_SW", q, {"H_SER_OK.ONE_SHOT", "ENTR_CASC_SP.SAMP_TUNE", "ENTR_SP_Z.ZMINUS1"});
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R160).IN, "ENTR_CASC_SP_A_SW.A_SW");
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "RST_ENTR_Z.ZMINUS1_B"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "LIMITED.DELAY");

  // The Modbus value: sampled after a go-to, at the power-up message pulse,
  // when the link is healthy again and after a change of its scale.
  s.wire(s.block<ZMinus1>("M1_AW3_Z", RateGroup::R160).IN, "MOD_SCALE.CASC_MOD1.DIVIDE");
  s.add<ALimiter>("M1_SP_LMT", q, {"M1_AW3_Z.ZMINUS1", MIN_SP, MAX_SP});
  auto& m1 = s.add<SampledTune>("M1_SMP_TUN", q);
  s.tunable(m1.TUNE, 0, -20000, 20000);
  s.wire(m1.ENBL_ENTER, 0);
  s.wire(m1.LO_LIM, MIN_SP);
  s.wire(m1.HI_LIM, MAX_SP);
  s.wire(m1.LOAD, "SAMPLEMOD1.ZMINUS1_B");
  s.wire(m1.LOAD_VAL, "M1_SP_LMT.A_LIMITER");
  s.add<ACompare>("M1_EQUAL", q, {"M1_SP_LMT.A_LIMITER", "M1_SMP_TUN.SAMP_TUNE", 0});
  s.add<Nor<3>>("M1_CHANGED", q, {SCALE_CHANGE, LINK_ALARM, "M1_EQUAL.A_EQUAL"});
  s.add<Delay>("M1_DELAY", q, {"M1_CHANGED.NOR", "MOD.AW_DLY.A_NAME", 0});
  s.add<Or<2>>("MOD1_GO_TO", q, {"M1_DELAY.DELAY", "MOD_BW.BW_CMD.SEL_29"});
  s.add<And<2>>("USE_MOD1", q, {"RMT_LOCAL.ANY_MOD_EN.OR", "MOD1_GO_TO.OR"});
  s.add<OneShot>("M1_PLS", q, {"USE_MOD1.AND", 1, SCALE_CHANGE});
  s.add<Or<4>>("SMPL_M1", q,
               {"MOD_SCALE.CAS_RST_OR.OR", "M1_PLS.ONE_SHOT", "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT",
                "ALARMS.LK1_NT_PLS.ONE_SHOT"});
  s.wire(s.block<ZMinus1B>("SAMPLEMOD1", RateGroup::R160).IN, "SMPL_M1.OR");
  s.add<LatchR>("GOTO_M1_SP", q, {"M1_PLS.ONE_SHOT", "RST_M1_Z.ZMINUS1_B"});

  // Resets: each go-to cancels the other one 160 ms frame later.
  s.add<Or<2>>("GO_CMD_OR", q, {"H_SER_OK.ONE_SHOT", "M1_PLS.ONE_SHOT"});
  s.add<Not>("H_SER_OK_NOT", q, {"GO_CMD_OR.OR"});
  s.add<Or<6>>("RST_ENTER", q,
               {"SHUTDOWNS.ANY_SD.B_NAME", "IFACE_OUT_CASC.REM_CAS_SEL.B_NAME", "CASC_RATE.EN_TRACK.AND",
                "CASC_R_L.RSE_OR_LWR.OR", "AT_ENTRED.AND", SCALE_CHANGE});
  auto& rst = s.add<Or<3>>("RST_ENTR", q);
  s.tunable(rst.IN[0], false);  // spare
  s.wire(rst.IN[1], "RST_ENTER.OR");
  s.wire(rst.IN[2], "GOTO_M1_SP.LATCH_R");
  auto& rst_m1 = s.add<Or<4>>("RST_M1", q, {LINK_ALARM, "H_SER_LAT.LATCH_R", "RST_ENTER.OR"});
  s.tunable(rst_m1.IN[3], false);
  s.wire(s.block<ZMinus1B>("RST_ENTR_Z", RateGroup::R160).IN, "RST_ENTR.OR");
  s.wire(s.block<ZMinus1B>("RST_M1_Z", RateGroup::R160).IN, "RST_M1.OR");

  // The target: the tool's taken value, else the Modbus value, else the
  // setpoint of the last frame.
  s.add<AMuxHss<2>>("ENTRD_MUX", q,
                    {"CASC_SETPT.SETPT_Z.ZMINUS1", "GOTO_M1_SP.LATCH_R", "H_SER_LAT.LATCH_R", "M1_SMP_TUN.SAMP_TUNE",
                     "ENTR_CASC_SP_A_SW.A_SW"});

  // _R80_TASK_3, last: the entered move ends once the setpoint has reached
  // its target with no go pulse standing.
  q = {RateGroup::R80, 3, 3900};
  s.add<And<2>>("AT_ENTRED", q, {"H_SER_OK_NOT.NOT", "CASC_SETPT.SETPT.P_LIM_3"});
}

}  // namespace

TC_REGISTER_SHEET(CASC_ENTRD, "aux_control", declare_CASC_ENTRD);
