// Sheet AI_MUX: the analog-input function multiplexer.
//
// Every analog-input channel serves one function (1 not used, 2 to 40 the
// control's functions, 41 to 50 vibration and spares without a slot). Each
// demultiplexer clears its 40 function slots every pass, then writes its first
// input (where it has one) into the slot its SEL_1 names and each channel's
// datum into the slot of the channel's function number, board channels 1 to 8
// in order and, for the values only, the sixteen node channels after them: the
// last writer wins, a selector outside 1 ... 40 writes nothing.
//
//   20 ms:  AI_FLTS (end of _R20_TASK_1, after the board input blocks),
//           AI_MUX and AI_PERCENT (_R20_TASK_6, after every channel's value);
//   160 ms: AI_CHAN_USED, AI_ENG_UNITS, AI_FUNC_USED and AI_MAX
//           (_R160_TASK_5, each after the channel pieces it reads), AI_MIN and
//           AI_MULT (_R160_TASK_6), QT_DECIMAL_DISP (_R160_TASK_7).
//
// The named signals copy the slots the control reads under fixed names; the
// kW, synchronizing and load-sharing process values pick a primary or backup
// source (analog input or device link) and the process simulator's values,
// and the auxiliary and cascade controllers pick their process value, fault,
// range, decimals and units from four candidate functions. 20 ms: plain
// copies in _R20_TASK_6 (the copies the selections read first), _R20_TASK_8
// (spares) and _R20_TASK_9 (start temperatures); the selections in the
// protection-device task _R20_TASK_7, after that device's kW fault. 160 ms:
// the auxiliary and cascade ranges in _R160_TASK_7 after the decimals table,
// the other copies in _R160_TASK_8 to _R160_TASK_10.
//
// Also the input-filter mask of each board input and the control-input check
// of board input 4, whose spike mask is forced on while it serves a control
// input (160 ms, with the board channels' function pieces).
#include <array>
#include <set>
#include <string>

#include "application/common/channel_number.h"
#include "blocks/analog_in.h"
#include "blocks/func_demux.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr int kSlots = 40;

template <int Inputs> using IFuncDemux = FuncDemux<VarType::Int, "I_MUX", kSlots, Inputs>;
template <int Inputs> using SFuncDemux = FuncDemux<VarType::Text, "S_MUX", kSlots, Inputs>;

using channel_number::two_digits;
std::string board(int n, const char* pin) { return "CNFG_AI.AI_" + two_digits(n) + "." + pin; }
std::string slot(const char* table, int f) { return std::string(table) + ".OUT_" + std::to_string(f); }
constexpr const char* kFunction = "FORCE_NOT_CONFIG.I_SW";

// Named 20 ms signals of a function: value, percentage and fault (null: none).
struct FastNames {
  int function;
  const char* value;
  const char* pct;
  const char* flt;
};
constexpr std::array<FastNames, 39> kFast = {{
    {2, "RMT_SPD_SP", "RMT_SPD_PCT", "RMT_SPD_FLT"},
    {3, "SYNC_INPUT", "SYNC_PCT", "SYNC_FLT"},
    {4, "SYNC_LD_SHARE", "SYNC_LS_PCT", "SYNC_LS_FLT"},
    {5, "KW_UNIT_LOAD", "KW_UNIT_LOAD_PCT", "KW_LOAD_FLT"},
    {6, "CASC_IN", "CASC_IN_PCT", "CASC_IN_FLT"},
    {7, "RMT_CASC_SP", "RMT_CASC_PCT", "RMT_CASC_FLT"},
    {8, "AUX_IN", "AUX_IN_PCT", "AUX1_IN_FLT"},
    {9, "RMT_AUX_SP", "RMT_AUX_SP_PCT", "RMT_AUX1_FLT"},
    {10, "SPARE10", "SP10_IN_PCT", "SPARE10_IN_FLT"},
    {11, "SPARE11", "SP11_PCT", "SPARE11_FLT"},
    {12, "INLET_PRES", "INLET_PRES_PCT", "INLET_PRESS_FLT"},
    {13, "IH_ACT1_FDBK", "IH_A_PRES_PCT", "IH_A_FLT"},
    {14, "IH_ACT2_FDBK", "IH_B_PRES_PCT", "IH_B_FLT"},
    {15, "SPD_FEED_FWD", "SPD_FEED_FWD_PCT", "SPD_FF_FLT"},
    {16, "RMT_DROOP", "RMT_DROOP_PCT", "RMT_DROOP_FLT"},
    {17, "RMT_KW_SP", "RMT_KW_SP_PCT", "RMT_KW_FLT"},
    {18, "EXHAUST_PRES", "EXHAUST_PRES_PCT", "EXH_PRESS_FLT"},
    {19, "SPARE", "HOT_COLD_TEMP_PCT", "SPARE19"},
    {20, "HP_FDBK", "HP_FDBK_PCT", "HP_RDBK_FLT"},
    {21, "HP2_FDBK", "HP2_FDBK_PCT", "HP2_RDBK_FLT"},
    {22, "ISO_PV", "ISO_PV_PCT", "ISO_PID_PV_FLT"},
    {23, "ISO_RMT_SP", "ISO_RMT_SP_PCT", "ISO_PID_SP_FLT"},
    {24, "SIG_MON_1", "SIG_MON_1_PCT", "SIG_MON_1_FLT"},
    {25, "SIG_MON_2", "SIG_MON_2_PCT", "SIG_MON_2_FLT"},
    {26, "SIG_MON_3", "SIG_MON_3_PCT", "SIG_MON_3_FLT"},
    {27, "START_TEMP_1", "START_TEMP_1_PCT", "START_TEMP_1_FLT"},
    {28, "START_TEMP_2", "START_TEMP_2_PCT", "START_TEMP_2_FLT"},
    {29, "EXT_ADM_IN", "EXT_ADMIN_PCT", "EXT_ADM_IN_FLT"},
    {30, "RMT_EXT_ADM_SP", "RMT_EXTR_ADM_SP_PCT", "RMT_EXT_ADM_SP_FLT"},
    {31, "RMT_MAN_P_DMD", "RMT_MAN_P_DMD_PCT", "RMT_MAN_P_DMD_FLT"},
    {32, "RMT_EXHAUST_PRES_SP", "RMT_EXH_PRES_SP_PCT", "RMT_EXH_PRES_SP_FLT"},
    {33, "RMT_INLET_PRES_SP", "RMT_INL_PRES_SP_PCT", "RMT_INL_PRES_SP_FLT"},
    {34, "LP_FDBK", "LP_FDBK_PCT", "LP_FDBK_FLT"},
    {35, "SPARE_35", nullptr, nullptr},
    {36, "SPARE_36", nullptr, nullptr},
    {37, "SPARE_37", nullptr, nullptr},
    {38, "SPARE_38", nullptr, nullptr},
    {39, "SPARE_39", nullptr, nullptr},
    {40, "SPARE_40", nullptr, nullptr},
}};

