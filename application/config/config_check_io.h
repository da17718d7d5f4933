// The function tables of the board channel checks: for each function number of
// a channel kind the feature flag that makes the function valid, or null where
// the function is always valid. Written as the groups of functions that share a
// flag; the sheets and their tests read the expanded tables.
#pragma once
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "application/common/channel_number.h"
#include "blocks/select.h"
#include "executive/declare.h"

namespace cfg {

inline constexpr int kAiFunctions = 50;     // board analog inputs
inline constexpr int kRelayFunctions = 80;  // board relays
inline constexpr int kLevelFunctions = 35;  // relays used as level switches
inline constexpr int kOutFunctions = 55;    // analog outputs and actuator readouts

// Flags read by several tables.
inline constexpr const char* kUseRmtSpd = "CNFG_CHECK.USE_RMTSPD.B_NAME";
inline constexpr const char* kUseGen = "CNFG_CHECK.USE_GEN.B_NAME";
inline constexpr const char* kUseCascad = "CNFG_CHECK.USE_CASCAD.B_NAME";
inline constexpr const char* kRmtCascConf = "CNFG_CHECK.RMT_CASC_CONF.AND";
inline constexpr const char* kUseAux = "CNFG_AUX.USE_AUX.B_NAME";
inline constexpr const char* kRmtAuxConf = "CNFG_CHECK.RMT_AUX_CONF.AND";
inline constexpr const char* kUseFw = "CNFG_CHECK.USE_FW.B_NAME";
inline constexpr const char* kRmtKwGen = "CNFG_CHECK.RMT_KW_GEN_CONFIG.B_NAME";
inline constexpr const char* kUseLdshar = "CNFG_CHECK.USE_LDSHAR.B_NAME";
inline constexpr const char* kUseDrpiso = "CNFG_CHECK.USE_DRPISO.B_NAME";
inline constexpr const char* kUseIsoPid = "CNFG_CHECK.USE_ISO_PID.B_NAME";
inline constexpr const char* kRmtIsoConf = "CNFG_CHECK.RMT_ISO_CONF.AND";
inline constexpr const char* kHp2Used = "CNFG_DRIVER.HP2_USED.B_NAME";
inline constexpr const char* kLpUsed = "CNFG_DRIVER.LP_USED.B_NAME";
inline constexpr const char* kSteamMap = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
inline constexpr const char* kUseExt = "CNFG_EXTRACT.USE_EXT.B_NAME";
inline constexpr const char* kUseInl = "CNFG_INLET.USE_INL.B_NAME";
inline constexpr const char* kUseExh = "CNFG_EXHAUST.USE_EXH.B_NAME";
inline constexpr const char* kKwLoadUsed = "AI_MUX.KW_LOAD_USED.B_NAME";
inline constexpr const char* kInletPressUsed = "AI_MUX.INLET_PRESS_USED.B_NAME";
inline constexpr const char* kExhPressUsed = "AI_MUX.EXH_PRESS_USED.B_NAME";

// One group: the flag and the function numbers it governs.
struct FlagGroup {
  const char* flag;
  std::initializer_list<int> functions;
};

// The expanded table: index f - 1 for function f; every function not named
// in a group is always valid. A function named twice is a table error.
template <int N> std::array<const char*, N> function_flags(std::initializer_list<FlagGroup> groups) {
  std::array<const char*, N> t{};
  for (const FlagGroup& g : groups)
    for (int f : g.functions) {
      if (f < 1 || f > N || t[f - 1]) throw std::logic_error("function table: bad or repeated function");
      t[f - 1] = g.flag;
    }
  return t;
}

// Board analog inputs, by the channel's effective function number.
inline const std::array<const char*, kAiFunctions>& ai_function_flags() {
  static const auto t = function_flags<kAiFunctions>({
      {kUseRmtSpd, {2}},
      {kUseGen, {3, 4, 5, 16}},
      {kUseCascad, {6}},
      {kRmtCascConf, {7}},
      {kUseAux, {8, 9}},
      {"CNFG_CHECK.ACT_01_ANLG_ACT.OR", {13}},
      {"CNFG_CHECK.ACT_02_ANLG_ACT.OR", {14}},
      {kUseFw, {15}},
      {kRmtKwGen, {17}},
      {kHp2Used, {21}},
      {kUseIsoPid, {22}},
      {kRmtIsoConf, {23}},
      {kUseExt, {29}},
      {"IFACE_IN_EXT.EXT_RMT.B_NAME", {30}},
      {"CNFG_CHECK_AI.USE_RMT_P.AND", {31}},
      {"IFACE_IN_EXH.EXH_RMT.B_NAME", {32}},
      {"IFACE_IN_INL.INL_RMT.B_NAME", {33}},
      {kLpUsed, {34}},
  });
  return t;
}

// Board relays, by the relay's function number.
inline const std::array<const char*, kRelayFunctions>& relay_function_flags() {
  static const auto t = function_flags<kRelayFunctions>({
      {kUseRmtSpd, {10, 11}},
      {"CNFG_CHECK.USE_AUTOST.B_NAME", {13}},
      {"CNFG_CHECK.USE_LOCRMT.B_NAME", {15}},
      {kUseGen, {16, 17, 38}},
      {kUseDrpiso, {18, 19}},
      {kUseLdshar, {20}},
      {kUseCascad, {21, 22, 41}},
      {kRmtCascConf, {23, 24}},
      {kUseAux, {25, 26}},
      {kRmtAuxConf, {28, 29}},
      {kUseFw, {39, 40}},
      {kRmtKwGen, {46, 47}},
      {kSteamMap, {50, 66, 67, 68, 69}},
      {kUseExt, {51, 52, 53, 54, 55, 70}},
      {kUseInl, {56, 57, 58, 59, 60, 71}},
      {kUseExh, {61, 62, 63, 64, 65, 72}},
  });
  return t;
}

// Relays used as level switches, by the level-switch function number.
inline const std::array<const char*, kLevelFunctions>& level_function_flags() {
  static const auto t = function_flags<kLevelFunctions>({
      {kKwLoadUsed, {4}},
      {kUseLdshar, {5}},
      {kUseCascad, {6, 7}},
      {kUseAux, {8, 9}},
      {kHp2Used, {15}},
      {kInletPressUsed, {16}},
      {kExhPressUsed, {17}},
      {kUseInl, {27}},
      {kSteamMap, {28, 30}},
      {kUseExh, {29}},
  });
  return t;
}

// Analog outputs and actuator readouts, by the output function number.
inline const std::array<const char*, kOutFunctions>& out_function_flags() {
  static const auto t = function_flags<kOutFunctions>({
      {kUseRmtSpd, {4}},
      {kUseLdshar, {5}},
      {kUseDrpiso, {6}},
      {kKwLoadUsed, {7}},
      {kUseCascad, {8, 9}},
      {kRmtCascConf, {10}},
      {kUseAux, {11, 12}},
      {kRmtAuxConf, {13}},
      {kHp2Used, {20, 31}},
      {kInletPressUsed, {21}},
      {"AI_MUX.IH_ACT1_USED.B_NAME", {22}},
      {"AI_MUX.IH_ACT2_USED.B_NAME", {23}},
      {kUseIsoPid, {24, 25, 26}},
      {kRmtIsoConf, {27}},
      {"AI_MUX.RMT_KW_USED.B_NAME", {28}},
      {kUseExh, {29, 41}},
      {kSteamMap, {37, 38, 43, 44, 45, 46}},
      {kUseExt, {39, 40}},
      {kUseInl, {42}},
  });
  return t;
}

// The multiplexer `name` over function number `funct`: its output is the
// function's flag, or 1 for an always-valid function. A number outside the
// table stores nothing, so the output keeps its last value (0 after start-up,
// which reads as an error).
template <int N>
BMuxN1<N>& function_check(SheetDecl& s, const std::string& name, PassSeq& q, Src funct,
                          const std::array<const char*, N>& table, SrcLoc loc = SrcLoc::current()) {
  auto& mux = s.block<BMuxN1<N>>(name, q, loc);
  s.wire(mux.SEL, std::move(funct), loc);
  for (int f = 1; f <= N; ++f) {
    if (table[f - 1])
      s.wire(mux.IN[f - 1], table[f - 1], loc);
    else
      s.wire(mux.IN[f - 1], 1, loc);
  }
  return mux;
}

using channel_number::two_digits;

}  // namespace cfg
