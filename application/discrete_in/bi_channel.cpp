/*
 * Builds one discrete-input channel as a chain of small blocks on a sheet, in pieces the caller
 * places in the pass. The fast part takes the raw contact, applies the inversion latch and puts
 * out the signal. The 160 ms part picks a candidate function from the parameter or the wizard,
 * samples it, and derives the number, text, used flag and time-stamp flag from the sampled value.
 * It also sets the inversion latch that the fast part reads back. Function and inversion change
 * only while configuration is enabled.
 */
#include "application/discrete_in/bi_channel.h"

#include <stdexcept>

#include "application/common/sampled_int.h"
#include "application/common/settings.h"
#include "blocks/block_support.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/tunables.h"

// The position is the function number less one: "External Trip 2" at index 32 is function 33.
// Inserting or removing a row renumbers every function after it, so saved function parameters, the
// two trip ranges below and the flag table kDiFunctionFlag would no longer match the texts. A
// spare is put to use by replacing its text in place.
const std::array<const char*, 100> kBiFunctionTexts = {
    "---Not Used---",
    "Reset Command",
    "Speed Raise Command",
    "Speed Lower Command",
    "Generator Breaker",
    "Utility Tie Breaker",
    "Overspeed Test",
    "External Run",
    "Start Permissive 1",
    "Idle / Rated Command",
    "Halt/Continue Auto Start",
    "Override MPU Fault",
    "Select On-Line Dynamics",
    "Local / Remote",
    "Rmt Spd Setpt Enable",
    "Sync Enable",
    "Freq Control Arm/Disarm",
    "Casc Setpt Raise",
    "Casc Setpt Lower",
    "Casc Control Enable",
    "Rmt Casc Setpt Enable",
    "Aux Setpt Raise",
    "Aux Setpt Lower",
    "Aux Control Enable",
    "Rmt Aux Setpt Enable",
    "Spare 26",
    "Spare 27",
    "Spare 28",
    "Spare 29",
    "HP Valve Limiter Open",
    "HP Valve Limiter Close",
    "Controlled Shutdown(STOP)",
    "External Trip 2",
    "External Trip 3",
    "External Trip 4",
    "External Trip 5",
    "External Trip 6",
    "External Trip 7",
    "External Trip 8",
    "External Trip 9",
    "External Trip 10",
    "External Alarm 1",
    "External Alarm 2",
    "External Alarm 3",
    "External Alarm 4",
    "External Alarm 5",
    "External Alarm 6",
    "External Alarm 7",
    "External Alarm 8",
    "External Alarm 9",
    "Spare 51",
    "I/H Actuator 1 Fault",
    "I/H Actuator 2 Fault",
    "Speed Forward Enable",
    "Instant Min Gov/Load Speed",
    "Select Hot Start",
    "Remote KW Setpoint Enable",
    "Clock SYNC Pulse Contact",
    "Enable Rem SP for Isolated PID",
    "Isolated Controller Raise",
    "Isolated Controller Lower",
    "LP Valve Limiter Open",
    "LP Valve Limiter Close",
    "Extr/Adm Setpoint Raise",
    "Extr/Adm Setpoint Lower",
    "Extr/Adm Control Enable",
    "Extr/Adm Remote Setpoint Enable",
    "Enable Manual Extr/Adm (P) Demand",
    "Inlet Pressure Setpoint Raise",
    "Inlet Pressure Setpoint Lower",
    "Inlet Pressure Control Enable",
    "Inlet Pressure Remote Setpoint Enable",
    "Exhaust Pressure Setpoint Raise",
    "Exhaust Pressure Setpoint Lower",
    "Exhaust Pressure Control Enable",
    "Exhaust Pressure Remote SP Enable",
    "Select Priority",
    "Enable Decoupling",
    "Manual P Demand Raise",
    "Manual P Demand Lower",
    "Spare_81",
    "Spare_82",
    "Spare_83",
    "Spare_84",
    "Spare_85",
    "Spare_86",
    "Spare_87",
    "Spare_88",
    "External Trip 11",
    "External Trip 12",
    "External Trip 13",
    "External Trip 14",
    "External Trip 15",
    "External Alarm 10",
    "External Alarm 11",
    "External Alarm 12",
    "External Alarm 13",
    "External Alarm 14",
    "External Alarm 15",
    "Spare_100",
};