// Named 160 ms signals of a function: maximum, minimum, Modbus multiplier,
// decimals, units and used flag (null: none).
struct SlowNames {
  int function;
  const char* max;
  const char* min;
  const char* modx;
  const char* deci;
  const char* units;
  const char* used;
};
constexpr std::array<SlowNames, 39> kSlow = {{
    {2, "RMT_SPD_MAX", "RMT_SPD_MIN", "RMT_SPD_MODX", "RMT_SPD_DECIMALS", nullptr, "RMT_SPD_USED"},
    {3, "SYNC_INPUT_MAX", "SYNC_INPUT_MIN", "SYNC_INPUT_MODX", nullptr, nullptr, "SYNC_IN_USED"},
    {4, "SYNC_LD_SHARE_MAX", "SYNC_LD_SHARE_MIN", "SYNC_LD_SHARE_MODX", nullptr, nullptr, "SYNC_LS_USED"},
    {5, "KW_UNIT_LOAD_MAX", "KW_UNIT_LOAD_MIN", "KW_UNIT_LOAD_MODX", nullptr, nullptr, "KW_LOAD_USED"},
    {6, "CASC_IN_MAX", "CASC_IN_MIN", "CASC_IN_MODX", nullptr, nullptr, "CASC_USED"},
    {7, "RMT_CASC_MAX", "RMT_CASC_MIN", "RMT_CASC_MODX", "RMT_CASC_DECIMALS", nullptr, "RMT_CASC_USED"},
    {8, "AUX_IN_MAX", "AUX_IN_MIN", "AUX_IN_MODX", nullptr, nullptr, "AUX1_USED"},
    {9, "RMT_AUX_SP_MAX", "RMT_AUX_SP_MIN", "RMT_AUX_SP_MODX", "RMT_AUX_DECIMALS", nullptr, "RMT_AUX1_USED"},
    {10, "SP10_MAX", "SP10_MIN", "SP10_MODX", nullptr, nullptr, "SPARE10_USED"},
    {11, "SP11_MAX", "SP11_MIN", "SP11_MODX", nullptr, nullptr, "SPARE11_USED"},
    {12, "INLET_PRES_MAX", "INLET_PRES_MIN", "INLET_PRES_MODX", "INLET_DECIMALS", "INL_PR_UNITS", "INLET_PRESS_USED"},
    {13, "IH_A_PRES_MAX", "IH_A_PRES_MIN", "IH_A_PRES_MODX", "IHA_QT_DECIMALS", "IHA_ENG_UNITS", "IH_ACT1_USED"},
    {14, "IH_B_PRES_MAX", "IH_B_PRES_MIN", "IH_B_PRES_MODX", "IHB_QT_DECIMALS", "IHB_ENG_UNITS", "IH_ACT2_USED"},
    {15, "SPD_FEED_FWD_MAX", "SPD_FEED_FWD_MIN", "SPD_FEED_FWD_MODX", nullptr, nullptr, "SPD_FF_USED"},
    {16, "RMT_DROOP_MAX", "RMT_DROOP_MIN", "RMT_DROOP_MODX", nullptr, nullptr, "RMT_DROOP_USED"},
    {17, "RMT_KW_SP_MAX", "RMT_KW_SP_MIN", "RMT_KW_SP_MODX", nullptr, nullptr, "RMT_KW_USED"},
    {18, "EXHAUST_PRES_MAX", "EXHAUST_PRES_MIN", "EXHAUST_PRES_MODX", "EXHAUST_DECIMALS", "EXH_PR_UNITS",
     "EXH_PRESS_USED"},
    {19, "HOT_COLD_TEMP_MAX", "HOT_COLD_TEMP_MIN", "HOT_COLD_TEMP_MODX", nullptr, nullptr, "HC_START_USED"},
    {20, "HP_FDBK_MAX", "HP_FDBK_MIN", "HP_FDBK_MODX", "HP_FDBK_DECIMALS", "HP_FDBK_UNITS", "HP_FDBK_USED"},
    {21, "HP2_FDBK_MAX", "HP2_FDBK_MIN", "HP2_FDBK_MODX", "HP2_FDBK_DECIMALS", "HP2_FDBK_UNITS", "HP2_FDBK_USED"},
    {22, "ISO_PV_MAX", "ISO_PV_MIN", "ISO_PV_MODX", "ISO_QT_DECIMALS", "ISO_ENG_UNITS", "ISO_PID_PV_USED"},
    {23, "ISO_RMT_SP_MAX", "ISO_RMT_SP_MIN", "ISO_RMT_SP_MODX", "RMT_ISO_DECIMALS", nullptr, "ISO_RMT_SP_USED"},
    {24, "SIG_MON_1_MAX", "SIG_MON_1_MIN", "SIG_MON_1_MODX", nullptr, nullptr, "SIG_MON_1_USED"},
    {25, "SIG_MON_2_MAX", "SIG_MON_2_MIN", "SIG_MON_2_MODX", nullptr, nullptr, "SIG_MON_2_USED"},
    {26, "SIG_MON_3_MAX", "SIG_MON_3_MIN", "SIG_MON_3_MODX", nullptr, nullptr, "SIG_MON_3_USED"},
    {27, "START_TEMP_1_MAX", "START_TEMP_1_MIN", "START_TEMP_1_MODX", nullptr, nullptr, "START_TEMP_1_USED"},
    {28, "START_TEMP_2_MAX", "START_TEMP_2_MIN", "START_TEMP_2_MODX", nullptr, nullptr, "START_TEMP_2_USED"},
    {29, "EXT_ADM_IN_MAX", "EXT_ADM_IN_MIN", "EXT_ADM_IN_MODX", "EXT_ADM_IN_DECI", "EXT_ADM_UNITS", "EXT_ADM_IN_USED"},
    {30, "RMT_EXT_ADM_SP_MAX", "RMT_EXT_ADM_SP_MIN", "RMT_EXT_ADM_SP_MODX", "RMT_EXT_ADM_SP_DECI", nullptr,
     "RMT_EXT_ADM_SP_USED"},
    {31, "RMT_MAN_P_DMD_MAX", "RMT_MAN_P_DMD_MIN", "RMT_MAN_P_DMD_MODX", nullptr, nullptr, "RMT_MAN_P_DMD_USED"},
    {32, "RMT_EXH_PRES_SP_MAX", "RMT_EXH_PRES_SP_MIN", "RMT_EXH_PRES_SP_MODX", "RMT_EXH_PRES_SP_DECI", nullptr,
     "RMT_EXH_PRES_SP_USED"},
    {33, "RMT_INL_PRES_SP_MAX", "RMT_INL_PRES_SP_MIN", "RMT_INL_PRES_SP_MODX", "RMT_INL_PRES_SP_DECI", nullptr,
     "RMT_INL_PRES_SP_USED"},
    {34, "LP_FDBK_MAX", "LP_FDBK_MIN", "LP_FDBK_MODX", nullptr, nullptr, "LP_FDBK_USED"},
    {35, nullptr, nullptr, nullptr, nullptr, nullptr, "SPARE_35_USED"},
    {36, nullptr, nullptr, nullptr, nullptr, nullptr, "SPARE_36_USED"},
    {37, nullptr, nullptr, nullptr, nullptr, nullptr, "SPARE_37_USED"},
    {38, nullptr, nullptr, nullptr, nullptr, nullptr, "SPARE_38_USED"},
    {39, nullptr, nullptr, nullptr, nullptr, nullptr, "SPARE_39_USED"},
    {40, nullptr, nullptr, nullptr, nullptr, nullptr, "SPARE_40_USED"},
}};

