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

void TimeAccum::init() {
  T = block_period(this);
  step_us = static_cast<std::uint32_t>(std::lround(static_cast<double>(T) * 1e6));
}

void TimeAccum::pass() {
  if (on(*RST)) {
    *OUT_1 = 0.0f;
    *ELAP_TIME = {0, 0};
    return;
  }
  if (!on(*ENBL)) return;
  *OUT_1 = finite_or_zero(*OUT_1 + T);
  std::uint32_t us = ELAP_TIME->usec + step_us;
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

const AlarmTexts& alarm_texts() {
  static const AlarmTexts t;
  return t;
}

// Places the blocks of one domain at consecutive positions of one task function.
struct Placer {
  SheetDecl& s;
  RateGroup g;
  int fn, pos;
  template <class T> T& add(const std::string& name) {
    T& b = s.block<T>(name, g);
    return b;
  }
  template <class T> void run(T& b) { s.run(b, fn, pos++); }
};

void saved_tune(SheetDecl& s, PinBase& pin, double init, double min, double max) {
  s.tune(pin, {.init = init, .min = min, .max = max, .saved = true});
}

// Peak hold of one value since the last window pulse: HOLD_HI_x / HOLD_LO_x
// selects against their unit delays, the subtract of their outputs, and the
// reset switches that feed the unit delays.
struct PeakHold {
  Hss<2>* hi;
  Lss<2>* lo;
};

PeakHold peak_selects(Placer& f, const std::string& sfx, const std::string& value) {
  SheetDecl& s = f.s;
  auto& hi = f.add<Hss<2>>("HOLD_HI_" + sfx);
  s.wire(hi.IN[0], "SPD_HI_Z_" + sfx + ".ZMINUS1");
  s.wire(hi.IN[1], value);
  s.preset(hi.LO_LIM, 0);
  s.preset(hi.HI_LIM, 1e38);
  f.run(hi);
  auto& lo = f.add<Lss<2>>("HOLD_LO_" + sfx);
  s.wire(lo.IN[0], "SPD_LO_Z_" + sfx + ".ZMINUS1");
  s.wire(lo.IN[1], value);
  s.preset(lo.LO_LIM, 0);
  s.preset(lo.HI_LIM, 1e38);
  f.run(lo);
  return {&hi, &lo};
}

void reset_switch(Placer& f, const std::string& name, double reset_value, const std::string& held) {
  auto& sw = f.add<ASw>(name);
  f.s.wire(sw.CTRL, "RST_PULSE.B_ACTION");
  f.s.preset(sw.NO, reset_value);
  f.s.wire(sw.NC, held);
  f.run(sw);
}

// Movement limit: 0.01 x sample x limit, then x the instance's fraction.
void move_limit(Placer& f, const std::string& name, const std::string& frac_name, const std::string& sample,
                const std::string& limit) {
  SheetDecl& s = f.s;
  auto& lmt = f.add<Multiply<3>>(name);
  s.preset(lmt.IN[0], 0.01);
  s.wire(lmt.IN[1], sample);
  s.wire(lmt.IN[2], limit);
  f.run(lmt);
  auto& frac = f.add<Multiply<2>>(frac_name);
  s.wire(frac.IN[0], name + ".MULTIPLY");
  saved_tune(s, frac.IN[1], 0.1, 0.01, 1);
  f.run(frac);
}

void compare_limit(Placer& f, const std::string& name, const std::string& noise, const std::string& limit) {
  auto& c = f.add<ACompare>(name);
  f.s.wire(c.IN_1, noise);
  f.s.wire(c.IN_2, limit);
  f.run(c);
}

ICompare& int_compare(Placer& f, const std::string& name, const std::string& value) {
  auto& c = f.add<ICompare>(name);
  f.s.wire(c.IN_1, value);
  return c;
}

template <class T> T& one_input(Placer& f, const std::string& name, const std::string& src) {
  auto& b = f.add<T>(name);
  f.s.wire(b.IN, src);
  f.run(b);
  return b;
}

template <class T> T& two_inputs(Placer& f, const std::string& name, const std::string& a, const std::string& b) {
  auto& blk = f.add<T>(name);
  if constexpr (requires { blk.IN_1; }) {
    f.s.wire(blk.IN_1, a);
    f.s.wire(blk.IN_2, b);
  } else {
    f.s.wire(blk.IN[0], a);
    f.s.wire(blk.IN[1], b);
  }
  f.run(blk);
  return blk;
}

void fast_domain(SheetDecl& s, const OptiStatusWiring& w, const OptiStatusPlacement& at) {
  Placer f{s, at.fast, at.fast_fn, at.fast_pos};

  // 1-2. Samples at the window pulse; the droop movement limit.
  auto& samp = f.add<SampleHold<2>>("SPD_SAMP");
  s.wire(samp.TRIGGER, "RST_PULSE.B_ACTION");
  s.wire(samp.IN[0], w.process);
  s.wire(samp.IN[1], w.droop);
  f.run(samp);
  move_limit(f, "DROOP_MV_LMT", "DROOP_MV_LMT_MULT", "SPD_SAMP.OUT_2", w.droop_mv_limit);

  // 3-6. Droop peak-to-peak movement and its compare.
  peak_selects(f, "DROOP", w.droop);
  auto& droop_noise = two_inputs<Subtract>(f, "DROOP_NOISE_MAX", "HOLD_HI_DROOP.HSS_BUS", "HOLD_LO_DROOP.LSS_BUS");
  compare_limit(f, "HI_DROOP_MV", "DROOP_NOISE_MAX.SUBTRACT", "DROOP_MV_LMT_MULT.MULTIPLY");
  auto& droop_rdy = f.add<And<2>>("DROOP_N_RDY");
  if (w.droop_in_use.empty()) {
    s.tune(droop_rdy.IN[0], {.saved = true});
    s.alias("DROOP_ACTIVE", droop_rdy.IN[0]);
  } else {
    s.wire(droop_rdy.IN[0], w.droop_in_use);
  }
  s.wire(droop_rdy.IN[1], "HI_DROOP_MV.A_COMPARE");
  f.run(droop_rdy);

  // 7-8. Fault code compare; the reset and its 0.5 s pulse.
  one_input<IName>(f, "OPID_FLTS_IN_1", w.fault);
  auto& flt_flag = int_compare(f, "FLT_FLAG", "OPID_FLTS_IN_1.I_NAME");
  f.run(flt_flag);
  one_input<BName>(f, "RESET_FLT", w.fault_reset);
  auto& flt_sampl = f.add<OneShot>("FLT_SAMPL");
  s.wire(flt_sampl.TRIGGER, "RESET_FLT.B_NAME");
  s.preset(flt_sampl.DLY_TIME, 0.5);
  f.run(flt_sampl);

  // 9-10. Process peak-to-peak movement, its limit and compare.
  peak_selects(f, "SPD", w.process);
  auto& noise = two_inputs<Subtract>(f, "NOISE_MAX", "HOLD_HI_SPD.HSS_BUS", "HOLD_LO_SPD.LSS_BUS");
  move_limit(f, "PROC_MV_LMT", "PROC_MV_LMT_MULTIPLY", "SPD_SAMP.OUT_1", w.proc_mv_limit);
  compare_limit(f, "HI_SPD_MV", "NOISE_MAX.SUBTRACT", "PROC_MV_LMT_MULTIPLY.MULTIPLY");

  // 11-12. Fault latch and the held fault code.
  auto& latch = f.add<Latch>("OPTI_FLT");
  s.wire(latch.SET, "FLT_FLAG.GT");
  s.wire(latch.RST, "RESET_FLT.B_NAME");
  f.run(latch);
  two_inputs<Or<2>>(f, "SET_FLTVAL", "OPTI_FLT.LATCH", "FLT_SAMPL.ONE_SHOT");
  auto& hold = f.add<HeldCode>("HOLD_FLT");
  hold.load_lo = 0;
  hold.load_hi = 20;
  saved_tune(s, hold.TUNE, 0, 0, 20);
  s.wire(hold.LOAD, "SET_FLTVAL.OR");
  s.wire(hold.LOAD_VAL, w.fault);
  s.preset(hold.LO_LIM, 0);
  s.preset(hold.HI_LIM, 30);
  f.run(hold);

  // 13. Reset switches of the peak holds and their unit delays.
  reset_switch(f, "HOLD_RST_HI_DROOP", 0, "HOLD_HI_DROOP.HSS_BUS");
  reset_switch(f, "HOLD_RST_HI_SPD", 0, "HOLD_HI_SPD.HSS_BUS");
  reset_switch(f, "HOLD_RST_LO_DROOP", 20000, "HOLD_LO_DROOP.LSS_BUS");
  reset_switch(f, "HOLD_RST_LO_SPD", 20000, "HOLD_LO_SPD.LSS_BUS");
  for (const char* z : {"SPD_HI_Z_DROOP", "SPD_LO_Z_DROOP", "SPD_HI_Z_SPD", "SPD_LO_Z_SPD"}) {
    auto& d = f.add<ZMinus1>(z);
    const std::string name = z;
    const std::string hilo = name.substr(4, 2), what = name.substr(9);
    s.wire(d.IN, "HOLD_RST_" + hilo + "_" + what + ".A_SW");
  }

  // 14. Status and the fault status 11.
  one_input<IName>(f, "OPID_STATUS_IN_1", w.status);
  auto& st11 = int_compare(f, "OPTI_11_FLT", "OPID_STATUS_IN_1.I_NAME");
  s.preset(st11.IN_2, 11);
  f.run(st11);
  one_input<Not>(f, "NOT_FLT", "OPTI_11_FLT.EQ");

  // 15. Texts.
  auto& alms = f.add<IToStr<64>>("OPID_ALMS");
  for (int v = 1; v <= 64; ++v) alms.text[v - 1] = alarm_texts().text[v - 1].c_str();
  alms.dflt = "None";
  s.wire(alms.IN, w.alarm);
  f.run(alms);
  auto& flts = f.add<IToStr<20>>("OPID_FLTS");
  for (int v = 1; v <= 20; ++v) flts.text[v - 1] = opti_fault_text(v);
  flts.dflt = "None";
  s.wire(flts.IN, "HOLD_FLT.SAMP_ITUNE");
  f.run(flts);
  auto& stat = f.add<IToStr<16>>("OPID_STATUS");
  for (int v = 1; v <= 16; ++v) stat.text[v - 1] = opti_status_text(v);
  stat.dflt = "OFF";
  s.wire(stat.IN, "OPID_STATUS_IN_1.I_NAME");
  f.run(stat);

  // 16-17. Status flags.
  auto& dyn = int_compare(f, "OPTIDYN_ON", "OPID_STATUS_IN_1.I_NAME");
  saved_tune(s, dyn.IN_2, 8, 7, 20);
  f.run(dyn);
  auto& in_use = two_inputs<And<2>>(f, "OPTIDYN_IN_USE", "OPTIDYN_ON.GT", "NOT_FLT.NOT");
  auto& cmplt = int_compare(f, "OPTI_CMPLT", "OPID_STATUS_IN_1.I_NAME");
  saved_tune(s, cmplt.IN_2, 16, 7, 20);
  f.run(cmplt);
  auto& opti_on = int_compare(f, "OPTI_ON", "OPID_STATUS_IN_1.I_NAME");
  s.preset(opti_on.IN_2, 1);
  f.run(opti_on);
  auto& active = two_inputs<And<2>>(f, "OPTI_ACTIVE", "OPTI_CMPLT.LT", "OPTI_ON.GT");
  one_input<BName>(f, "OPTI_READY", "OPTI_ON.EQ");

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

void domain_40ms(SheetDecl& s, const OptiStatusWiring& w, const OptiStatusPlacement& at) {
  Placer f{s, RateGroup::R40, at.r40_fn, at.r40_pos};

  // 1-2. Setpoint steady for the settling time; the steady-time accumulator.
  one_input<Not>(f, "NOT", w.sp_moving);
  auto& steady = f.add<Delay>("SP_STEADY");
  s.wire(steady.TRIGGER, "NOT.NOT");
  s.wire(steady.DLY_TIME, "SETTLING_TIME.A_NAME");
  f.run(steady);
  auto& accum = f.add<TimeAccum>("ACCUM");
  s.wire(accum.ENBL, "SP_STEADY.DELAY");
  s.wire(accum.RST, "TIME_RST_Z.ZMINUS1_B");
  f.run(accum);

  // 3-4. Settling period after the tuner becomes ready, or while the setpoint
  // is not steady.
  auto& rdy = f.add<OneShot>("OPTI_STAT_RDY");
  s.wire(rdy.TRIGGER, "OPTI_READY.B_NAME");
  s.wire(rdy.DLY_TIME, "SETTLING_TIME.A_NAME");
  s.tune(rdy.RST, {.saved = true});
  f.run(rdy);
  one_input<Not>(f, "SP_NOT_STEADY", "SP_STEADY.DELAY");
  two_inputs<Or<2>>(f, "SP_NOT_STEADY_OR", "OPTI_STAT_RDY.ONE_SHOT", "SP_NOT_STEADY.NOT");
  two_inputs<And<2>>(f, "SP_NOT_STEADY_OR_AND", "SP_NOT_STEADY_OR.OR", "OPTI_READY.B_NAME");
  auto& settling = one_input<BName>(f, "SETTLING", "SP_NOT_STEADY_OR_AND.AND");

  // 5. High movement while ready.
  two_inputs<Or<2>>(f, "HIGH_NOISE", "HI_SPD_MV.A_COMPARE", "DROOP_N_RDY.AND");
  two_inputs<And<2>>(f, "HIGH_NOISE_AND", "OPTI_READY.B_NAME", "HIGH_NOISE.OR");
  one_input<Not>(f, "NOT_HIGH", "HIGH_NOISE_AND.AND");

  // 6-8. Window boundaries: ready, setpoint just steady, or the steady time
  // reaching the settling time.
  auto& steady_os = f.add<OneShot>("SP_STEADY_OS");
  s.wire(steady_os.TRIGGER, "SP_STEADY.DELAY");
  s.preset(steady_os.DLY_TIME, 0.16);
  f.run(steady_os);
  auto& rst_os = f.add<ASw>("RST_OS");
  s.wire(rst_os.CTRL, "SP_STEADY_OS.ONE_SHOT");
  s.preset(rst_os.NO, -1);
  s.wire(rst_os.NC, "SETTLING_TIME.A_NAME");
  f.run(rst_os);
  compare_limit(f, "RST", "ACCUM.OUT_1", "RST_OS.A_SW");
  auto& rdy_os = f.add<OneShot>("OPTI_RDY_OS");
  s.wire(rdy_os.TRIGGER, "OPTI_READY.B_NAME");
  s.preset(rdy_os.DLY_TIME, 0.16);
  f.run(rdy_os);
  auto& pulse = f.add<BActionN<2, 0>>("RST_PULSE");
  s.preset(pulse.ACT_Q, 5);
  s.wire(pulse.IN[0], "RST.A_COMPARE");
  s.wire(pulse.IN[1], "OPTI_RDY_OS.ONE_SHOT");
  f.run(pulse);

  // 9-11. The high-movement latch and the caution.
  two_inputs<And<2>>(f, "NO_LONGER_HIGH", "NOT_HIGH.NOT", "RST_PULSE.B_ACTION");
  auto& rst_noise = f.add<Or<3>>("RST_NOISE");
  s.wire(rst_noise.IN[0], "SP_NOT_STEADY.NOT");
  s.wire(rst_noise.IN[1], "OPTI_ON.GT");
  s.wire(rst_noise.IN[2], "NO_LONGER_HIGH.AND");
  f.run(rst_noise);
  auto& latch = f.add<LatchR>("HIGH_NOISE_LATCH");
  s.wire(latch.SET, "HIGH_NOISE_AND.AND");
  s.wire(latch.RST, "RST_NOISE.OR");
  f.run(latch);
  auto& noise_high = one_input<BName>(f, "NOISE_HIGH", "HIGH_NOISE_LATCH.LATCH_R");
  two_inputs<Or<2>>(f, "CAUTION", "SETTLING.B_NAME", "NOISE_HIGH.B_NAME");
  auto& caution = one_input<BName>(f, "OPTI_CAUTION", "CAUTION.OR");

  // 12. The accumulator restarts one pass after a window boundary.
  auto& z = f.add<ZMinus1B>("TIME_RST_Z");
  s.wire(z.IN, "RST.A_COMPARE");

  s.alias("OPTI_TEST_CAUTION", caution.B_NAME);
  s.alias("SP_SETTLING", settling.B_NAME);
  s.alias("SIGNAL_NOISE_HIGH", noise_high.B_NAME);
}

}  // namespace

const char* opti_alarm_list_text(std::int32_t alarm) {
  return alarm >= 1 && alarm <= 64 ? alarm_texts().text[alarm - 1].c_str() : "None";
}

void OPTI_STATUS(SheetDecl& ub, const OptiStatusWiring& w, const OptiStatusPlacement& at) {
  fast_domain(ub, w, at);
  domain_40ms(ub, w, at);
  Placer f{ub, RateGroup::R160, at.r160_fn, at.r160_pos};
  auto& settling_time = f.add<AName>("SETTLING_TIME");
  saved_tune(ub, settling_time.IN, 30, 0, 600);
  f.run(settling_time);
}
