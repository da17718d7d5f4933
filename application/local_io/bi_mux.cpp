// Sheet BI_MUX: contact inputs turned into function signals, and the trip
// edge times of the board inputs.
//
// 10 ms: the contact multiplexer CONT_MUX (_R10_TASK_4, after the fast halves
// of board inputs 18 to 20) presets its 101 function slots, then writes each
// channel's signal into the slot of its function: board channels 2 to 20 in
// order, then the 16 node-4 inputs, so a later writer wins. The named contact
// tags copy the slots: those that 10 ms blocks read before _R10_TASK_20 right
// after CONT_MUX, those from AUX2_ENBL_CONT to EXH_PRES_SP_RAISE (by name) at
// the end of _R10_TASK_20, the others in _R10_TASK_21; TIME_SYNC is copied
// inside the clock's sequence (VANTAT92_IO.RTC).
//
// Trip edge times (_R10_TASK_4, after board input 1 and its emergency-stop
// signal): each input's trip edge (opening, or closing for an inverted input)
// goes into the slot of its trip number in BI_TRIP_TS; slots that no input
// feeds carry the clock time, and so does every time source during the
// power-up window.
//
// 160 ms: the function-used list BI_FUNC_USED and its used tags
// (_R160_TASK_19, after the board channels' sampling and input 1's function),
// the channel-used list BI_CHAN_USED with BI_01_USED ... BI_20_USED and the trip
// numbers of inputs 2 to 5 (_R160_TASK_21, after the channels' used flags),
// the trip numbers of inputs 6 to 20 (_R160_TASK_22).
#include <array>
#include <set>
#include <string>

#include "application/common/channel_number.h"
#include "blocks/func_demux.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using channel_number::two_digits;

std::string channel(int n) { return "CNFG_BI.BI_" + two_digits(n) + "."; }