// The four candidate functions of the auxiliary and cascade process values:
// the controller's own input, the generator load, inlet and exhaust pressure.
constexpr std::array<int, 4> kAuxChoices = {8, 5, 12, 18};
constexpr std::array<int, 4> kCascChoices = {6, 5, 12, 18};

// ---------------------------------------------------------------------------
// Demultiplexers.

// The first input of a table: a constant (or tunable flag) written into the
// slot its selector SEL_1 names (saved tunable, 0 ... 100, default 1).
template <class D> void first_input(SheetDecl& s, D& d) { s.tunable(d.SEL[0], 1, 0, 100); }

// Board channel k's datum (`pin`) and function number into input `index`.
template <class D> void board_input(SheetDecl& s, D& d, int index, int k, const char* pin) {
  s.wire(d.IN[index], board(k, pin));
  s.wire(d.SEL[index], board(k, kFunction));
}

// A table by function of board channel datum `pin`: the first input (`first`
// at function 1 unless tuned) and the eight board channels.
template <class D>
D& board_table(SheetDecl& s, PassSeq& q, const char* name, Src first, const char* pin) {
  auto& d = s.add<D>(name, q);
  first_input(s, d);
  s.wire(d.IN[0], first);
  for (int k = 1; k <= 8; ++k) board_input(s, d, k, k, pin);
  return d;
}

