// Tags of the relay function list BO_MUX that copy the trip state of the
// shutdown sheet: tripped, trip relay and overspeed trip (_R10_TASK_23, right
// after the trip relay).
#pragma once
#include "blocks/names.h"
#include "executive/declare.h"

inline void declare_BO_MUX_trip_tags(AppDecl& app) {
  SheetDecl& bo = app.sheet("BO_MUX");
  PassSeq q{RateGroup::R10, 23, 60};
  bo.add<BName>("TRIPPED", q, {"SHUTDOWNS.ANY.LATCH_AE"});
  bo.add<BName>("TRIP_RLY", q, {"SHUTDOWNS.RELY_NOT.NOT"});
  bo.add<BName>("OSPD_TRIP", q, {"SHUTDOWNS.SD_03.B_ALARM"});
}