namespace {

// Running limits of the sampled function: far outside any function, so only a
// value written beyond them is limited.
constexpr double kFunctionLimit = 10000000.0;
// The functions a channel can take over.
constexpr int kFirstFunction = 1, kLastFunction = 100;
// External Trip 11 to 15, time-stamped like External Trip 2 to 10.
constexpr int kLateTripFirst = 89, kLateTripLast = 93;

// Time-stamp range flag: 1 for External Trip 2 to 10 (above 32 and below 42,
// from the two compares) and for External Trip 11 to 15 (89 to 93), whose
// event times the contact multiplexer hands to their shutdowns as well.
struct TsRangeFlag {
  static constexpr const char* type_name = "AND";
  PinB AND, ABOVE_32, BELOW_42;
  PinI FUNCTION;
  void pins(PinList& p) {
    p.out(AND, "AND");
    p.in(ABOVE_32, "IN_1");
    p.in(BELOW_42, "IN_2");
    p.in(FUNCTION, "FUNCTION");
  }
  // Both limits of the first range are exclusive and those of the second inclusive: 33 and 41 give
  // 1, 42 gives 0, 89 and 93 give 1, 94 gives 0.
  void pass() {
    const std::int32_t f = *FUNCTION;
    *AND = bit((on(*ABOVE_32) && on(*BELOW_42)) || (f >= kLateTripFirst && f <= kLateTripLast));
  }
};

// Rests on the order of the BiBlock enumerators: everything up to BiSignal belongs to the fast
// rate, everything after it to the 160 ms rate. A new enumerator's position therefore decides its
// rate.
bool fast_block(BiBlock b) { return b <= BiBlock::BiSignal; }

// A saved text of the channel (TAG, USAGE) with its interface pins: the
// service item QT_BI_<name> and the setting <name>_C, both the saved text, and
// <name>_OUT, its copy.
void saved_text(SheetDecl& s, PassSeq& q, const std::string& name, const std::string& init) {
  auto& t = s.add<SName>(name, q);
  s.tune(t.IN, {.saved = true, .text = init});
  s.alias("QT_BI_" + name, t.IN);
  s.alias(name + "_C", t.IN);
  s.alias(name + "_OUT", t.S_NAME);
}

// Blocks find each other by name strings such as "BI_ACTIV.XOR", so renaming a block means
// changing each string that reads it. The aliases are further names for the same pins and add no
// block of their own.
void declare_block(SheetDecl& s, const BiChannelWiring& w, BiBlock b, PassSeq& q) {
  switch (b) {
    case BiBlock::Signal:
      s.add<BName>("SIGNAL", q, {w.raw_input});
      break;
    case BiBlock::Activ:  // the latch as the last completed 160 ms pass left it
      s.add<Xor<2>>("BI_ACTIV", q, {"SIGNAL.B_NAME", "INVERTED.LATCH"});
      break;
    case BiBlock::BiSignal: {
      auto& sig = s.add<BName>("BI_SIGNAL", q, {"BI_ACTIV.XOR"});
      s.alias("SIGNAL_OUT", sig.B_NAME);
      break;
    }
    case BiBlock::EnaConfig:
      // The gate for both the function sampler and the inversion latch.
      s.add<BName>("ENA_CONFIG", q, {w.config_enable});
      break;
    case BiBlock::WizEna:
      s.add<BName>("WIZ_ENA", q, {w.wizard_enable});
      break;
    case BiBlock::Funct: {
      auto& f = s.add<IName>("FUNCT", q);
      // Writing this parameter changes only the candidate; the channel keeps its function until
      // the next sample pulse with configuration enabled.
      s.tunable(f.IN, w.function, kFirstFunction, w.function_max, {.write_level = 3});
      s.alias("QT_BI_FUNCT", f.IN);
      s.alias("FUNCT_C", f.IN);
      break;
    }
    case BiBlock::WizFunct:
      s.add<IName>("WIZ_FUNCT", q, {w.wizard_function});
      break;
    case BiBlock::BiSw:  // the wizard's function wins while the wizard is enabled
      // A change of the wizard switch is likewise only a new candidate until BI_FUNCTION samples
      // it.
      s.add<ISw>("BI_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
      break;
    case BiBlock::SamplePulse:
      s.add<BName>("SAMPLE_PULSE", q, {w.sample_pulse});
      break;
    case BiBlock::BiFunction: {
      // Takes the candidate, clamped to 1 ... 100, on each rising edge of the
      // pulse; while configuration is disabled nothing of it changes, its edge
      // memory included.
      settings::sampled_int(s, q, "BI_FUNCTION", 1, kFirstFunction, kLastFunction, {}, "ENA_CONFIG.B_NAME",
                            {.lo = -kFunctionLimit, .hi = kFunctionLimit, .load = "SAMPLE_PULSE.B_NAME",
                             .value = "BI_SW.I_SW"});
      break;
    }
    case BiBlock::FunctInt: {
      // This block and the text, used and range blocks read the sampled function, not FUNCT, so
      // they describe the function in force rather than one still waiting for its pulse.
      auto& f = s.add<IName>("FUNCT_INT", q, {"BI_FUNCTION.SAMP_ITUNE"});
      s.alias("FUNCT_INT_OUT", f.I_NAME);
      break;
    }
    case BiBlock::FunStrg: {
      auto& t = s.add<IToStr<100>>("BI_FUN_STRG", q, {"BI_FUNCTION.SAMP_ITUNE"});
      t.text = kBiFunctionTexts;
      t.dflt = kBiFunctionElseText;
      s.alias("FUNCT_STRING_OUT", t.I_TO_STR);
      break;
    }
    case BiBlock::Used: {
      // Function 1 is "---Not Used---" and the sample is never below 1, so greater than 1 means
      // used: 1 gives 0, 2 gives 1.
      auto& u = s.add<ICompare>("BI_USED", q, {"BI_FUNCTION.SAMP_ITUNE", kFirstFunction});
      s.alias("IS_USED_OUT", u.GT);
      break;
    }
    case BiBlock::GtFunc:
      s.add<ICompare>("GT_FUNC", q, {"BI_FUNCTION.SAMP_ITUNE", 32});
      break;
    case BiBlock::LrFunc:
      s.add<ICompare>("LR_FUNC", q, {"BI_FUNCTION.SAMP_ITUNE", 42});
      break;
    case BiBlock::TsRange: {
      auto& r = s.add<TsRangeFlag>("DI_TS_FUNC_RANGE", q, {"GT_FUNC.GT", "LR_FUNC.LT", "BI_FUNCTION.SAMP_ITUNE"});
      s.alias("DI_TS_FUNC_RANGE_AND", r.AND);
      break;
    }
    case BiBlock::EnaCnfgNot:
      s.add<Not>("ENA_CNFG_NOT", q, {"ENA_CONFIG.B_NAME"});
      break;
    case BiBlock::Invrt: {
      // This is the request, and SIG_INVERTED shows it as such; the signal itself is inverted by
      // the INVERTED latch.
      auto& inv = settings::boolean(s, q, "INVRT", false, {.write_level = 3});
      s.alias("QT_BI_INVRT", inv.IN);
      s.alias("INVRT_IN", inv.IN);
      s.alias("SIG_INVERTED", inv.B_NAME);
      break;
    }
    case BiBlock::InvNot:
      s.add<Not>("INV_NOT", q, {"INVRT.B_NAME"});
      break;
    case BiBlock::EnblRst:
      // With configuration enabled exactly one of set and reset is on: INVRT 1 sets the latch,
      // INVRT 0 resets it. With it disabled both are off, so a changed INVRT waits for the next
      // configuration window.
      s.add<And<2>>("ENBL_RST", q, {"INV_NOT.NOT", "ENA_CONFIG.B_NAME"});
      break;
    case BiBlock::InvInh:  // qualifier 1: on while inversion is asked inside the configuration window
      s.add<BAction>("INV_INH", q, {1, 0, "INVRT.B_NAME", "ENA_CNFG_NOT.NOT", 0, 0});
      break;
    case BiBlock::Inverted:  // set wins; held while configuration is disabled
      s.add<Latch>("INVERTED", q, {"INV_INH.B_ACTION", "ENBL_RST.AND"});
      break;
    case BiBlock::Tag:
      saved_text(s, q, "TAG", w.tag);
      break;
    case BiBlock::Usage:
      saved_text(s, q, "USAGE", w.usage);
      break;
    case BiBlock::End:
      break;
  }
}

}  // namespace

const char* bi_function_text(int n) {
  // The range test comes before the subtraction, so 0 or 101 gives the fallback text instead of an
  // index outside the table.
  return n >= kFirstFunction && n <= kLastFunction ? kBiFunctionTexts[static_cast<std::size_t>(n - 1)]
                                                   : kBiFunctionElseText;
}

// Declares the blocks from `from` up to but not including `to`, so consecutive calls can share a
// boundary without declaring a block twice; equal bounds declare nothing. Unless w.fast is R160, a
// range crossing from BiSignal into the later blocks needs two calls, each with its own q.
void bi_channel(SheetDecl& inst, const BiChannelWiring& w, BiBlock from, BiBlock to, PassSeq& q) {
  for (int k = static_cast<int>(from); k < static_cast<int>(to); ++k) {
    const auto b = static_cast<BiBlock>(k);
    const RateGroup g = fast_block(b) ? w.fast : RateGroup::R160;
    // Checked before each block, since a q of the wrong group would run it at the wrong rate.
    // Blocks earlier in the range are already declared when this throws.
    if (q.group != g)
      throw std::logic_error("discrete-input channel " + inst.path() + ": block " + std::to_string(k) +
                             " placed in another rate group");
    declare_block(inst, w, b, q);
  }
}