void fast_tables(SheetDecl& s) {
  // Faults: after the board input blocks and their channels' fault steps.
  PassSeq q{RateGroup::R20, 1, 9000};
  board_table<BFuncDemux<kSlots, 9>>(s, q, "AI_FLTS", 0, "CHNL_FLT.B_NAME");

  // Values (board channels, then the node channels) and percentages.
  q = {RateGroup::R20, 6, 100};
  auto& values = s.add<AFuncDemux<kSlots, 25>>("AI_MUX", q);
  first_input(s, values);
  s.wire(values.IN[0], 0.0);
  for (int k = 1; k <= 8; ++k) board_input(s, values, k, k, "VALUE.A_NAME");
  for (int n = 1; n <= 16; ++n) {
    s.wire(values.IN[8 + n], "KORV_OUTS.KO_AINS.LIST_" + std::to_string(n));
    s.wire(values.SEL[8 + n], "KORV_OUTS.KO_AI_FUNCT.LIST_" + std::to_string(n));
  }
  auto& pct = s.add<AFuncDemux<kSlots, 8>>("AI_PERCENT", q);
  for (int k = 1; k <= 8; ++k) board_input(s, pct, k - 1, k, "PCT.A_NAME");
}

void slow_tables(SheetDecl& s) {
  // _R160_TASK_5: after board channel 8's enabled flag (CNFG_AI keys 100 ...),
  // the channel-used table; after the unit copies (300 ...) the units and
  // function-used tables; after the range maxima (500 ...) the maxima.
  PassSeq q{RateGroup::R160, 5, 200};
  auto& chan = s.add<BFuncDemux<8, 8>>("AI_CHAN_USED", q);
  for (int k = 1; k <= 8; ++k) {
    s.wire(chan.IN[k - 1], board(k, "CH_ENABL.B_NAME"));
    s.tunable(chan.SEL[k - 1], k, 1, 8);
  }
  for (int k = 1; k <= 8; ++k)
    s.add<BName>("AI_" + two_digits(k) + "_USED", q, {"AI_CHAN_USED.OUT_" + std::to_string(k)});

  q = {RateGroup::R160, 5, 400};
  auto& units = s.add<SFuncDemux<8>>("AI_ENG_UNITS", q);
  for (int k = 1; k <= 8; ++k) board_input(s, units, k - 1, k, "ENG_UNIT.S_NAME");
  auto& used = s.add<BFuncDemux<kSlots, 9>>("AI_FUNC_USED", q);
  first_input(s, used);
  for (int k = 0; k < 9; ++k) s.tunable(used.IN[k], true);
  for (int k = 1; k <= 8; ++k) s.wire(used.SEL[k], board(k, kFunction));

  q = {RateGroup::R160, 5, 600};
  board_table<AFuncDemux<kSlots, 9>>(s, q, "AI_MAX", 20.0, "MAX.SAMP_TUNE");

  // _R160_TASK_6: the minima after the channels' minima (100 ...), the
  // multipliers after the channels' multipliers (500 ...).
  q = {RateGroup::R160, 6, 300};
  board_table<AFuncDemux<kSlots, 9>>(s, q, "AI_MIN", 4.0, "MIN.SAMP_TUNE");
  q = {RateGroup::R160, 6, 800};
  auto& mult = board_table<AFuncDemux<kSlots, 9>>(s, q, "AI_MULT", 20.0, "MOD_MULT.A_NAME");
  for (int f = 0; f < kSlots; ++f) s.wire(mult.DFLT[f], 1.0);

  // _R160_TASK_7: the decimals after the channels' decimals (100 ...).
  q = {RateGroup::R160, 7, 300};
  auto& deci = s.add<IFuncDemux<8>>("QT_DECIMAL_DISP", q);
  for (int f = 0; f < kSlots; ++f) s.wire(deci.DFLT[f], 1);
  for (int k = 1; k <= 8; ++k) board_input(s, deci, k - 1, k, "QT_DECIMALS.I_NAME");
}

