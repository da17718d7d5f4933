// The discrete-input function table: for each function 1 to 100 the feature
// flag that makes it valid on a board contact input, or null where the
// function is always valid. Shared by the channel checks and their tests.
#pragma once

namespace cfg {

inline constexpr int kDiFunctions = 100;

// Index f - 1 for function f.
inline constexpr const char* kDiFunctionFlag[kDiFunctions] = {
    // 1 to 10: not used, reset, speed raise/lower, generator and utility tie
    // breakers, overspeed test, external run, start permissive, idle/rated.
    nullptr, nullptr, nullptr, nullptr, "CNFG_CHECK.USE_GEN.B_NAME", "CNFG_CHECK.USE_GEN.B_NAME", nullptr, nullptr,
    nullptr, "CNFG_CHECK.USE_IDLRAT.B_NAME",
    // 11 to 20: halt/continue, override MPU fault, on-line dynamics,
    // local/remote, remote speed setpoint, sync, frequency arm, cascade.
    "CNFG_CHECK.USE_AUTOST.B_NAME", nullptr, nullptr, "CNFG_CHECK.USE_LOCRMT.B_NAME", "CNFG_CHECK.USE_RMTSPD.B_NAME",
    "CNFG_CHECK.USE_DRPISO.B_NAME", "CNFG_CHECK.USE_ARMDIS.B_NAME", "CNFG_CHECK.USE_CASCAD.B_NAME",
    "CNFG_CHECK.USE_CASCAD.B_NAME", "CNFG_CHECK.USE_CASCAD.B_NAME",
    // 21 to 25: remote cascade setpoint, auxiliary raise/lower/enable/remote.
    "CNFG_CHECK.RMT_CASC_CONF.AND", "CNFG_AUX.USE_AUX.B_NAME", "CNFG_AUX.USE_AUX.B_NAME",
    "CNFG_CHECK.USE_AUXEN.B_NAME", "CNFG_CHECK.RMT_AUX_CONF.AND",
    // 26 to 51: spares, HP valve limiter, controlled stop, external trips and alarms.
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 52 to 57: I/H actuator faults, speed forward, instant minimum, hot start,
    // remote kW setpoint.
    "CNFG_CHECK.ACT_01_ANLG_ACT.OR", "CNFG_CHECK.ACT_02_ANLG_ACT.OR", "CNFG_CHECK.USE_FW.B_NAME", nullptr,
    "CNFG_START.USE_HOTCOLD.OR", "CNFG_CHECK.RMT_KW_GEN_CONFIG.B_NAME",
    // 58 to 61: clock sync pulse, isolated controller.
    nullptr, nullptr, nullptr, nullptr,
    // 62 to 68: LP valve limiter, extraction/admission, manual extraction demand.
    "CNFG_DRIVER.LP_USED.B_NAME", "CNFG_DRIVER.LP_USED.B_NAME", "CNFG_EXTRACT.USE_EXT.B_NAME",
    "CNFG_EXTRACT.USE_EXT.B_NAME", "CNFG_EXTRACT.USE_EXT.B_NAME", "CNFG_EXTRACT.USE_EXT.B_NAME",
    "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME",
    // 69 to 78: inlet and exhaust pressure controllers, priority, decoupling.
    "CNFG_INLET.USE_INL.B_NAME", "CNFG_INLET.USE_INL.B_NAME", "CNFG_INLET.USE_INL.B_NAME", "CNFG_INLET.USE_INL.B_NAME",
    "CNFG_EXHAUST.USE_EXH.B_NAME", "CNFG_EXHAUST.USE_EXH.B_NAME", "CNFG_EXHAUST.USE_EXH.B_NAME",
    "CNFG_EXHAUST.USE_EXH.B_NAME", "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME",
    // 79 to 100: manual demand raise/lower, spares, external trips and alarms,
    // and the spare 100.
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace cfg
