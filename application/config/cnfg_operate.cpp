// Sheet CNFG_OPERATE: operating options. The maximum load, the generator,
// breaker, droop, feed-forward and trip options and the source selections act
// through the configuration lists; the feed-forward rates, offsets and
// deadbands are plain tunables.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr const char* kUnwired = cfg::kUnwired;

// Real list: only entry 1 is wired; entries 2 to 14 read 0 after the first copy.
const Entry kListA[14] = {
    {"QT_KW_MAX_LOAD", 5000, 0.01, 100000, 3},
    {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired},
    {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired}, {kUnwired},
};

// Boolean list: entries 6 and 8 are unwired (false after the first copy).
const Entry kListB[18] = {
    {"QT_USE_GEN", 0, 0, 0, 3},          {"QT_GEN_BRKR_OPN_TRIP", 0, 0, 0, 3}, {"QT_TIE_BRKR_OPN_TRIP", 0, 0, 0, 3},
    {"QT_USE_KW_DROOP", 0, 0, 0, 3},     {"QT_USE_FREQ_ARM", 0, 0, 0, 3},      {kUnwired},
    {"QT_USE_ACCEL_DETECT", 0, 0, 0, 3}, {kUnwired},                           {"QT_USE_FEED_FORWARD", 0, 0, 0, 3},
    {"QT_DIRECT_FEED_FWD", 0, 0, 0, 3},  {"QT_FF_CASCADE_ONLY", 1, 0, 0, 3},   {"QT_USE_EMERGENCY_FF", 0, 0, 0, 3},
    {"QT_CSD_TRIP", 0, 0, 0, 3},         {"QT_EXT_TRIPS_RELAY", 1, 0, 0, 3},   {"QT_RST_CLRS_TRIP", 0, 0, 0, 3},
    {"QT_USE_LCL_RMT", 0, 0, 0, 3},      {"QT_USE_PRESS_COMP", 0, 0, 0, 3},    {"QT_TRIP_ACTS", 1, 0, 0, 3},
};

// Integer list: line frequency and the kW, synchronising and load-share sources.
const Entry kListI[7] = {
    {"QT_FREQ", 2, 1, 2, 3},         {"QT_KW_SRC1", 1, 1, 7, 3},      {"QT_KW_SRC2", 1, 1, 7, 3},
    {"QT_SYNC_SRC1", 1, 1, 7, 3},    {"QT_SYNC_SRC2", 1, 1, 7, 3},    {"QT_SYNC_LS_SRC1", 1, 1, 7, 3},
    {"QT_SYNC_LS_SRC2", 1, 1, 7, 3},
};

TC_SHEET(CNFG_OPERATE, "config") {
  // _R160_TASK_25, at its start: the boolean and integer list copies. The
  // real list, the maximum load, runs in _R160_TASK_43 after the actuator
  // readout checks, so that the check of the maximum load against the load
  // input's range sees the value of this pass.
  PassSeq q{RateGroup::R160, 25, 110};
  PassSeq max_load{RateGroup::R160, 43, 1900};
  cfg::list<VarType::Real>(s, "CONFIG_A", max_load, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);
  cfg::list_names<AName>(s, max_load, "CONFIG_A", {"KW_MAX_LOAD"});

  // _R160_TASK_43: the two load sources, each right before the check of its
  // source selection in CNFG_CHECK.
  PassSeq kw_src1{RateGroup::R160, 43, 3090}, kw_src2{RateGroup::R160, 43, 3190};
  s.add<IName>("KW_SRC1", kw_src1, {"CONFIG_I.LIST_2"});
  s.add<IName>("KW_SRC2", kw_src2, {"CONFIG_I.LIST_3"});

  // _R160_TASK_68: the other named values.
  q = {RateGroup::R160, 68, 200};
  cfg::list_names<BName>(s, q, "CONFIG_B",
                         {"USE_GEN", "GEN_BRKR_OPN_TRIP", "TIE_BRKR_OPN_TRIP", "USE_KW_DROOP", "USE_FREQ_ARM", nullptr,
                          "USE_ACCEL_DETECT", nullptr, "USE_FEED_FORWARD", "DIRECT_FEED_FWD", "FF_CASCADE_ONLY",
                          "USE_EMERGENCY_FF", "CSD_TRIP", "EXT_TRIPS_RELAY", "RST_CLRS_TRIP", "USE_LCL_RMT",
                          "USE_PRESS_COMP", "TRIP_ACTS"});
  cfg::list_names<IName>(s, q, "CONFIG_I",
                         {"FREQ", nullptr, nullptr, "SYNC_SRC1", "SYNC_SRC2", "SYNC_LS_SRC1", "SYNC_LS_SRC2"});

  // Plain tunables of the feed-forward action.
  cfg::tuned<AName>(s, "EFF_DLY", q, {"QT_EFF_DLY", 10, 2, 100, 2});
  cfg::tuned<AName>(s, "EFF_MAX_RATE", q, {"QT_EFF_MAX_RATE", 100, 7, 100, 2});
  cfg::tuned<AName>(s, "EFF_MAX_SPD_RATE", q, {"QT_EFF_MAX_SPD_RATE", 500, 0, 2000, 2});
  cfg::tuned<AName>(s, "EFF_MX_SPD_OFFSET", q, {"QT_EFF_MX_SPD_OFFSET", 300, 0, 2000, 2});
  cfg::tuned<AName>(s, "EFF_RATE_TO_ACT", q, {"QT_EFF_RATE_TO_ACT", 10, 2, 100, 2});
  cfg::tuned<AName>(s, "FEED_FWD_DLY", q, {"QT_FEED_FWD_DLY", 180, 0, 1000, 2});
  cfg::tuned<AName>(s, "FEED_FWD_MAX_RATE", q, {"QT_FEED_FWD_MAX_RATE", 100, 1, 100, 2});
  cfg::tuned<AName>(s, "FEED_FWD_MIN_RATE", q, {"QT_FEED_FWD_MIN_RATE", -100, -100, -1, 2});
  cfg::tuned<AName>(s, "FF_CASC_DB", q, {"QT_FF_CASC_DB", 0.1, 0, 50, 2});
  cfg::tuned<AName>(s, "FF_OFFSET_AT_MAX", q, {"QT_FF_OFFSET_AT_MAX", 100, 0, 2000, 2});
  cfg::tuned<AName>(s, "FF_OFFSET_AT_MIN", q, {"QT_FF_OFFSET_AT_MIN", -100, -1000, 0, 2});
  cfg::tuned<AName>(s, "FF_SPD_DB", q, {"QT_FF_SPD_DB", 0.1, 0.1, 100, 2});
  cfg::tuned<BName>(s, "TIE_OPEN_ACCEL", q, {"QT_TIE_OPEN_ACCEL", 1, 0, 0, 2});

  // _R160_TASK_30, among the feature flags of CNFG_CHECK: feed-forward is
  // selected on a mechanical drive.
  q = {RateGroup::R160, 30, 3300};
  s.add<And<2>>("FF_AND_MECH", q, {"USE_FEED_FORWARD.B_NAME", "CNFG_CHECK.N_GEN_SET.NOT"});
}

}  // namespace