// ---------------------------------------------------------------------------
// Named 20 ms signals and the source selections.

const FastNames& fast(int f) { return kFast[static_cast<std::size_t>(f - 2)]; }
const SlowNames& slow(int f) { return kSlow[static_cast<std::size_t>(f - 2)]; }
std::string a(const char* block) { return std::string(block) + ".A_NAME"; }

// Value, percentage and fault copies of function f, except those in `skip`.
void fast_copies(SheetDecl& s, PassSeq& q, int f, const std::set<std::string>& skip = {}) {
  const FastNames& n = fast(f);
  if (n.value && !skip.count(n.value)) s.add<AName>(n.value, q, {slot("AI_MUX", f)});
  if (n.pct && !skip.count(n.pct)) s.add<AName>(n.pct, q, {slot("AI_PERCENT", f)});
  if (n.flt && !skip.count(n.flt)) s.add<BName>(n.flt, q, {slot("AI_FLTS", f)});
}

constexpr const char* kSim = "SPEED_SIM.ENA__SIM.B_NAME";

// A primary or backup fault selector over the device codes: 1 none (false
// for the primary, true for the backup), then `sources` for codes 2, 3 ...
template <int N>
void fault_select(SheetDecl& s, PassSeq& q, const char* name, const char* selector, bool backup,
                  const std::array<const char*, N - 1>& sources) {
  auto& m = s.add<BMuxN1<N>>(name, q, {selector});
  s.wire(m.IN[0], backup ? 1 : 0);
  for (int k = 1; k < N; ++k) s.wire(m.IN[k], sources[k - 1]);
}

// A fault passed through while the process simulator is off, else the
// switch's own tunable NO.
void sim_fault(SheetDecl& s, PassSeq& q, const char* name, const std::string& fault) {
  auto& sw = s.add<BSw>(name, q, {kSim});
  s.tunable(sw.NO, false);
  s.wire(sw.NC, fault);
}

