/*
 * Each call adds one block to the caller's sheet, at the sequence handed in.
 */
#include "application/common/family_mess.h"

#include "blocks/texts.h"
#include "blocks/timers.h"

namespace family_mess {

namespace {
constexpr const char* kChangeDelay = "GENERAL_MESS.CHANG_DLY.A_NAME";
}  // namespace

void delayed(SheetDecl& s, PassSeq& q, const char* name, Src condition, SrcLoc loc) {
  // One pin feeds both delay inputs, so changing that value moves the rising and the falling delay
  // together.
  s.add<Delay>(name, q, {condition, kChangeDelay, kChangeDelay}, loc);
}

void remote_state(SheetDecl& s, PassSeq& q, const char* name, Src in_control, Src active, Src enabled, Src inhibited,
                  SrcLoc loc) {
  auto& f = s.add<BToStr<4>>(name, q, {in_control, active, enabled, inhibited}, loc);
  f.text = {"In Control", "Active", "Enabled", "Inhibited"};
  f.dflt = "Disabled";
}

}  // namespace family_mess