// Function number, contact tag (10 ms) and used tag (160 ms) of every function
// that has a tag.
struct FunctionTags {
  int function;
  const char* contact;
  const char* used;
};
constexpr std::array<FunctionTags, 90> kTags = {{
    {2, "RESET_CONT", "RESET_USED"},
    {3, "SPD_RAISE_CONT", "SPD_RAISE_USED"},
    {4, "SPD_LWR_CONT", "SPD_LWR_USED"},
    {5, "GEN_BRKR_CONT", "GEN_BRKR_USED"},
    {6, "UTL_BRKR_CONT", "UTL_BRKR_USED"},
    {7, "OVSPD_CONT", "OVSPD_USED"},
    {8, "EXT_RUN_CONT", "EXT_RUN_USED"},
    {9, "START_PERM_CONT", "START_PERM_USED"},
    {10, "IDLE_RATED_CONT", "IDLE_RATED_USED"},
    {11, "HALT_CNTIN_CONT", "HALT_CNTIN_USED"},
    {12, "OVRD_MPU_CONT", "OVRD_MPU_USED"},
    {13, "ONLINE_DYN_CONT", "ONLINE_DYN_USED"},
    {14, "LOCAL_RMT_CONT", "LOCAL_RMT_USED"},
    {15, "RMT_SPD_ENBL_CONT", "RMT_SPD_ENBL_USED"},
    {16, "SYNC_ENBL_CONT", "SYNC_ENBL_USED"},
    {17, "FREQ_ARM_CONT", "FREQ_ARM_USED"},
    {18, "CASC_RAISE_CONT", "CASC_RAISE_USED"},
    {19, "CASC_LWR_CONT", "CASC_LWR_USED"},
    {20, "CASC_ENBL_CONT", "CASC_ENBL_USED"},
    {21, "RMT_CASC_ENBL_CONT", "RMT_CASC_ENBL_USED"},
    {22, "AUX_RAISE_CONT", "AUX_RAISE_USED"},
    {23, "AUX_LWR_CONT", "AUX_LWR_USED"},
    {24, "AUX_ENBL_CONT", "AUX_ENBL_USED"},
    {25, "RMT_AUX_ENBL_CONT", "RMT_AUX_ENBL_USED"},
    {26, "AUX2_RAISE_CONT", "AUX2_RAISE_USED"},
    {27, "AUX2_LWR_CONT", "AUX2_LWR_USED"},
    {28, "AUX2_ENBL_CONT", "AUX2_ENBL_USED"},
    {29, "RMT_AUX2_ENBL_CONT", "RMT_AUX2_ENBL_USED"},
    {30, "VLV_LMT_OPN_CONT", "VLV_LMT_OPN_USED"},
    {31, "VLV_LMT_CLS_CONT", "VLV_LMT_CLS_USED"},
    {32, "CONTL_SD_CONT", "USEDL_SD_USED"},
    {33, "EXT_TRIP_2", "EXT_TRIP_2_USED"},
    {34, "EXT_TRIP_3", "EXT_TRIP_3_USED"},
    {35, "EXT_TRIP_4", "EXT_TRIP_4_USED"},
    {36, "EXT_TRIP_5", "EXT_TRIP_5_USED"},
    {37, "EXT_TRIP_6", "EXT_TRIP_6_USED"},
    {38, "EXT_TRIP_7", "EXT_TRIP_7_USED"},
    {39, "EXT_TRIP_8", "EXT_TRIP_8_USED"},
    {40, "EXT_TRIP_9", "EXT_TRIP_9_USED"},
    {41, "EXT_TRIP_10", "EXT_TRIP_10_USED"},
    {42, "EXT_ALM_1", "EXT_ALM_1_USED"},
    {43, "EXT_ALM_2", "EXT_ALM_2_USED"},
    {44, "EXT_ALM_3", "EXT_ALM_3_USED"},
    {45, "EXT_ALM_4", "EXT_ALM_4_USED"},
    {46, "EXT_ALM_5", "EXT_ALM_5_USED"},
    {47, "EXT_ALM_6", "EXT_ALM_6_USED"},
    {48, "EXT_ALM_7", "EXT_ALM_7_USED"},
    {49, "EXT_ALM_8", "EXT_ALM_8_USED"},
    {50, "EXT_ALM_9", "EXT_ALM_9_USED"},
    {51, "BI_FUNC_51", "SEL_IN_CNTL_USED"},
    {52, "IH_ACT1_FLT", "IH_A_FLT_USED"},
    {53, "IH_ACT2_FLT", "IH_B_FLT_USED"},
    {54, "FEED_FWD_ENBL_CONT", "FEED_FWD_ENBL_USED"},
    {55, "INST_MIN_CONT", "INST_MIN_USED"},
    {56, "SEL_HOT_CONT", "SEL_HOT_USED"},
    {57, "RMT_KW_SP", "ISO_RMT_ENBL__USED"},
    {58, "TIME_SYNC", "TIME_SYNC_USED"},
    {59, "ISO_PID_RMT_ENBL", "RMT_KW_SP_USED"},
    {60, "ISO_SP_RSE", nullptr},
    {61, "ISO_SP_LWR", nullptr},
    {62, "LP_VLV_LMT_OPEN", "LP_VLV_LMT_OPEN_USED"},
    {63, "LP_VLV_LIM_CLOSE", "LP_VLV_LIM_CLS_USED"},
    {64, "EXT_ADM_SP_RAISE", "EXT_ADM_SP_RSE_USED"},
    {65, "EXT_ADM_SP_LOWER", "EXT_ADM_SP_LWR_USED"},
    {66, "EXT_ADM_ENBL", "EXT_ADM_ENBL_USED"},
    {67, "EXT_ADM_RMT_SP_ENBL", "EXT_ADM_RMT_ENB_USED"},
    {68, "MAN_P_DMD_ENBL", "MAN_P_DMD_ENBL_USED"},
    {69, "INL_PRES_SP_RAISE", "INL_PRES_SP_RSE_USED"},
    {70, "INL_PRES_SP_LOWER", "INL_PRES_SP_LWR_USED"},
    {71, "INL_PRES_CNTL_ENBL", "INL_CNTL_ENBL_USED"},
    {72, "INL_PRES_RMT_SP_ENBL", "INL_RMT_SP_ENBL_USED"},
    {73, "EXH_PRES_SP_RAISE", "EXH_PRES_SP_RSE_USED"},
    {74, "EXH_PRES_SP_LOWER", "EXH_PRES_SP_LWR_USED"},
    {75, "EXH_PRES_CNTL_ENBL", "EXH_CNTL_ENBL_USED"},
    {76, "EXH_PRES_RMT_ENBL", "EXH_RMT_ENBL_USED"},
    {77, "PRIORITY_SEL", "PRIORITY_SEL_USED"},
    {78, "DECOUPLE_ENBL", "DECOUPLE_ENBL_USED"},
    {79, "MAN_DMD_RSE", nullptr},
    {80, "MAN_DMD_LWR", nullptr},
    {89, "EXT_TRIP_11", nullptr},
    {90, "EXT_TRIP_12", nullptr},
    {91, "EXT_TRIP_13", nullptr},
    {92, "EXT_TRIP_14", nullptr},
    {93, "EXT_TRIP_15", nullptr},
    {94, "EXT_ALM_10", nullptr},
    {95, "EXT_ALM_11", nullptr},
    {96, "EXT_ALM_12", nullptr},
    {97, "EXT_ALM_13", nullptr},
    {98, "EXT_ALM_14", nullptr},
    {99, "EXT_ALM_15", nullptr},
}};

