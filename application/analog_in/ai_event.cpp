// Analog event (two-level alarm) instances, 40 ms pieces: the two message
// texts and the copy of the level-2 trip.
#include <string>

#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

void event_pieces(SheetDecl& ev, PassSeq& q, const std::string& msg_1, const std::string& msg_2) {
  auto& msg = ev.add<TextList<2>>("MSG", q);
  ev.text_tunable(msg.IN[0], msg_1);
  ev.text_tunable(msg.IN[1], msg_2);
  ev.add<BName>("TRIP_LVL2", q, {"B_SW_REV.NO"});
}

void declare_AI_EVENT(AppDecl& app) {
  SheetDecl& s = app.sheet("AI_EVENT");
  PassSeq q{RateGroup::R40, 20, 200};
  event_pieces(s.instance("EXH_PRESS"), q, "Exhaust Steam PR ALM1", "Exhaust Steam PR ALM2");
  event_pieces(s.instance("INLET_PRESS"), q, "Inlet Steam PR ALM1", "Inlet Steam PR ALM2");
  for (const char* pv : {"PV1", "PV2"})
    event_pieces(s.instance(pv), q, std::string(pv) + " Event1 Message", std::string(pv) + " Event2 Message");
  // PV3's pieces run with the rest of that instance's 40 ms body.
  PassSeq pv3{RateGroup::R40, 6, 10};
  event_pieces(s.instance("PV3"), pv3, "PV3 Event1 Message", "PV3 Event2 Message");
}

}  // namespace

TC_REGISTER_SHEET(AI_EVENT, "analog_in", declare_AI_EVENT);
