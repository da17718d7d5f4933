/*
 * Keeps a rule table parallel to the value dictionary, so that an access check is an index lookup
 * combined with the session's peer.
 */
#include "service/TwPeerCheck.h"

#include <vector>

#include "service/TwDataTypeIO.h"
#include "service/TwSessions.h"

namespace {

struct PeerItem {
  const char* name;
  TwPeerRule rule;
};

constexpr PeerItem kPeerItems[] = {
    {"IFACE_MODE.QT_OI_LOCAL.IN_1", TwPeerRule::LocalWriteOnly},
    {"MASTER.OPERATOR_PASSWORD.IN", TwPeerRule::LocalReadGrant},
    {"MASTER.OPERATOR_PASSWORD.S_NAME", TwPeerRule::LocalReadGrant},
};

// Rule per dictionary index; indexes past its end have none.
std::vector<TwPeerRule> rules;

}  // namespace

void TwBuildPeerRules() {
  // Resetting every entry keeps a rebuild from leaving rules at the old dictionary's indexes.
  rules.assign(static_cast<std::size_t>(sizeofHMIValueArray > 0 ? sizeofHMIValueArray : 0), TwPeerRule::None);
  for (const PeerItem& item : kPeerItems) {
    const std::uint32_t h = TwHandleOfName(item.name);
    // Handle 0 also decodes to index 0, so without this skip a missing item's rule would land on
    // entry 0.
    if (h == 0) continue;
    const std::uint32_t index = TwHandleIndex(h);
    if (index < rules.size()) rules[index] = item.rule;
  }
}

// Until the build the table is empty and every index gives None, so the checks below neither grant
// nor refuse.
TwPeerRule TwPeerRuleOf(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rules.size()) return TwPeerRule::None;
  return rules[static_cast<std::size_t>(index)];
}

bool TwPeerGrantsRead(std::int32_t index) {
  return TwPeerRuleOf(index) == TwPeerRule::LocalReadGrant && TwSessionIsLocalDisplay();
}

bool TwPeerRefusesWrite(std::int32_t index) {
  return TwPeerRuleOf(index) == TwPeerRule::LocalWriteOnly && !TwSessionIsLocalDisplay();
}
