/*
 * Declares the inner blocks of one supervision instance and wires them by pin name, so a block can
 * be named before it is declared. The fast domain tracks the highest and lowest process and droop
 * values between window pulses and compares each spread with a limit, and it turns the tuner's
 * codes into flags and texts. The 40 ms domain reads those flags, decides when a window ends and
 * sends RST_PULSE back, which restarts the peak holds. The two domains therefore depend on each
 * other's block names, and renaming a block means changing the strings in both.
 */
#include "blocks/autotune_sup.h"

#include <cmath>
#include <string>

#include "blocks/RunOptiPID.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"

// Needs the application to be loaded already, because block_period throws otherwise. The step is
// rounded, not truncated: 0.04 as a float is slightly below 0.04, and truncating would give 39999
// µs instead of 40000.
void TimeAccum::init() {
  T = block_period(this);
  step_us = static_cast<std::uint32_t>(std::lround(static_cast<double>(T) * 1e6));
}

void TimeAccum::pass() {
  // Reset is tested before enable, so it wins when both are 1, and both outputs are cleared
  // together.
  if (on(*RST)) {
    *OUT_1 = 0.0f;
    *ELAP_TIME = {0, 0};
    return;
  }
  if (!on(*ENBL)) return;
  *OUT_1 = finite_or_zero(*OUT_1 + T);
  std::uint32_t us = ELAP_TIME->usec + step_us;
  // One subtraction is enough while the period is below a second, since usec stays under 1000000.
  // For example 960000 + 40000 gives 1000000, which becomes 0 with one second carried.
  if (us >= 1000000u) {
    us -= 1000000u;
    ELAP_TIME->sec = wrap_add(ELAP_TIME->sec, 1);
  }
  ELAP_TIME->usec = us;
}

