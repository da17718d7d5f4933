// Sheet MESS_CONVERT: the message numbers of this system turned into the codes
// of the two legacy code lists that plant Modbus masters may expect: the
// control message as its VORO92 code; the controlling parameter and the
// operating state of an extraction or admission turbine as texts in T92E
// wording, each with its T92E code; and the last trip as its legacy code.
// A code multiplexer keeps its code while its index is outside its range, so
// message 0 (the default text) leaves the code of the last message.
//
// Placement: _R160_TASK_119, keys 20-99 (after the start class and inhibit
// reason of MESSAGE_START, before the last-trip capture of SHUTDOWNS); the
// last trip's code at key 110, after that capture.
#include <array>

#include "application/display/text_chain.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

using display::code_mux;
using display::text_chain;
using display::TextRow;

constexpr const char* ON_RATIO = "IFACE_OUT_RATIO.ON_RATIO.B_NAME";
constexpr const char* EXTRACTION_ONLY = "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME";
constexpr const char* ADMISSION_ONLY = "IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME";
constexpr const char* ANY_ADM_TURB = "IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME";
constexpr const char* ADMISS_EXTRACT = "IFACE_OUT_RATIO.ADMISS_EXTRACT.B_NAME";
constexpr const char* EXT_IN_CONTROL = "IFACE_OUT_EXT.EXT_IN_CONTROL.B_NAME";
constexpr const char* RMT_EXT_ACTIVE = "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME";
constexpr const char* MAN_DEMAND = "IFACE_OUT_VLV.HP_LSS_SEL_3.B_NAME";
constexpr const char* MAX_P_LMT = "IFACE_OUT_RATIO.MAX_P_LMT.B_NAME";
constexpr const char* MIN_P_LMT = "IFACE_OUT_RATIO.MIN_P_LMT.B_NAME";

// VORO92 code of control messages 1 ... 35 (code 21 is given to none).
constexpr std::array<int, 35> kVoro92Codes = {23, 22, 24, 25, 26, 20, 27, 19, 28, 29, 18, 17, 30, 31, 32, 33, 16, 15,
                                              14, 13, 12, 11, 10, 9,  8,  7,  6,  34, 35, 5,  4,  3,  36, 2,  1};

// The sixteen limit-pair flags of the ratio-limiter texts.
constexpr std::array<const char*, 16> kLimitPairs = {
    "CONT_MESS_XT.LPMIN_MAXHP.AND", "CONT_MESS_XT.LPMIN_MINP.AND",  "CONT_MESS_XT.LPMIN_MINHP.AND",
    "CONT_MESS_XT.MAXP_MAXLP.AND",  "CONT_MESS_XT.MAXHP_MAXS.AND",  "CONT_MESS_XT.MAXHP_MAXLP.AND",
    "CONT_MESS_XT.MAXLP_MAXS.AND",  "CONT_MESS_XT.MAXLP_MINP.AND",  "CONT_MESS_XT.LPMIN_MAXP.AND",
    "CONT_MESS_XT.MAXP_MAXHP.AND",  "CONT_MESS_XT.MAXP_MAXS.AND",   "CONT_MESS_XT.MAXLP_MINHP.AND",
    "CONT_MESS_XT.MINHP_MINP.AND",  "CONT_MESS_XT.MINP_MAXS.AND",   "CONT_MESS_XT.MINFLW_MINP.AND",
    "CONT_MESS_XT.MINFLW_MINLP.AND",
};