void selections(SheetDecl& s) {
  // _R20_TASK_7, the protection-device task: after that device's kW fault.
  PassSeq q{RateGroup::R20, 7, 2000};
  constexpr const char* kSrc1 = "CNFG_OPERATE.KW_SRC1.I_NAME";
  constexpr const char* kSrc2 = "CNFG_OPERATE.KW_SRC2.I_NAME";
  // 1. Generator load fault by device code.
  const std::array<const char*, 6> kw_faults = {"KW_LOAD_FLT.B_NAME",     "IFACE_TRAX2.KW_FAULT.OR",
                                                "IFACE_KB7.KW_FAULT.OR",  "IFACE_TOLM.KW_FAULT.OR",
                                                "IFACE_VQR.KW_FAULT.OR",  "IFACE_VELMO.KW_FAULT.OR"};
  fault_select<7>(s, q, "KW_PRIME_FLT", kSrc1, false, kw_faults);
  fault_select<7>(s, q, "KW_BCKUP_FLT", kSrc2, true, kw_faults);
  s.add<And<2>>("ALL_KW_FAIL", q, {"KW_PRIME_FLT.B_MUX_N_1", "KW_BCKUP_FLT.B_MUX_N_1"});
  // 2. Sync/load-share and synchronizing faults.
  const std::array<const char*, 3> ls_faults = {"SYNC_LS_FLT.B_NAME", "IFACE_TRAX2.LNKFLT_DLY.DELAY",
                                                "IFACE_TOLM.COMM_FLT.B_NAME"};
  fault_select<4>(s, q, "SYNC_LS_PRIME_FLT", "CNFG_OPERATE.SYNC_LS_SRC1.I_NAME", false, ls_faults);
  fault_select<4>(s, q, "SYNC_LS_BCKUP_FLT", "CNFG_OPERATE.SYNC_LS_SRC2.I_NAME", true, ls_faults);
  s.add<And<2>>("ALL_SYNCLS_FAIL", q, {"SYNC_LS_PRIME_FLT.B_MUX_N_1", "SYNC_LS_BCKUP_FLT.B_MUX_N_1"});
  const std::array<const char*, 3> sync_faults = {"SYNC_FLT.B_NAME", "IFACE_TRAX2.COMM_FLT.B_NAME",
                                                  "IFACE_TOLM.COMM_FLT.B_NAME"};
  fault_select<4>(s, q, "SYNC_PRIME_FLT", "CNFG_OPERATE.SYNC_SRC1.I_NAME", false, sync_faults);
  fault_select<4>(s, q, "SYNC_BCKUP_FLT", "CNFG_OPERATE.SYNC_SRC2.I_NAME", true, sync_faults);
  s.add<And<2>>("ALL_SYNC_FAIL", q, {"SYNC_PRIME_FLT.B_MUX_N_1", "SYNC_BCKUP_FLT.B_MUX_N_1"});
  // 3. Generator load value: primary, or backup while the primary is faulted,
  // or the simulated load while the simulator runs.
  for (const auto& [name, selector] : {std::pair{"KW_INPUTP_MUX", kSrc1}, std::pair{"KW_INPUTB_MUX", kSrc2}})
    s.add<AMuxN1<7>>(name, q,
                     {selector, 0.0, "KW_UNIT_LOAD.A_NAME", "IFACE_TRAX2.REAL_POWER.A_NAME",
                      "IFACE_KB7.REAL_POWER.A_NAME", "IFACE_TOLM.REAL_POWER.A_NAME", "IFACE_VQR.REAL_POWER.A_NAME",
                      "IFACE_VELMO.REAL_POWER.A_NAME"});
  s.add<ASw>("A_SW", q, {"KW_PRIME_FLT.B_MUX_N_1", "KW_INPUTB_MUX.A_MUX_N_1", "KW_INPUTP_MUX.A_MUX_N_1"});
  s.add<ASw>("SIM_SW", q, {kSim, "EXTRACT_SIM.KW_LOAD_SIM.A_NAME", "A_SW.A_SW"});
  s.add<AName>("KW_PV", q, {"SIM_SW.A_SW"});
  // 5. Auxiliary process value.
  const std::array<const char*, 3> pv_choices = {"KW_PV.A_NAME", "INLET_PRES.A_NAME", "EXHAUST_PRES.A_NAME"};
  s.add<AMuxN1<4>>("AUX_INPUT_MUX", q,
                   {"CNFG_AUX.INPUT.I_NAME", "AUX_IN.A_NAME", pv_choices[0], pv_choices[1], pv_choices[2]});
  s.add<AName>("AUX_PV", q, {"AUX_INPUT_MUX.A_MUX_N_1"});
  // 6. Simulation switches of the faults.
  sim_fault(s, q, "SIM_KW_FLT_SW", "ALL_KW_FAIL.AND");
  s.add<BName>("KWLOAD_PV_FLT", q, {"SIM_KW_FLT_SW.B_SW"});
  sim_fault(s, q, "SIM_INL_FLT_SW", "INLET_PRESS_FLT.B_NAME");
  sim_fault(s, q, "SIM_EXH_FLT_SW", "EXH_PRESS_FLT.B_NAME");
  // 7. Auxiliary fault.
  s.add<BMuxN1<4>>("AUX_PV_FLT_SEL", q,
                   {"IFACE_IN_AUX.AUX_INPUT_INT.I_NAME", "AUX1_IN_FLT.B_NAME", "KWLOAD_PV_FLT.B_NAME",
                    "SIM_INL_FLT_SW.B_SW", "SIM_EXH_FLT_SW.B_SW"});
  s.add<BName>("AUX_PV_FLT", q, {"AUX_PV_FLT_SEL.B_MUX_N_1"});
  // 8. Cascade process value and fault.
  s.add<AMuxN1<4>>("CASC_INPUT_MUX", q,
                   {"CNFG_CASC.INPUT.I_NAME", "CASC_IN.A_NAME", pv_choices[0], pv_choices[1], pv_choices[2]});
  s.add<AName>("CASC_PV", q, {"CASC_INPUT_MUX.A_MUX_N_1"});
  s.add<BMuxN1<4>>("CASC_PV_FLT_SEL", q,
                   {"IFACE_IN_CASC.CASC_INPUT_INT.I_NAME", "CASC_IN_FLT.B_NAME", "KWLOAD_PV_FLT.B_NAME",
                    "SIM_INL_FLT_SW.B_SW", "SIM_EXH_FLT_SW.B_SW"});
  s.add<BName>("CASC_PV_FLT", q, {"CASC_PV_FLT_SEL.B_MUX_N_1"});
  // 10. Extraction/admission fault switch.
  sim_fault(s, q, "SIM_EXT_FLT_SW", "EXT_ADM_IN_FLT.B_NAME");
  // 11. Synchronizing value: primary, or backup while the primary is faulted.
  constexpr const char* kBias = "IFACE_TRAX2.SPEED_BIAS.A_NAME";
  constexpr const char* kTolmBias = "IFACE_TOLM.SPEED_BIAS.A_NAME";
  s.add<AName>("SYNC_PCT", q, {slot("AI_PERCENT", 3)});
  s.add<AMuxN1<4>>("SYNC_PRIM", q, {"CNFG_OPERATE.SYNC_SRC1.I_NAME", 0.0, "SYNC_PCT.A_NAME", kBias, 50.0});
  s.add<AMuxN1<4>>("SYNC_BCKUP", q, {"CNFG_OPERATE.SYNC_SRC2.I_NAME", 0.0, "SYNC_PCT.A_NAME", kBias, kTolmBias});
  s.add<ASw>("SYNC", q, {"SYNC_PRIME_FLT.B_MUX_N_1", "SYNC_BCKUP.A_MUX_N_1", "SYNC_PRIM.A_MUX_N_1"});
  // 12. Sync/load-share value.
  s.add<AName>("SYNC_LS_PCT", q, {slot("AI_PERCENT", 4)});
  s.add<AMuxN1<4>>("SYNC_LS_PRIM", q,
                   {"CNFG_OPERATE.SYNC_LS_SRC1.I_NAME", 0.0, "SYNC_LS_PCT.A_NAME", kBias, kTolmBias});
  s.add<AMuxN1<4>>("SYNC_LS_BCKUP", q,
                   {"CNFG_OPERATE.SYNC_LS_SRC2.I_NAME", 0.0, "SYNC_LS_PCT.A_NAME", kBias, kTolmBias});
  s.add<ASw>("SYNCLS", q, {"SYNC_LS_PRIME_FLT.B_MUX_N_1", "SYNC_LS_BCKUP.A_MUX_N_1", "SYNC_LS_PRIM.A_MUX_N_1"});
  s.add<BName>("SYNCLS_PV_FLT", q, {"ALL_SYNCLS_FAIL.AND"});
  // 13, 14. The raw values and the selected percentages.
  s.add<AName>("SYNC_INPUT", q, {slot("AI_MUX", 3)});
  s.add<AName>("SYNC_INPUT_PCT", q, {"SYNC.A_SW"});
  s.add<AName>("SYNC_LD_SHARE", q, {slot("AI_MUX", 4)});
  s.add<AName>("SYNC_LD_SHARE_PCT", q, {"SYNCLS.A_SW"});
  s.add<BName>("SYNC_PV_FLT", q, {"ALL_SYNC_FAIL.AND"});
}

