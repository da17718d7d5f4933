// AO_MUX: the values the analog-output functions offer, each a copy of the
// block that computes it: the isolated controller's valve demand, process
// value and remote setpoint (20 ms) and setpoint (80 ms), and the cascade
// setpoint (80 ms).
//
// The analog-output function list SEL_OUTS (10 ms, at the end of
// _R10_TASK_16, after the LP valve demand and before every analog output
// channel): entry n is the value of analog-output function n, each read from
// its named slot of this sheet (or its source sheet) as it stands in this
// pass; slots of slower groups through their transfer slots. The slots that
// only this list names are copies of the values their function texts name:
// the 10 ms speed, LSS value and valve demands just before the list, the
// 20 ms analog inputs with the analog-input signals (_R20_TASK_9), the 40 ms
// speed setpoint right after it is formed, the 80 ms remote cascade value and
// auxiliary setpoint after their sources. The ratio limiter's S, P, Q and R
// demands have slots of their own too (for the trend page and the relays'
// level switches), beside the list.
//
// The function-used flags AO_FUNC_USED (160 ms, _R160_TASK_13 after the
// analog-output channels' function numbers): flags 1 ... 30 cleared each
// pass, then the first input at SEL_1 and the function of each board analog
// output and actuator channel marked; functions above 30 make no flag.
#include <string>

#include <array>

#include "blocks/device_link.h"
#include "blocks/func_demux.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// The source of each entry of the function list (null: the constant 0).
constexpr std::array<const char*, 55> kFunctionList = {
    nullptr,                              // 1 not used
    "SPEED.A_NAME",                       // 2 actual shaft speed
    "SPD_SETPT.A_NAME",                   // 3 speed reference setpoint (40 ms)
    "RMT_SPD_SP.A_NAME",                  // 4 remote speed setpoint (80 ms)
    "LD_SHARE.A_NAME",                    // 5 load share input (40 ms)
    "LD_SHARE.A_NAME",                    // 6 synchronizing input (40 ms)
    "KW_UNIT_LOAD_NAME.A_NAME",           // 7 generator load (20 ms)
    "CASC_IN_NAME.A_NAME",                // 8 cascade input (20 ms)
    "CASC_SETPT.A_NAME",                  // 9 cascade setpoint (80 ms)
    "RMT_CASC.A_NAME",                    // 10 remote cascade setpoint (80 ms)
    "AUX_INPUT.A_NAME",                   // 11 auxiliary input (20 ms)
    "AUX_SETPT.A_NAME",                   // 12 auxiliary setpoint (80 ms)
    "RMT_AUX.A_NAME",                     // 13 remote auxiliary setpoint (80 ms)
    nullptr,                              // 14 spare
    nullptr,                              // 15 spare
    nullptr,                              // 16 spare
    "VALVE_LMT_NAME.A_NAME",              // 17 valve limiter setpoint (80 ms)
    "LSS_VALUE.A_NAME",                   // 18 LSS value
    "HP_DMD.A_SW",                        // 19 HP valve demand
    "HP2_DMD.A_SW",                       // 20 HP2 valve demand
    "INLET_PRES_NAME.A_NAME",             // 21 inlet pressure (20 ms)
    "IH_ACT1_FDBK.A_NAME",                // 22
    "IH_ACT2_FDBK.A_NAME",                // 23
    "ISO_VLV_DMD.A_NAME",                 // 24
    "ISO_PID_PV.A_NAME",                  // 25
    "ISO_PID_SP.A_NAME",                  // 26 (80 ms)
    "ISO_PID_RMT_SP.A_NAME",              // 27
    "RMT_KW_SP.A_NAME",                   // 28
    "EXHAUST_PRES.A_NAME",                // 29
    "HP_FDBK.A_NAME",                     // 30
    "HP2_FDBK.A_NAME",                    // 31
    "SIG_MON_1.A_NAME",                   // 32
    "SIG_MON_2.A_NAME",                   // 33
    "SIG_MON_3.A_NAME",                   // 34
    "START_TEMP_1.A_NAME",                // 35
    "START_TEMP_2.A_NAME",                // 36
    "LP_DMD.A_SW",                        // 37 LP valve demand
    "IFACE_OUT_VLV.LP_LMT.A_NAME",        // 38 LP valve limiter setpoint (80 ms)
    "EXT_ADM.A_NAME",                     // 39 extraction/admission input (20 ms)
    "EXT_ADM_SP.A_NAME",                  // 40 (80 ms)
    "EXH_PRESS_SP.A_NAME",                // 41 (80 ms)
    "INLET_PRESS_SP.A_NAME",              // 42 (80 ms)
    "IFACE_OUT_RATIO.S_TERM.A_NAME",      // 43 S demand
    "IFACE_OUT_RATIO.P_TERM.A_NAME",      // 44 P demand
    "RATIO_LIM.INLET_SW.A_SW",            // 45 Q demand
    "RATIO_LIM.EXH_SW.A_SW",              // 46 R demand
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 47 ... 55 spares
};

