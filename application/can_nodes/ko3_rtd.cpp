// RTD node sheet, 80 ms pieces: the texts of RTD channel 8 and the message
// texts of the eight RTD event blocks.
#include <string>
#include <utility>

#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

void declare_KO3_RTD(AppDecl& app) {
  SheetDecl& s = app.sheet("KO3_RTD");
  SheetDecl& rtd_8 = s.instance("CNFG_RTD_8");
  PassSeq q{RateGroup::R80, 52, 400};
  for (auto [name, text] : {std::pair{"TAG", "RTD_8"}, std::pair{"USAGE", "RTD_8 Description"}}) {
    auto& b = rtd_8.add<SName>(name, q);
    rtd_8.text_tunable(b.IN, text);
  }
  PassSeq events{RateGroup::R80, 54, 100};
  for (int k = 1; k <= 8; ++k) {
    const std::string n = std::to_string(k);
    SheetDecl& ev = s.instance("RTD_" + n + "_EVENT");
    auto& msg = ev.add<TextList<2>>("MSG", events);
    ev.text_tunable(msg.IN[0], "KO3_RTD_" + n + " Event1 Message");
    ev.text_tunable(msg.IN[1], "KO3_RTD_" + n + " Event2 Message");
  }
}

}  // namespace

TC_REGISTER_SHEET(KO3_RTD, "can_nodes", declare_KO3_RTD);