void fast_names(SheetDecl& s) {
  // _R20_TASK_6, after the value and percentage tables: first the copies the
  // selections read (faults of 5, 3, 4, 8, 12, 18, 6 and values of 5, 8, 12,
  // 18, 6), then the other functions up to 34 except the start temperatures.
  // Function 3's and 4's values and percentages go with the selections.
  PassSeq q{RateGroup::R20, 6, 500};
  const std::set<std::string> with_selection = {"SYNC_INPUT", "SYNC_PCT", "SYNC_LD_SHARE", "SYNC_LS_PCT"};
  for (int f : {5, 3, 4, 8, 12, 18, 6}) s.add<BName>(fast(f).flt, q, {slot("AI_FLTS", f)});
  for (int f : {5, 8, 12, 18, 6}) s.add<AName>(fast(f).value, q, {slot("AI_MUX", f)});
  std::set<std::string> done = with_selection;
  for (int f : {5, 3, 4, 8, 12, 18, 6}) done.insert(fast(f).flt);
  for (int f : {5, 8, 12, 18, 6}) done.insert(fast(f).value);
  for (int f = 2; f <= 34; ++f)
    if (f != 27 && f != 28) fast_copies(s, q, f, done);
  // _R20_TASK_8: the spare values; _R20_TASK_9: the start temperatures.
  q = {RateGroup::R20, 8, 500};
  for (int f = 35; f <= 40; ++f) fast_copies(s, q, f);
  q = {RateGroup::R20, 9, 500};
  fast_copies(s, q, 27);
  fast_copies(s, q, 28);
}

// ---------------------------------------------------------------------------
// Named 160 ms signals and the auxiliary and cascade ranges.

// The choice of range, decimals and units of a controller's process value.
void range_choice(SheetDecl& s, PassSeq& q, const std::string& who, const char* selector,
                  const std::array<int, 4>& choices) {
  const auto four = [&](const char* table) {
    std::array<std::string, 4> r;
    for (std::size_t k = 0; k < 4; ++k) r[k] = slot(table, choices[k]);
    return r;
  };
  const auto d = four("QT_DECIMAL_DISP");
  s.add<IMuxN1<4>>(who + "_DECI", q, {selector, d[0], d[1], d[2], d[3]});
  s.add<IName>(who + "_QT_DECIMALS", q, {who + "_DECI.I_MUX_N_1"});
  const auto u = four("AI_ENG_UNITS");
  s.add<SMuxN1<4>>(who + "_UNITS", q, {selector, u[0], u[1], u[2], u[3]});
  s.add<SName>(who + "_ENG_UNITS", q, {who + "_UNITS.S_MUX_N_1"});
  const SlowNames& own = slow(choices[0]);
  s.add<AName>(own.max, q, {slot("AI_MAX", choices[0])});
  s.add<AName>(own.min, q, {slot("AI_MIN", choices[0])});
  s.add<AName>(own.modx, q, {slot("AI_MULT", choices[0])});
}

