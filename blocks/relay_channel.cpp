#include "blocks/relay_channel.h"

#include <stdexcept>

#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"

const std::array<const char*, 80> kRelayFunctionTexts = {
    "--- Not Used ---",
    "Summary Shutdown",
    "Summary Shutdown (Trip Relay)",
    "Summary Alarm",
    "All Alarms Clear",
    "Control Status OK",
    "Overspeed Trip",
    "Overspeed Test Enabled",
    "Speed PID in Control",
    "Remote Speed Setpoint Enabled",
    "Remote Speed Setpoint Active",
    "Underspeed Switch",
    "Auto Start Sequence Halted",
    "On-Line Speed PID Dynamics Mode",
    "Local Interface Mode Selected",
    "Frequency Control Armed",
    "Frequency Control",
    "Sync Input Enabled",
    "Sync / Loadshare Input Enabled",
    "Loadshare Mode Active",
    "Cascade Control Enabled",
    "Cascade Control Active",
    "Remote Cascade Setpoint Enabled",
    "Remote Cascade Setpoint Active",
    "Auxiliary Control Enabled",
    "Auxiliary Control Active",
    "Auxiliary PID in Control",
    "Remote Auxiliary Setpoint Enabled",
    "Remote Auxiliary Setpoint Active",
    "Unit Started",
    "Spare 31",
    "Spare 32",
    "Spare 33",
    "Spare 34",
    "HP Valve Limiter in Control",
    "Command from Modbus BW addresses",
    "Reset Pulse (2 sec)",
    "Open GEN Breaker Cmd",
    "Feed-Forward Enabled",
    "Feed-Forward Active",
    "Cascade PID in Control",
    "Ready to Start",
    "Spare 43",
    "Spare 44",
    "Unit OK (No SD)",
    "Remote KW SP Enabled",
    "Remote KW Setpoint Active",
    "Manual Relay Control",
    "Isolated Controller in Auto",
    "LP Valve Limiter in Control",
    "Extr/Adm Control Enabled",
    "Extr/Adm Control Active",
    "Extr/Adm PID In Control",
    "Remote Extr/Adm Setpoint Enabled",
    "Remote Extr/Adm Setpoint Active",
    "Inlet Pressure Control Enabled",
    "Inlet Pressure Control Active",
    "Inlet Pressure PID In Control",
    "Remote Inlet Pressure Setpoint Enabled",
    "Remote Inlet Pressure Setpoint Active",
    "Exhaust Pressure Control Enabled",
    "Exhaust Pressure Control Active",
    "Exhaust Pressure PID In Control",
    "Remote Exhaust Pressure SP Enabled",
    "Remote Exhaust Pressure SP Active",
    "Priority Selected",
    "Alternate Mode Enabled",
    "Controlling on Steam Map Limiter",
    "Priority Active",
    "Extr/Adm Input Failed",
    "Inlet Pressure Input Failed",
    "Exhaust Pressure Input Failed",
    "Zero Speed",
    "Spare_74",
    "Spare_75",
    "Spare_76",
    "Spare_77",
    "Spare_78",
    "Spare_79",
    "Spare_80",
};

const std::array<const char*, 35> kLevelSwitchTexts = {
    "--- Not Used ---",
    "Actual Speed",
    "Speed Setpoint",
    "KW Input",
    "Sync/Load Share Input",
    "Cascade Input",
    "Cascade Setpoint",
    "Auxiliary Input",
    "Auxiliary Setpoint",
    "Spare 10",
    "Spare 11",
    "HP Valve Limiter",
    "LSS Value",
    "HP Valve Demand Output",
    "HP2 Valve Demand Output",
    "Inlet Pressure",
    "Exhaust Pressure",
    "Customer Defined Monitor Input #1",
    "Customer Defined Monitor Input #2",
    "Customer Defined Monitor Input #3",
    "LP Valve Limiter",
    "LP Valve Demand",
    "Speed/Load Demand (S Demand)",
    "Extr/Adm Input",
    "Extr/Adm Setpoint",
    "Ext/Adm Demand (P Demand)",
    "Inlet Pressure Setpoint",
    "Inlet Pressure Demand (Q Demand)",
    "Exhaust Pressure Setpoint",
    "Exhaust Pressure Demand (R Demand)",
    "Spare_31",
    "Spare_32",
    "Spare_33",
    "Spare_34",
    "Spare_35",
};