// Controlling parameter in T92E wording, and its T92E code.
constexpr std::array<TextRow, 23> kControlling = {{
    {"TWO_LIMITS_AND.AND", "Controling at two limits"},
    {"IFACE_OUT_VLV.HP_LSS_HI_LIM_I.B_NAME", "Max Actuator"},
    {"CONT_MESS.HP_VLV_LIM_MESS.AND", "HP Valve Limiter"},
    {"MAX_S_LMT_AND.AND", "Max Power Limit"},
    {"MIN_LP_LMT_AND.AND", "LP Min Limit"},
    {"MIN_HP_LMT_AND.AND", "HP Min Limit"},
    {"MAX_LP_LMT_AND.AND", "LP Max Limit"},
    {"MAX_HP_LMT_AND.AND", "HP Max Limit"},
    {"IFACE_OUT_AUX.RMT_AUX_IN_CONTROL.B_NAME", "Remote Auxiliary"},
    {"IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", "Auxiliary Control"},
    {"CONT_MESS.PRMT_13.AND", "Manual Start"},
    {"CONT_MESS.PRMT_14.AND", "Auto Start"},
    {"CONT_MESS.PRMT_15.AND", "Semi Auto Start"},
    {"CONT_MESS.PRMT_16.AND", "Idle / Rated Start"},
    {"CONT_MESS.PRMT_17.AND", "Auto Start Sequence"},
    {"SYNC_SEL.SYNC_CTRL.AND", "Synchronizing"},
    {"LOAD_SHARE.LS_CTRL.AND", "Load Share / Speed"},
    {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME", "Frequency / Speed"},
    {"SPDC.B03_STEP.SFC_STEP", "Remote Cascade/Speed"},
    {"SPDC.B02_STEP.SFC_STEP", "Cascade / Speed"},
    {"IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME", "Remote Speed"},
    {"CONT_MESS.PRMT_25.AND", "Speed / On-Line"},
    {"IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", "Speed / Off-Line"},
}};
constexpr std::array<int, 23> kControllingCodes = {23, 22, 21, 20, 16, 17, 18, 19, 15, 14, 13, 12,
                                                   11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};

// Operating state in T92E wording, and its T92E code. Positions 28 and 31 are
// never driven (codes 12 and 9 are given to no state).
constexpr std::array<TextRow, 37> kOperating = {{
    {"SHUTDOWNS.ANY_SD.B_NAME", "Shutdown"},
    {"SPDC.Z01_STEP.SFC_STEP", "Controlled Shutdown"},
    {"CNFG_LATCH.ANY.LATCH_AE", "Configuration Error"},
    {"IFACE_OUT_START.STRT_INH.B_NAME", "Start Perm Not Met"},
    {"SPDC.A00_STEP.SFC_STEP", "Ready to Start"},
    {"MAN_EXT.AND", "Manual EXT Demand"},
    {"MAN_ADM.AND", "Manual ADM Demand"},
    {"CONT_MESS_XT.MAXHP_MAXLP.AND", "Max HP & Max LP Limits"},
    {"CONT_MESS_XT.MAXHP_MAXS.AND", "Max HP & Max Pwr Limits"},
    {"CONT_MESS_XT.LPMIN_MAXHP.AND", "Max HP & Min LP Limits"},
    {"CONT_MESS_XT.MAXLP_MAXS.AND", "Max Pwr & Max LP Limits"},
    {"CONT_MESS_XT.LPMIN_MAXP.AND", "Min LP & Max Prs Limits"},
    {"CONT_MESS_XT.MAXP_MAXHP.AND", "Max HP & Max Prs Limits"},
    {"CONT_MESS_XT.MINP_MAXS.AND", "Max Pwr & Min Prs Limits"},
    {"CONT_MESS_XT.LPMIN_MINHP.AND", "Min HP & Min LP Limits"},
    {"CONT_MESS_XT.MAXLP_MINP.AND", "Max LP & Min Prs Limits"},
    {"CONT_MESS_XT.LPMIN_MINP.AND", "Min LP & Min Prs Limits"},
    {"CONT_MESS_XT.MINHP_MINP.AND", "Min HP & Min Prs Limits"},
    {"IFACE_OUT_VLV.MAX_LP.B_NAME", "LP Max Actuator Control"},
    {"IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME", "LP Valve Limiter Control"},
    {"IFACE_OUT_RATIO.MAX_S_LMT.B_NAME", "Max Power Limit Control"},
    {"IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", "HP Max Limit Control"},
    {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", "LP Max Limit Control"},
    {"IFACE_OUT_RATIO.MIN_HP_LMT.B_NAME", "HP Min Limit Control"},
    {"IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME", "LP Min Limit Control"},
    {"MAX_EXT.AND", "Max Extr Limit Control"},
    {"MIN_ADM.AND", "Min Adm Limit Control"},
    {nullptr, ""},
    {"MIN_EXT.AND", "Min Extr Limit Control"},
    {"MAX_ADM.AND", "Max Adm Limit Control"},
    {nullptr, ""},
    {"RMT_EXT_ACTIVE.AND", "Extr Ctrl w/ Rmt Setpt"},
    {"RMT_ADM_ACTIVE.AND", "Adm Ctrl w/ Rmt Setpt"},
    {"RMT_EXTADM_ACTIVE.AND", "E/A Ctrl w/ Rmt Setpt"},
    {"EXT_CTRL.AND", "Extraction Control"},
    {"ADM_CTRL.AND", "Admission Control"},
    {"EXTADM_CTRL.AND", "Extr/Adm Control"},
}};
constexpr std::array<int, 37> kOperatingCodes = {37, 36, 35, 34, 33, 2,  1,  32, 31, 30, 29, 28, 27,
                                                 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                                 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3};

// Legacy code of trip numbers 1 ... 55.
constexpr std::array<int, 55> trip_codes() {
  std::array<int, 55> c{};
  for (int n = 1; n <= 55; ++n) {
    int code = n;
    if (n == 8 || n == 9)
      code = n + 7;
    else if (n == 11 || n == 12)
      code = n + 20;
    else if (n == 15 || n == 16)
      code = n - 7;
    else if (n >= 19 && n <= 24)
      code = n + 1;
    else if (n >= 25 && n <= 33)
      code = n + 8;
    else if (n == 34)
      code = 30;
    else if (n >= 35)
      code = n + 7;
    c[static_cast<std::size_t>(n - 1)] = code;
  }
  return c;
}
constexpr std::array<int, 55> kTripCodes = trip_codes();

TC_SHEET(MESS_CONVERT, "display") {
  // _R160_TASK_119, after the start messages.
  PassSeq q{RateGroup::R160, 119, 20};
  s.add<And<2>>("ADM_CTRL", q, {EXT_IN_CONTROL, ADMISSION_ONLY});
  code_mux(s, "VORO92_CONT_PARA", q, "CONT_MESS.CONT_PARA_INT.I_NAME", kVoro92Codes);

  // Limits of the controlling parameter count only while the ratio limiter
  // is in control.
  auto& two = s.add<Or<16>>("TWO_LIMITS", q);
  for (std::size_t k = 0; k < kLimitPairs.size(); ++k) s.wire(two.IN[k], kLimitPairs[k]);
  s.add<And<2>>("TWO_LIMITS_AND", q, {"TWO_LIMITS.OR", ON_RATIO});
  s.add<And<2>>("MAX_S_LMT_AND", q, {"IFACE_OUT_RATIO.MAX_S_LMT.B_NAME", ON_RATIO});
  s.add<And<2>>("MIN_LP_LMT_AND", q, {"IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME", ON_RATIO});
  s.add<And<2>>("MIN_HP_LMT_AND", q, {"IFACE_OUT_RATIO.MIN_HP_LMT.B_NAME", ON_RATIO});
  s.add<And<2>>("MAX_LP_LMT_AND", q, {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", ON_RATIO});
  s.add<And<2>>("MAX_HP_LMT_AND", q, {"IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", ON_RATIO});
  text_chain<23>(s, "EXT_T92E_CNTRL_MESS1", q, kControlling, "Contoling Parameter");
  code_mux(s, "EXTT92E_LIST1", q, "EXT_T92E_CNTRL_MESS1.MSG_SEL", kControllingCodes);

  // Extraction/admission states by turbine type: the admission flags of the
  // minimum limit and the manual demand also hold on an extraction/admission
  // turbine.
  s.add<And<2>>("MAN_EXT", q, {MAN_DEMAND, EXTRACTION_ONLY});
  s.add<And<2>>("MAN_ADM", q, {MAN_DEMAND, ANY_ADM_TURB});
  s.add<And<2>>("MAX_EXT", q, {MAX_P_LMT, EXTRACTION_ONLY});
  s.add<And<2>>("MIN_ADM", q, {MIN_P_LMT, ANY_ADM_TURB});
  s.add<And<2>>("MIN_EXT", q, {MIN_P_LMT, EXTRACTION_ONLY});
  s.add<And<2>>("MAX_ADM", q, {MAX_P_LMT, ADMISSION_ONLY});
  s.add<And<2>>("RMT_EXT_ACTIVE", q, {RMT_EXT_ACTIVE, EXTRACTION_ONLY});
  s.add<And<2>>("RMT_ADM_ACTIVE", q, {RMT_EXT_ACTIVE, ADMISSION_ONLY});
  s.add<And<2>>("RMT_EXTADM_ACTIVE", q, {RMT_EXT_ACTIVE, ADMISS_EXTRACT});
  s.add<And<2>>("EXT_CTRL", q, {EXT_IN_CONTROL, EXTRACTION_ONLY});
  s.add<And<2>>("EXTADM_CTRL", q, {EXT_IN_CONTROL, ADMISS_EXTRACT});
  text_chain<37>(s, "EXT_T92E_CNTRL_MESS2", q, kOperating, "Ready to Start");
  code_mux(s, "EXTT92E_LIST2", q, "EXT_T92E_CNTRL_MESS2.MSG_SEL", kOperatingCodes);

  // _R160_TASK_119, after the last-trip capture of SHUTDOWNS (keys 100-109):
  // the legacy code of the trip just captured.
  q = {RateGroup::R160, 119, 110};
  code_mux(s, "MOD_LAST_TRIP", q, "SHUTDOWNS.LAST_TRIP_INT.OUT_1", kTripCodes);
}

}  // namespace