template <class Name>
void range_mux(SheetDecl& s, PassSeq& q, const std::string& who, const char* selector,
               const std::array<int, 4>& choices, const char* SlowNames::*field, const char* kind) {
  s.add<AMuxN1<4>>(who + "_" + kind + "_MUX", q,
                   {selector, a(slow(choices[0]).*field), a(slow(choices[1]).*field), a(slow(choices[2]).*field),
                    a(slow(choices[3]).*field)});
  s.add<Name>(who + "_" + kind, q, {who + "_" + kind + "_MUX.A_MUX_N_1"});
}

void slow_names(SheetDecl& s) {
  // _R160_TASK_7, after the decimals table: the auxiliary and cascade ranges.
  PassSeq q{RateGroup::R160, 7, 500};
  constexpr const char* kAux = "CNFG_AUX.INPUT.I_NAME";
  constexpr const char* kCasc = "CNFG_CASC.INPUT.I_NAME";
  range_choice(s, q, "AUX", kAux, kAuxChoices);
  // The maxima and minima of the generator load and the pressures, shared
  // by both choices.
  for (int f : {5, 12, 18}) {
    s.add<AName>(slow(f).max, q, {slot("AI_MAX", f)});
    s.add<AName>(slow(f).min, q, {slot("AI_MIN", f)});
  }
  range_mux<AName>(s, q, "AUX", kAux, kAuxChoices, &SlowNames::max, "MAX");
  range_mux<AName>(s, q, "AUX", kAux, kAuxChoices, &SlowNames::min, "MIN");
  range_choice(s, q, "CASC", kCasc, kCascChoices);
  range_mux<AName>(s, q, "CASC", kCasc, kCascChoices, &SlowNames::max, "MAX");
  range_mux<AName>(s, q, "CASC", kCasc, kCascChoices, &SlowNames::min, "MIN");
  s.add<BName>(slow(6).used, q, {slot("AI_FUNC_USED", 6)});

  // The other copies: functions 2 to 13 in _R160_TASK_8, 14 to 26 in
  // _R160_TASK_9, 27 to 40 in _R160_TASK_10.
  std::set<std::string> done = {slow(6).used};
  for (int f : {8, 6}) {
    done.insert(slow(f).max);
    done.insert(slow(f).min);
    done.insert(slow(f).modx);
  }
  for (int f : {5, 12, 18}) {
    done.insert(slow(f).max);
    done.insert(slow(f).min);
  }
  PassSeq q8{RateGroup::R160, 8, 500}, q9{RateGroup::R160, 9, 500}, q10{RateGroup::R160, 10, 500};
  for (const SlowNames& n : kSlow) {
    PassSeq& at = n.function <= 13 ? q8 : n.function <= 26 ? q9 : q10;
    const auto copy = [&]<class T>(const char* name, const char* table) {
      if (name && !done.count(name)) s.add<T>(name, at, {slot(table, n.function)});
    };
    copy.template operator()<AName>(n.max, "AI_MAX");
    copy.template operator()<AName>(n.min, "AI_MIN");
    copy.template operator()<AName>(n.modx, "AI_MULT");
    copy.template operator()<IName>(n.deci, "QT_DECIMAL_DISP");
    copy.template operator()<SName>(n.units, "AI_ENG_UNITS");
    copy.template operator()<BName>(n.used, "AI_FUNC_USED");
  }
}

// ---------------------------------------------------------------------------
// Filter masks.

std::string mask(int n) { return "AI0" + std::to_string(n) + "_FLTR_MASK"; }

// The mask of input n: its request parameter, and for input 4 the check.
void mask_block(SheetDecl& s, PassSeq& q, int n) {
  if (n == 4) {
    auto& m = s.add<Or<2>>(mask(n), q);
    s.tunable(m.IN[0], false);
    s.wire(m.IN[1], "CNTRL_AI_CHK.B_OUT_1");
  } else {
    auto& m = s.add<Or<1>>(mask(n), q);
    s.tunable(m.IN[0], false);
  }
}

void masks(SheetDecl& s) {
  // _R160_TASK_2, at its end: inputs 1 and 2, before every text half.
  PassSeq q{RateGroup::R160, 2, 990};
  mask_block(s, q, 1);
  mask_block(s, q, 2);
  // _R160_TASK_3 opens with input 3's mask ...
  q = {RateGroup::R160, 3, 10};
  mask_block(s, q, 3);
  // ... and after input 4's function number (CNFG_AI keys below 500) checks
  // it for a control input, then the masks of inputs 4 to 8.
  q = {RateGroup::R160, 3, 500};
  s.add<AiControlCheck>("CNTRL_AI_CHK", q, {"CNFG_AI.AI_04.FORCE_NOT_CONFIG.I_SW"});
  for (int n = 4; n <= 8; ++n) mask_block(s, q, n);
}

TC_SHEET(AI_MUX, "local_io") {
  masks(s);
  fast_tables(s);
  slow_tables(s);
  fast_names(s);
  selections(s);
  slow_names(s);
}

}  // namespace