// Contact tags that 10 ms blocks read before _R10_TASK_20: copied right after
// the multiplexer so that those readers see this pass's contacts.
const std::set<std::string> kEarlyTags = {"GEN_BRKR_CONT", "UTL_BRKR_CONT", "OVRD_MPU_CONT", "INST_MIN_CONT"};
// The tags copied at the end of _R10_TASK_20 run from the first to this name.
constexpr const char* kLastTask20Tag = "EXH_PRES_SP_RAISE";

// External trips: functions 33 to 41 (trips 2 to 10) and 89 to 93 (11 to 15).
bool external_trip(int f) { return (f >= 33 && f <= 41) || (f >= 89 && f <= 93); }
int trip_number(int f) { return f <= 41 ? f - 31 : f - 78; }

TC_SHEET(BI_MUX, "local_io") {
  // _R10_TASK_4 key 1000: the multiplexer, then the early tags.
  PassSeq q{RateGroup::R10, 4, 1000};
  auto& mux = s.add<BFuncDemux<101, 36>>("CONT_MUX", q);
  // Start Permissive 1 reads permissive and an unserved external trip healthy.
  s.wire(mux.DFLT[9 - 1], 1);
  for (int f = 1; f <= 101; ++f)
    if (external_trip(f)) s.tunable(mux.DFLT[f - 1], true);
  s.wire(mux.IN[0], 0);
  s.tunable(mux.SEL[0], 1, 0, 1);
  for (int n = 2; n <= 20; ++n) {
    s.wire(mux.IN[n - 1], channel(n) + "SIGNAL_OUT");
    s.wire(mux.SEL[n - 1], channel(n) + "FUNCT_INT_OUT");
  }
  for (int k = 1; k <= 16; ++k) {
    s.wire(mux.IN[19 + k], "KORV_OUTS.KO_BINS.LIST_" + std::to_string(k));
    s.wire(mux.SEL[19 + k], "KORV_OUTS.KO_BINS_FUN.LIST_" + std::to_string(k));
  }
  const auto slot = [](int f) { return "CONT_MUX.OUT_" + std::to_string(f); };
  for (const FunctionTags& t : kTags)
    if (kEarlyTags.count(t.contact)) s.add<BName>(t.contact, q, {slot(t.function)});

  // The clock sync contact, inside the clock's sequence: after
  // VANTAT92_IO.SET_CLOCK (key 3000), before VANTAT92_IO.SET_TIME (key 3010).
  PassSeq sync_q{RateGroup::R10, 4, 3005};
  s.add<BName>("TIME_SYNC", sync_q, {slot(58)});

  // The remaining tags, in name order: up to kLastTask20Tag at the end of
  // _R10_TASK_20, the rest in _R10_TASK_21.
  std::set<std::string> late;
  for (const FunctionTags& t : kTags)
    if (!kEarlyTags.count(t.contact) && std::string(t.contact) != "TIME_SYNC") late.insert(t.contact);
  PassSeq q20{RateGroup::R10, 20, 9000};
  PassSeq q21{RateGroup::R10, 21, 100};
  for (const std::string& tag : late) {
    int f = 0;
    for (const FunctionTags& t : kTags)
      if (tag == t.contact) f = t.function;
    s.add<BName>(tag, tag <= kLastTask20Tag ? q20 : q21, {slot(f)});
  }

  // _R10_TASK_4 key 3200, after CNFG_BI.ESD_BI01 (key 3102): the trip edge of
  // each input, then the trip time slots and the time sources.
  PassSeq tq{RateGroup::R10, 4, 3200};
  s.add<TSw>("BI_01_TIME", tq, {"CNFG_BI.INVERTED.LATCH", "CNFG_BI.BI_01_VANTA.HI_TIME", "CNFG_BI.BI_01_VANTA.LO_TIME"});
  for (int n = 2; n <= 20; ++n) {
    const std::string vanta = "CNFG_BI.BI_" + two_digits(n) + "_VANTA.";
    s.add<TSw>("BI_" + two_digits(n) + "_TIME", tq,
               {channel(n) + "SIG_INVERTED", vanta + "HI_TIME", vanta + "LO_TIME"});
  }
  // The power-up window: the shutdown sheet's power-up pulse and 0.1 s after it.
  s.add<Delay>("PWR_UP_TS", tq, {"SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT", 0, 0.1});
  constexpr const char* kClock = "VANTAT92_IO.RTC.TOD";
  auto& trip_ts = s.add<TFuncDemux<16, 20>>("BI_TRIP_TS", tq);
  // Slots 1 to 15 default to the clock time; slot 16 (no trip) stays 0.
  for (int k = 1; k <= 15; ++k) s.wire(trip_ts.DFLT[k - 1], kClock);
  s.wire(trip_ts.IN[0], "BI_01_TIME.T_SW");
  s.wire(trip_ts.SEL[0], "BI01_TS_SEL.I_NAME");
  for (int n = 2; n <= 20; ++n) {
    s.wire(trip_ts.IN[n - 1], "BI_" + two_digits(n) + "_TIME.T_SW");
    s.wire(trip_ts.SEL[n - 1], "BI_" + two_digits(n) + "_TRIP.I_MUX_N_1");
  }
  for (int k = 1; k <= 15; ++k)
    s.add<TSw>("BI_TRIP_TS" + two_digits(k), tq, {"PWR_UP_TS.DELAY", kClock, "BI_TRIP_TS.OUT_" + std::to_string(k)});

  // _R160_TASK_19 key 8000: the function-used list and its tags.
  PassSeq uq{RateGroup::R160, 19, 8000};
  auto& func_used = s.add<BFuncDemux<101, 20>>("BI_FUNC_USED", uq);
  for (int k = 0; k < 20; ++k) s.wire(func_used.IN[k], 1);
  s.tunable(func_used.SEL[0], 1, 0, 1);
  for (int n = 2; n <= 20; ++n) s.wire(func_used.SEL[n - 1], channel(n) + "FUNCT_INT_OUT");
  for (const FunctionTags& t : kTags)
    if (t.used) s.add<BName>(t.used, uq, {"BI_FUNC_USED.OUT_" + std::to_string(t.function)});

  // _R160_TASK_21 key 5000: the channel-used list, its tags and the trip
  // numbers of inputs 2 to 5; _R160_TASK_22 key 5000: those of inputs 6 to 20.
  PassSeq cq{RateGroup::R160, 21, 5000};
  auto& chan_used = s.add<BFuncDemux<20, 20>>("BI_CHAN_USED", cq);
  s.wire(chan_used.IN[0], "CNFG_BI.BI01_USED.LT");
  for (int n = 2; n <= 20; ++n) s.wire(chan_used.IN[n - 1], channel(n) + "IS_USED_OUT");
  for (int k = 1; k <= 20; ++k) s.tunable(chan_used.SEL[k - 1], k, 1, 20);
  for (int k = 1; k <= 20; ++k)
    s.add<BName>("BI_" + two_digits(k) + "_USED", cq, {"BI_CHAN_USED.OUT_" + std::to_string(k)});
  PassSeq cq22{RateGroup::R160, 22, 5000};
  for (int n = 2; n <= 20; ++n) {
    // The trip number of each external-trip function; any other function
    // 1 ... 100 is no trip (slot 16); a number outside keeps the last one.
    auto& trip = s.add<IMuxN1<100>>("BI_" + two_digits(n) + "_TRIP", n <= 5 ? cq : cq22,
                                    {channel(n) + "FUNCT_INT_OUT"});
    for (int f = 1; f <= 100; ++f) {
      if (external_trip(f))
        s.tunable(trip.IN[f - 1], trip_number(f), -200, 200);
      else
        s.wire(trip.IN[f - 1], 16);
    }
  }

  // _R160_TASK_23, after the trip numbers of inputs 2 to 20: board input 1's
  // selector of the trip time-stamp list, constant 1.
  PassSeq cq23{RateGroup::R160, 23, 5000};
  s.add<IName>("BI01_TS_SEL", cq23, {1});
}

}  // namespace