namespace {

// Text of number n of a list; the range test on n - 1 taken unsigned also
// sends 0 and every negative number to the else text.
template <std::size_t N> const char* list_text(const std::array<const char*, N>& list, int n) {
  const auto k = static_cast<unsigned>(n) - 1u;
  return k < N ? list[k] : kRelayListElseText;
}

template <std::size_t N> EnumDecl list_enumeration(std::string name, const std::array<const char*, N>& list) {
  EnumDecl e{std::move(name), {}, kRelayListElseText};
  for (std::size_t k = 0; k < N; ++k) e.elements.emplace_back(static_cast<std::int32_t>(k + 1), list[k]);
  return e;
}

// Limits of the switching levels: the single-precision value nearest to 1e38.
constexpr double kLevelLimit = static_cast<double>(1e38f);
// Running limits of the two sampled functions.
constexpr double kFunctionLimit = 10000000.0;
// The relay function that keeps forcing on (manual relay control).
constexpr int kManualRelayControl = 48;


// A sampled integer tunable of the configuration half: enabled by E, loading V
// (limited to the tunable's own range, the list's) on a rising edge of P.
SampledITune& sampled_function(SheetDecl& s, const char* name, PassSeq& q, const char* enable, const char* pulse,
                               Src value, double lo, double hi, int entry) {
  auto& t = s.block<SampledITune>(name, q);
  s.wire(t.ENABLE, enable);
  s.wire(t.LOAD, pulse);
  s.wire(t.LOAD_VAL, value);
  s.wire(t.LO_LIM, lo);
  s.wire(t.HI_LIM, hi);
  s.wire(t.ENBL_ENTER, entry);
  return t;
}

// The tunable of a setting, written from `level` on: a flag starts false, a
// switching level starts at 0 within +/- kLevelLimit.
void tune_setting(SheetDecl& s, BName& b, std::int16_t level, SrcLoc loc) {
  s.tunable(b.IN, false, {.write_level = level}, loc);
}
void tune_setting(SheetDecl& s, AName& b, std::int16_t level, SrcLoc loc) {
  s.tunable(b.IN, 0, -kLevelLimit, kLevelLimit, {.write_level = level}, loc);
}

// A setting of the channel not gated by the configuration enable: block `name`
// (BName, AName) copies its saved tunable IN, which the service tool reaches as
// `item` and the instance's interface as `pin`.
template <class T>
T& setting(SheetDecl& s, PassSeq& q, const char* name, std::int16_t level, const char* item, const char* pin,
           SrcLoc loc = SrcLoc::current()) {
  auto& b = s.add<T>(name, q, {}, loc);
  tune_setting(s, b, level, loc);
  s.alias(item, b.IN);
  s.alias(pin, b.IN);
  return b;
}

// A function setting of the channel: block `name` copies its saved integer
// tunable IN (init, within 1 ... `last`, written from level 3 on), which the
// service tool reaches as `item` with the enumeration `e` of its list, and the
// instance's interface as `pin`.
IName& function_setting(SheetDecl& s, PassSeq& q, const char* name, int init, int last, const char* item,
                        const EnumDecl& e, const char* pin, SrcLoc loc = SrcLoc::current()) {
  auto& b = s.add<IName>(name, q, {}, loc);
  s.tunable(b.IN, init, 1, last, {.write_level = 3}, loc);
  s.alias(item, b.IN);
  s.enumeration(b.IN, e);
  s.alias(pin, b.IN);
  return b;
}

void fast_step(SheetDecl& s, const RelayChannelWiring& w, int step, PassSeq& q) {
  switch (step) {
    case 1: {  // relay-function select; function 36 takes the Modbus command
      auto& stat = s.add<BMuxN1<80>>("RLY_SEL_STAT", q, {"RLY_FUNCTION.SAMP_ITUNE"});
      for (int k = 1; k <= 80; ++k) {
        PinB& in = stat.IN[static_cast<std::size_t>(k - 1)];
        if (k != 36) {
          s.wire(in, "BO_MUX.SEL_STATES.LIST_" + std::to_string(k));
        } else if (!w.modbus_command.empty()) {
          s.wire(in, w.modbus_command);
        } else {
          // The relay's own Modbus command, written only by the service tool.
          // It energises the relay (given function 36), so it takes level 2,
          // as the forcing settings and the relay-state list's own inputs
          // (BO_MUX.SEL_STATES.IN_31 ... IN_48) that the tool sets: a session
          // at level 0 commands no relay.
          s.tunable(in, false, {.write_level = 2});
          s.alias("RLY_SEL_STAT_IN_36", in);
        }
      }
      break;
    }
    case 2: {  // level-switch select
      auto& lsw = s.add<AMuxN1<35>>("RLY_SEL_LSW", q, {"RLY_LVL_FUNCT.SAMP_ITUNE"});
      for (int k = 1; k <= 35; ++k)
        s.wire(lsw.IN[static_cast<std::size_t>(k - 1)], "BO_MUX.SEL_LSW.LIST_" + std::to_string(k));
      break;
    }
    case 3:
      s.add<LevelSwitch>("LSW_CALC", q, {"RLY_SEL_LSW.A_MUX_N_1", "LVL_ON.A_NAME", "LVL_OFF.A_NAME"});
      break;
    case 4:  // level-switch function 1 ("--- Not Used ---") switches nothing
      s.add<BSw>("LSW_CALC_NOT_USED", q, {"LSW_NOT_USED.EQ", 0, "LSW_CALC.B_OUT_1"});
      break;
    case 5:
      s.add<BSw>("RLY_OPTIONS", q, {"USE_LVL_SW.B_NAME", "LSW_CALC_NOT_USED.B_SW", "RLY_SEL_STAT.B_MUX_N_1"});
      break;
    case 6:
      s.add<Xor<2>>("RLY_INVERT", q, {"INVERTED.LATCH", "RLY_OPTIONS.B_SW"});
      break;
    case 7:  // a forced relay takes its forced state, not inverted
      s.add<BSw>("RLY_OUT", q, {"FRC_ENBLD.LATCH_R", "FORCE_STATE.EQ", "RLY_INVERT.XOR"});
      break;
    case 8: {
      auto& cmd = s.add<BName>("ENERGIZE_CMD", q, {"RLY_OUT.B_SW"});
      s.alias("ENERGIZE_CMD_OUT", cmd.B_NAME);
      break;
    }
    default:
      throw std::out_of_range("relay channel " + s.path() + ": no fast step " + std::to_string(step));
  }
}

void config_step(SheetDecl& s, const RelayChannelWiring& w, int step, PassSeq& q) {
  switch (step) {
    case 1: {  // use-level-switch flag
      setting<BName>(s, q, "USE_LVL_SW", 3, "QT_RLY_LVLS", "USE_LVL_SW_C");
      auto& out = s.add<BName>("OUT_USE_LVL_SW", q, {"USE_LVL_SW.B_NAME"});
      s.alias("USE_LVL_SW_OUT", out.B_NAME);
      break;
    }
    case 2:
      s.add<BName>("ENA_CONFIG", q, {w.config_enable});
      break;
    case 3:
      s.add<BName>("WIZ_ENA", q, {w.wizard_enable});
      break;
    case 4:
      function_setting(s, q, "RLY_FUNCT", w.function, 80, "QT_RLY_FUNCT", relay_function_enumeration(s.path()),
                       "FUNCT_C");
      break;
    case 5:
      s.add<IName>("WIZ_FUNCT", q, {w.wizard_function});
      break;
    case 6:
      s.add<ISw>("BI_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "RLY_FUNCT.I_NAME"});
      break;
    case 7:
      s.add<BName>("SAMPLE_PULSE", q, {w.sample_pulse});
      break;
    case 8: {
      auto& f = sampled_function(s, "RLY_FUNCTION", q, "ENA_CONFIG.B_NAME", "SAMPLE_PULSE.B_NAME", "BI_SW.I_SW",
                                 -kFunctionLimit, kFunctionLimit, 1);
      s.tunable(f.TUNE, 1, 1, 80);
      break;
    }
    case 9: {
      auto& f = s.add<IName>("FUNCT_INT", q, {"RLY_FUNCTION.SAMP_ITUNE"});
      s.alias("FUNCT_INT_OUT", f.I_NAME);
      break;
    }
    case 10:
      function_setting(s, q, "LVL_SW_FUNCT", 1, 35, "QT_RLY_LSWFUN", level_switch_enumeration(s.path()),
                       "LVL_SW_FUNCT_C");
      break;
    case 11: {  // the wizard does not supply the level-switch function
      auto& g = sampled_function(s, "RLY_LVL_FUNCT", q, "ENA_CONFIG.B_NAME", "SAMPLE_PULSE.B_NAME",
                                 "LVL_SW_FUNCT.I_NAME", -kFunctionLimit, kFunctionLimit, 1);
      s.tunable(g.TUNE, 1, 1, 35);
      break;
    }
    case 12: {
      auto& g = s.add<IName>("OUT_LVL_SW_FUNCT", q, {"RLY_LVL_FUNCT.SAMP_ITUNE"});
      s.alias("LVL_SW_FUNCT_OUT", g.I_NAME);
      break;
    }
    case 13: {
      auto& t = s.add<IToStr<35>>("BO_RO_FUNC_STRING", q, {"RLY_LVL_FUNCT.SAMP_ITUNE"});
      t.text = kLevelSwitchTexts;
      t.dflt = kRelayListElseText;
      break;
    }
    case 14:
      setting<BName>(s, q, "ENA_FORCING", 2, "QT_FORCE_ENBL", "ENA_FORCING_IN");
      break;
    case 15:
      s.add<ICompare>("MANUAL_CONTROL", q, {kManualRelayControl, "RLY_FUNCTION.SAMP_ITUNE"});
      break;
    case 16:
      s.add<Or<2>>("ENA_FORCING_OR", q, {"ENA_FORCING.B_NAME", "MANUAL_CONTROL.EQ"});
      break;
    case 17:
      s.add<Not>("NOT_MANUAL", q, {"MANUAL_CONTROL.EQ"});
      break;
    case 18:
      setting<BName>(s, q, "DIS_FORCING", 2, "QT_DIS_FORCING", "DIS_FORCING_IN");
      break;
    case 19:
      s.add<BName>("FORCE_INH", q, {w.force_inhibit});
      break;
    case 20:
      s.add<Or<2>>("DIS_FRC", q, {"DIS_FORCING.B_NAME", "FORCE_INH.B_NAME"});
      break;
    case 21:
      s.add<And<2>>("DIS_FRC_AND", q, {"NOT_MANUAL.NOT", "DIS_FRC.OR"});
      break;
    case 22:  // forcing latch, reset wins
      s.add<LatchR>("FRC_ENBLD", q, {"ENA_FORCING_OR.OR", "DIS_FRC_AND.AND"});
      break;
    case 23: {  // off-delay after forcing ends (no pick-up delay)
      auto& d = s.add<Delay>("DISBL_DLY", q, {"FRC_ENBLD.LATCH_R", 0});
      s.tunable(d.NEG_DTIME, 0.5, 0, 5);
      break;
    }
    case 24:
      s.add<Not>("ENA_CNFG_NOT", q, {"ENA_CONFIG.B_NAME"});
      break;
    case 25:
      setting<BName>(s, q, "INVERT", 3, "QT_RLY_INVR", "INVERT_C");
      s.add<Not>("INV_NOT", q, {"INVERT.B_NAME"});
      s.add<And<2>>("ENBL_RST", q, {"INV_NOT.NOT", "ENA_CONFIG.B_NAME"});
      break;
    case 26: {  // the relay state of the fast half, as of the start of this frame
      auto& fb = s.add<BToStr<1>>("FDBK", q, {"RLY_OUT.B_SW"});
      fb.text = {" Energized "};
      fb.dflt = " De-energized ";
      break;
    }
    case 27:
      s.add<Not>("NOT_ENBLED", q, {"FRC_ENBLD.LATCH_R"});
      break;
    case 28: {  // reset pulse of the forced state when forcing ends
      auto& r = s.add<OneShot>("RESET_STATE", q, {"NOT_ENBLED.NOT"});
      s.tunable(r.DLY_TIME, 1.0, 0, 5);
      s.wire(r.RST, 0);
      break;
    }
    case 29: {  // the forced state; cleared by the reset pulse while the off-delay runs
      auto& f = sampled_function(s, "FORCE_PROTECT", q, "DISBL_DLY.DELAY", "RESET_STATE.ONE_SHOT", 0, 0, 1, 0);
      s.tunable(f.TUNE, 0, 0, 1, {.write_level = 2});
      s.alias("QT_FORCE_STATE", f.TUNE);
      s.alias("FORCE_STATE_IN", f.TUNE);
      break;
    }
    case 30:
      s.add<ICompare>("FORCE_STATE", q, {"FORCE_PROTECT.SAMP_ITUNE", 1});
      break;
    case 31: {
      auto& t = s.add<IToStr<80>>("RLY_FUN_STRG1", q, {"RLY_FUNCTION.SAMP_ITUNE"});
      t.text = kRelayFunctionTexts;
      t.dflt = kRelayListElseText;
      break;
    }
    case 32: {
      auto& t = s.add<SName>("FUNCT_STRNG", q, {"RLY_FUN_STRG1.I_TO_STR"});
      s.alias("FUNCT_STRNG_OUT", t.S_NAME);
      break;
    }
    case 33: {  // invert latch: follows the setting only while configuration is enabled
      s.add<BAction>("INV_INH", q, {1, 0, "INVERT.B_NAME", "ENA_CNFG_NOT.NOT", 0, 0});
      s.add<Latch>("INVERTED", q, {"INV_INH.B_ACTION", "ENBL_RST.AND"});
      break;
    }
    case 34:
      s.add<ICompare>("LSW_NOT_USED", q, {1, "RLY_LVL_FUNCT.SAMP_ITUNE"});
      break;
    case 35: {
      auto& t = s.add<SName>("LVL_FUNCT_STRNG", q, {"BO_RO_FUNC_STRING.I_TO_STR"});
      s.alias("LVL_FUNCT_STRNG_OUT", t.S_NAME);
      break;
    }
    case 36:  // switching levels
      setting<AName>(s, q, "LVL_OFF", 3, "QT_RLY_LVOF", "LVL_OFF_C");
      setting<AName>(s, q, "LVL_ON", 3, "QT_RLY_LVON", "LVL_ON_C");
      break;
    case 37:
      s.add<ISw>("RLY_CHK_USE", q, {"USE_LVL_SW.B_NAME", "RLY_LVL_FUNCT.SAMP_ITUNE", "RLY_FUNCTION.SAMP_ITUNE"});
      break;
    case 38: {
      auto& tag = s.add<SName>("RLY_TAG", q);
      s.tune(tag.IN, {.saved = true, .text = w.tag});
      s.alias("QT_RLY_TAG", tag.IN);
      s.alias("TAG_C", tag.IN);
      s.alias("RLY_TAG_S_NAME", tag.S_NAME);
      break;
    }
    case 39:
      s.add<ICompare>("RLY_USED", q, {"RLY_CHK_USE.I_SW", 1});
      break;
    case 40: {
      auto& t = s.add<SName>("STATUS_STRNG", q, {"FDBK.B_TO_STR"});
      s.alias("STATUS_STRNG_OUT", t.S_NAME);
      break;
    }
    default:
      throw std::out_of_range("relay channel " + s.path() + ": no configuration step " + std::to_string(step));
  }
}

void check_group(const SheetDecl& s, const PassSeq& q, RateGroup g, const char* half) {
  if (q.group != g)
    throw std::logic_error("relay channel " + s.path() + ": the " + half + " half placed in another rate group");
}

}  // namespace

const char* relay_function_text(int n) { return list_text(kRelayFunctionTexts, n); }
const char* level_switch_text(int g) { return list_text(kLevelSwitchTexts, g); }

EnumDecl relay_function_enumeration(const std::string& instance_path) {
  return list_enumeration(instance_path + ".QT_RLY_FUNCT_Enum", kRelayFunctionTexts);
}
EnumDecl level_switch_enumeration(const std::string& instance_path) {
  return list_enumeration(instance_path + ".QT_RLY_LSWFUN_Enum", kLevelSwitchTexts);
}

void relay_fast_steps(SheetDecl& inst, const RelayChannelWiring& w, int first, int last, PassSeq& q) {
  check_group(inst, q, w.fast, "fast");
  for (int k = first; k <= last; ++k) fast_step(inst, w, k, q);
}

void relay_config_steps(SheetDecl& inst, const RelayChannelWiring& w, int first, int last, PassSeq& q) {
  check_group(inst, q, RateGroup::R160, "configuration");
  for (int k = first; k <= last; ++k) config_step(inst, w, k, q);
}