// 20 ms slots: the analog-input signal each copies.
constexpr std::array<std::pair<const char*, const char*>, 14> kInputSlots = {{
    {"KW_UNIT_LOAD_NAME", "KW_PV"},
    {"CASC_IN_NAME", "CASC_PV"},
    {"INLET_PRES_NAME", "INLET_PRES"},
    {"IH_ACT1_FDBK", "IH_ACT1_FDBK"},
    {"IH_ACT2_FDBK", "IH_ACT2_FDBK"},
    {"RMT_KW_SP", "RMT_KW_SP"},
    {"EXHAUST_PRES", "EXHAUST_PRES"},
    {"HP_FDBK", "HP_FDBK"},
    {"HP2_FDBK", "HP2_FDBK"},
    {"SIG_MON_1", "SIG_MON_1"},
    {"SIG_MON_2", "SIG_MON_2"},
    {"SIG_MON_3", "SIG_MON_3"},
    {"START_TEMP_1", "START_TEMP_1"},
    {"START_TEMP_2", "START_TEMP_2"},
}};

TC_SHEET(AO_MUX, "analog_out") {
  // _R20_TASK_10, after the isolated valve-demand ramp.
  PassSeq q{RateGroup::R20, 10, 3300};
  s.add<AName>("ISO_VLV_DMD", q, {"ISOL_CNTRL.PID_VP.RAMP"});
  s.add<AName>("ISO_PID_PV", q, {"AI_MUX.ISO_PV.A_NAME"});
  s.add<AName>("ISO_PID_RMT_SP", q, {"AI_MUX.ISO_RMT_SP.A_NAME"});

  // _R80_TASK_3, after the cascade setpoint ramp.
  q = {RateGroup::R80, 3, 3200};
  s.add<AName>("CASC_SETPT", q, {"CASC_SETPT.SETPT.RAMP"});

  // _R80_TASK_17, after the isolated setpoint ramp.
  q = {RateGroup::R80, 17, 3800};
  s.add<AName>("ISO_PID_SP", q, {"ISOL_SP.PID_SP.RAMP"});

  // The 20 ms slots, after the analog-input signals (AI_MUX, _R20_TASK_9
  // key 500 ...).
  q = {RateGroup::R20, 9, 900};
  for (const auto& [slot, signal] : kInputSlots) s.add<AName>(slot, q, {std::string("AI_MUX.") + signal + ".A_NAME"});
  s.add<AName>("EXT_ADM", q, {"AI_MUX.EXT_ADM_IN.A_NAME"});
  // The auxiliary controller's process value as configured (auxiliary input,
  // generator load, inlet or exhaust pressure).
  s.add<AName>("AUX_INPUT", q, {"AI_MUX.AUX_PV.A_NAME"});
  // The 40 ms speed setpoint, once formed (_R40_TASK_16, after the speed
  // controller's pieces, keys 100 ..., before the gain pieces, 400 ...).
  q = {RateGroup::R40, 16, 390};
  s.add<AName>("SPD_SETPT", q, {"SPD_CTRL.SPD_SETPT.A_NAME"});
  // The 10 ms values and the list, at the end of _R10_TASK_16. The valve
  // demand switches pass the drivers' demands (their control input stays 0).
  q = {RateGroup::R10, 16, 5000};
  s.add<AName>("SPEED", q, {"MPU.TURB_SPD.A_NAME"});
  s.add<AName>("LSS_VALUE", q, {"IFACE_OUT_VLV.LSS_OUT.A_NAME"});
  s.add<ASw>("HP_DMD", q, {0, 0.0, "IFACE_OUT_VLV.HP_DMD.A_NAME"});
  s.add<ASw>("HP2_DMD", q, {0, 0.0, "IFACE_OUT_VLV.HP2_DMD.A_NAME"});
  s.add<ASw>("LP_DMD", q, {0, 0.0, "IFACE_OUT_VLV.LP_DMD.A_NAME"});
  // The ratio limiter's S, P, Q and R demands as used in this pass, for the
  // trend page and the relays' level switches.
  s.add<AName>("S_TERM_DEMAND", q, {"IFACE_OUT_RATIO.S_TERM.A_NAME"});
  s.add<AName>("P_TERM_DEMAND", q, {"IFACE_OUT_RATIO.P_TERM.A_NAME"});
  s.add<AName>("Q_TERM_DEMAND", q, {"RATIO_LIM.INLET_SW.A_SW"});
  s.add<AName>("R_TERM_DEMAND", q, {"RATIO_LIM.EXH_SW.A_SW"});
  auto& list = s.add<RealList<55>>("SEL_OUTS", q);
  for (std::size_t n = 0; n < kFunctionList.size(); ++n) {
    const char* src = kFunctionList[n];
    if (src == nullptr)
      s.wire(list.IN[n], 0.0);
    else
      s.wire(list.IN[n], std::string(src).find('.') == std::string(src).rfind('.') ? std::string("AO_MUX.") + src : src);
  }

  q = {RateGroup::R160, 13, 3000};
  auto& used = s.add<BFuncDemux<30, 9>>("AO_FUNC_USED", q);
  s.tunable(used.SEL[0], 1, 0, 100);
  for (auto& in : used.IN) s.tunable(in, true);
  for (int n = 1; n <= 6; ++n) s.wire(used.SEL[n], "CNFG_AO.AO_0" + std::to_string(n) + ".FUNCT_INT.I_NAME");
  for (int n = 1; n <= 2; ++n) s.wire(used.SEL[6 + n], "CNFG_ACT.ACT_0" + std::to_string(n) + ".FUNCT_INT.I_NAME");

  // Copies of values computed elsewhere, each in its source's task function
  // right after the source.
  // The process setpoints, after their interface copies (the last pieces of
  // the setpoint sheets in their task functions).
  q = {RateGroup::R80, 6, 990};
  s.add<AName>("EXT_ADM_SP", q, {"EXT_SETPT.SETPT.RAMP"});
  s.add<AName>("EXT_SETPT", q, {"EXT_SETPT.SETPT.RAMP"});
  q = {RateGroup::R80, 7, 990};
  s.add<AName>("EXH_PRESS_SP", q, {"EXH_SETPT.SETPT.RAMP"});
  s.add<AName>("EXH_SETPT", q, {"EXH_SETPT.SETPT.RAMP"});
  q = {RateGroup::R80, 8, 990};
  s.add<AName>("INLET_PRESS_SP", q, {"INL_SETPT.SETPT.RAMP"});
  s.add<AName>("INL_SETPT", q, {"INL_SETPT.SETPT.RAMP"});
  // The limited remote speed value, after the remote setpoint's 80 ms part.
  q = {RateGroup::R80, 8, 8500};
  s.add<AName>("RMT_SPD_SP", q, {"RMT_SETPT.A_LIMITER.A_LIMITER"});
  // The limited remote cascade value, after the remote cascade input's
  // 80 ms part.
  q = {RateGroup::R80, 4, 8500};
  s.add<AName>("RMT_CASC", q, {"RMT_CAS.REMOTE.A_LIMITER"});
  // The auxiliary setpoint, after its ramp and interface copy.
  q = {RateGroup::R80, 46, 590};
  s.add<AName>("AUX_SETPT", q, {"AUX_SETPT.SETPT.RAMP"});
  // The limited remote auxiliary value, after its interface copy.
  q = {RateGroup::R80, 46, 12};
  s.add<AName>("RMT_AUX", q, {"REMOTE_AUX.REMOTE.A_LIMITER"});
  // The HP valve limiter's position, at the end of the limiter's 80 ms part.
  q = {RateGroup::R80, 24, 9000};
  s.add<AName>("VALVE_LMT_NAME", q, {"HP_LIMTER.HP_RAMP.RAMP"});
  // The unlimited load-sharing bias, in every pass, after the 40 ms bias.
  q = {RateGroup::R40, 16, 790};
  s.add<AName>("LD_SHARE", q, {"LOAD_SHARE.SCALING.MULTIPLY"});
}

}  // namespace