namespace {

// Texts of the alarm values 1 ... 64, built once.
struct AlarmTexts {
  std::array<std::string, 64> text;
  AlarmTexts() {
    for (int v = 1; v <= 64; ++v) {
      // v & (v - 1) clears the lowest set bit, so 0 means that v is a single bit. Other values get
      // a list: 5 has bits 1 and 4 and gives "1, 4". The bit loop can stop at 32 because 64 is
      // itself a single bit.
      if ((v & (v - 1)) == 0) {
        text[v - 1] = opti_alarm_text(v);
        continue;
      }
      std::string list;
      for (int b = 1; b <= 32; b <<= 1)
        if (v & b) list += (list.empty() ? "" : ", ") + std::to_string(b);
      text[v - 1] = list;
    }
  }
};

// Built on the first call and unchanged afterwards, so the c_str() pointers handed out from it
// stay valid until the program ends.
const AlarmTexts& alarm_texts() {
  static const AlarmTexts t;
  return t;
}

// Peak hold of one value since the last window pulse: the high and low
// selects against their unit delays (limits 0 to 1e38).
void peak_selects(SheetDecl& s, PassSeq& q, const std::string& sfx, const std::string& value) {
  // Each select compares the live value with its own result from the pass before, which comes back
  // through a reset switch and a unit delay declared in fast_domain.
  s.add<Hss<2>>("HOLD_HI_" + sfx, q, {"SPD_HI_Z_" + sfx + ".ZMINUS1", value, 1e38, 0});
  s.add<Lss<2>>("HOLD_LO_" + sfx, q, {"SPD_LO_Z_" + sfx + ".ZMINUS1", value, 1e38, 0});
}

// Movement limit: 0.01 x sample x limit, then x the instance's fraction.
void move_limit(SheetDecl& s, PassSeq& q, const std::string& name, const std::string& frac_name,
                const std::string& sample, const std::string& limit) {
  // A sample of 3600 with a limit of 2 gives 0.01 x 3600 x 2 = 72, and the default fraction 0.1
  // brings it down to 7.2. The fraction can be tuned from 0.01 to 1.
  s.add<Multiply<3>>(name, q, {0.01, sample, limit});
  auto& frac = s.add<Multiply<2>>(frac_name, q, {name + ".MULTIPLY"});
  s.tunable(frac.IN[1], 0.1, 0.01, 1);
}

void fast_domain(SheetDecl& s, const OptiStatusWiring& w, PassSeq& q) {
  // 1-2. Samples at the window pulse; the droop movement limit.
  s.add<SampleHold<2>>("SPD_SAMP", q, {"RST_PULSE.B_ACTION", w.process, w.droop});
  // The limit is based on the value sampled at the last window pulse, so it does not drift with
  // the live value during the window.
  move_limit(s, q, "DROOP_MV_LMT", "DROOP_MV_LMT_MULT", "SPD_SAMP.OUT_2", w.droop_mv_limit);

  // 3-6. Droop peak-to-peak movement and its compare.
  peak_selects(s, q, "DROOP", w.droop);
  auto& droop_noise = s.add<Subtract>("DROOP_NOISE_MAX", q, {"HOLD_HI_DROOP.HSS_BUS", "HOLD_LO_DROOP.LSS_BUS"});
  s.add<ACompare>("HI_DROOP_MV", q, {"DROOP_NOISE_MAX.SUBTRACT", "DROOP_MV_LMT_MULT.MULTIPLY"});
  // The first input is only a placeholder here; the branches below either make it tunable or wire
  // it. While it is false, droop movement cannot contribute to HIGH_NOISE.
  auto& droop_rdy = s.add<And<2>>("DROOP_N_RDY", q, {0, "HI_DROOP_MV.A_COMPARE"});
  if (w.droop_in_use.empty()) {
    s.tunable(droop_rdy.IN[0], false);
    s.alias("DROOP_ACTIVE", droop_rdy.IN[0]);
  } else {
    s.wire(droop_rdy.IN[0], w.droop_in_use);
  }

  // 7-8. Fault code compare; the reset and its 0.5 s pulse.
  s.add<IName>("OPID_FLTS_IN_1", q, {w.fault});
  s.add<ICompare>("FLT_FLAG", q, {"OPID_FLTS_IN_1.I_NAME"});
  s.add<BName>("RESET_FLT", q, {w.fault_reset});
  s.add<OneShot>("FLT_SAMPL", q, {"RESET_FLT.B_NAME", 0.5});

  // 9-10. Process peak-to-peak movement, its limit and compare.
  peak_selects(s, q, "SPD", w.process);
  auto& noise = s.add<Subtract>("NOISE_MAX", q, {"HOLD_HI_SPD.HSS_BUS", "HOLD_LO_SPD.LSS_BUS"});
  move_limit(s, q, "PROC_MV_LMT", "PROC_MV_LMT_MULTIPLY", "SPD_SAMP.OUT_1", w.proc_mv_limit);
  s.add<ACompare>("HI_SPD_MV", q, {"NOISE_MAX.SUBTRACT", "PROC_MV_LMT_MULTIPLY.MULTIPLY"});

  // 11-12. Fault latch and the held fault code.
  auto& latch = s.add<Latch>("OPTI_FLT", q, {"FLT_FLAG.GT", "RESET_FLT.B_NAME"});
  // The load is requested by the latch and also by the reset pulse, so the reset that releases the
  // latch still brings a load of the tuner's present code.
  s.add<Or<2>>("SET_FLTVAL", q, {"OPTI_FLT.LATCH", "FLT_SAMPL.ONE_SHOT"});
  // The held fault code: loaded within its own range 0 ... 20.
  auto& hold = s.block<SampledITune>("HOLD_FLT", q);
  s.tunable(hold.TUNE, 0, 0, 20);
  s.wire(hold.LOAD, "SET_FLTVAL.OR");
  s.wire(hold.LOAD_VAL, w.fault);
  s.preset(hold.LO_LIM, 0);
  s.preset(hold.HI_LIM, 30);

  // 13. Reset switches of the peak holds and their unit delays.
  s.add<ASw>("HOLD_RST_HI_DROOP", q, {"RST_PULSE.B_ACTION", 0, "HOLD_HI_DROOP.HSS_BUS"});
  s.add<ASw>("HOLD_RST_HI_SPD", q, {"RST_PULSE.B_ACTION", 0, "HOLD_HI_SPD.HSS_BUS"});
  s.add<ASw>("HOLD_RST_LO_DROOP", q, {"RST_PULSE.B_ACTION", 20000, "HOLD_LO_DROOP.LSS_BUS"});
  s.add<ASw>("HOLD_RST_LO_SPD", q, {"RST_PULSE.B_ACTION", 20000, "HOLD_LO_SPD.LSS_BUS"});
  for (const char* z : {"SPD_HI_Z_DROOP", "SPD_LO_Z_DROOP", "SPD_HI_Z_SPD", "SPD_LO_Z_SPD"}) {
    auto& d = s.block<ZMinus1>(z, q.group);
    const std::string name = z;
    // The switch name is cut from fixed positions of the delay name: SPD_LO_Z_DROOP gives LO and
    // DROOP, hence HOLD_RST_LO_DROOP. A delay name with another layout would wire to the wrong
    // switch.
    const std::string hilo = name.substr(4, 2), what = name.substr(9);
    s.wire(d.IN, "HOLD_RST_" + hilo + "_" + what + ".A_SW");
  }

  // 14. Status and the fault status 11.
  s.add<IName>("OPID_STATUS_IN_1", q, {w.status});
  s.add<ICompare>("OPTI_11_FLT", q, {"OPID_STATUS_IN_1.I_NAME", 11});
  s.add<Not>("NOT_FLT", q, {"OPTI_11_FLT.EQ"});

  // 15. Texts.
  auto& alms = s.add<IToStr<64>>("OPID_ALMS", q, {w.alarm});
  for (int v = 1; v <= 64; ++v) alms.text[v - 1] = alarm_texts().text[v - 1].c_str();
  alms.dflt = "None";
  auto& flts = s.add<IToStr<20>>("OPID_FLTS", q, {"HOLD_FLT.SAMP_ITUNE"});
  for (int v = 1; v <= 20; ++v) flts.text[v - 1] = opti_fault_text(v);
  flts.dflt = "None";
  auto& stat = s.add<IToStr<16>>("OPID_STATUS", q, {"OPID_STATUS_IN_1.I_NAME"});
  for (int v = 1; v <= 16; ++v) stat.text[v - 1] = opti_status_text(v);
  stat.dflt = "OFF";

  // 16-17. Status flags.
  auto& dyn = s.add<ICompare>("OPTIDYN_ON", q, {"OPID_STATUS_IN_1.I_NAME"});
  // With the default 8 the flag needs a status of 9 or more, and NOT_FLT then takes out 11, which
  // lies in that range but is a fault.
  s.tunable(dyn.IN_2, 8, 7, 20);
  auto& in_use = s.add<And<2>>("OPTIDYN_IN_USE", q, {"OPTIDYN_ON.GT", "NOT_FLT.NOT"});
  auto& cmplt = s.add<ICompare>("OPTI_CMPLT", q, {"OPID_STATUS_IN_1.I_NAME"});
  s.tunable(cmplt.IN_2, 16, 7, 20);
  s.add<ICompare>("OPTI_ON", q, {"OPID_STATUS_IN_1.I_NAME", 1});
  // True for a status above 1 and below the completion value, so 2 to 15 with the default 16;
  // status 1 alone counts as ready.
  auto& active = s.add<And<2>>("OPTI_ACTIVE", q, {"OPTI_CMPLT.LT", "OPTI_ON.GT"});
  s.add<BName>("OPTI_READY", q, {"OPTI_ON.EQ"});

  s.alias("FAULT_FLAG", latch.OUT);
  s.alias("OPTIDYN_USED", in_use.OUT);
  s.alias("FAULTS_STRING", flts.I_TO_STR);
  s.alias("ALMS_STRING", alms.I_TO_STR);
  s.alias("STATUS_STRING", stat.I_TO_STR);
  s.alias("OPTI_CMPLT_EQ", cmplt.EQ);
  s.alias("OPTI_ACTIVE_AND", active.OUT);
  s.alias("PROC_NOISE", noise.OUT);
  s.alias("DROOP_NOISE", droop_noise.OUT);
}

void domain_40ms(SheetDecl& s, const OptiStatusWiring& w, PassSeq& q) {
  const std::string settling_time = "SETTLING_TIME.A_NAME";
  // 1-2. Setpoint steady for the settling time; the steady-time accumulator.
  s.add<Not>("NOT", q, {w.sp_moving});
  s.add<Delay>("SP_STEADY", q, {"NOT.NOT", settling_time});
  s.add<TimeAccum>("ACCUM", q, {"SP_STEADY.DELAY", "TIME_RST_Z.ZMINUS1_B"});

  // 3-4. Settling period after the tuner becomes ready, or while the setpoint
  // is not steady.
  auto& rdy = s.add<OneShot>("OPTI_STAT_RDY", q, {"OPTI_READY.B_NAME", settling_time});
  s.tunable(rdy.RST, false);
  s.add<Not>("SP_NOT_STEADY", q, {"SP_STEADY.DELAY"});
  s.add<Or<2>>("SP_NOT_STEADY_OR", q, {"OPTI_STAT_RDY.ONE_SHOT", "SP_NOT_STEADY.NOT"});
  s.add<And<2>>("SP_NOT_STEADY_OR_AND", q, {"SP_NOT_STEADY_OR.OR", "OPTI_READY.B_NAME"});
  auto& settling = s.add<BName>("SETTLING", q, {"SP_NOT_STEADY_OR_AND.AND"});

  // 5. High movement while ready.
  s.add<Or<2>>("HIGH_NOISE", q, {"HI_SPD_MV.A_COMPARE", "DROOP_N_RDY.AND"});
  s.add<And<2>>("HIGH_NOISE_AND", q, {"OPTI_READY.B_NAME", "HIGH_NOISE.OR"});
  s.add<Not>("NOT_HIGH", q, {"HIGH_NOISE_AND.AND"});

  // 6-8. Window boundaries: ready, setpoint just steady, or the steady time
  // reaching the settling time.
  s.add<OneShot>("SP_STEADY_OS", q, {"SP_STEADY.DELAY", 0.16});
  // The accumulator never goes below 0, so a threshold of -1 makes the compare true at once when
  // the setpoint has just become steady. Otherwise the window lasts until the accumulated time
  // reaches the settling time, 30 s by default.
  s.add<ASw>("RST_OS", q, {"SP_STEADY_OS.ONE_SHOT", -1, settling_time});
  s.add<ACompare>("RST", q, {"ACCUM.OUT_1", "RST_OS.A_SW"});
  s.add<OneShot>("OPTI_RDY_OS", q, {"OPTI_READY.B_NAME", 0.16});
  s.add<BActionN<2, 0>>("RST_PULSE", q, {5, 0, "RST.A_COMPARE", "OPTI_RDY_OS.ONE_SHOT"});

  // 9-11. The high-movement latch and the caution.
  s.add<And<2>>("NO_LONGER_HIGH", q, {"NOT_HIGH.NOT", "RST_PULSE.B_ACTION"});
  s.add<Or<3>>("RST_NOISE", q, {"SP_NOT_STEADY.NOT", "OPTI_ON.GT", "NO_LONGER_HIGH.AND"});
  s.add<LatchR>("HIGH_NOISE_LATCH", q, {"HIGH_NOISE_AND.AND", "RST_NOISE.OR"});
  auto& noise_high = s.add<BName>("NOISE_HIGH", q, {"HIGH_NOISE_LATCH.LATCH_R"});
  s.add<Or<2>>("CAUTION", q, {"SETTLING.B_NAME", "NOISE_HIGH.B_NAME"});
  auto& caution = s.add<BName>("OPTI_CAUTION", q, {"CAUTION.OR"});

  // 12. The accumulator restarts one pass after a window boundary.
  auto& z = s.block<ZMinus1B>("TIME_RST_Z", RateGroup::R40);
  s.wire(z.IN, "RST.A_COMPARE");

  s.alias("OPTI_TEST_CAUTION", caution.B_NAME);
  s.alias("SP_SETTLING", settling.B_NAME);
  s.alias("SIGNAL_NOISE_HIGH", noise_high.B_NAME);
}

}  // namespace

const char* opti_alarm_list_text(std::int32_t alarm) {
  return alarm >= 1 && alarm <= 64 ? alarm_texts().text[alarm - 1].c_str() : "None";
}

// The placement is taken by value, so the domains advance this call's own sequences and not the
// caller's.
void OPTI_STATUS(SheetDecl& ub, const OptiStatusWiring& w, OptiStatusPlacement at) {
  fast_domain(ub, w, at.fast);
  domain_40ms(ub, w, at.r40);
  // Both the steady delay and the window length in the 40 ms domain read this one value, so tuning
  // it changes them together.
  auto& settling_time = ub.add<AName>("SETTLING_TIME", at.r160);
  ub.tunable(settling_time.IN, 30, 0, 600);
}
