/*
 * Each single form adds a block, makes its input a saved tunable and returns the block for further
 * wiring; the row forms call these in row order.
 */
#include "application/common/settings.h"

namespace settings {

AName& real(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max, ServiceInfo info,
            SrcLoc loc) {
  auto& b = s.add<AName>(name, q, {}, loc);
  s.tunable(b.IN, init, min, max, std::move(info), loc);
  return b;
}

IName& integer(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
               ServiceInfo info, SrcLoc loc) {
  auto& b = s.add<IName>(name, q, {}, loc);
  s.tunable(b.IN, init, min, max, std::move(info), loc);
  return b;
}

BName& boolean(SheetDecl& s, PassSeq& q, std::string_view name, bool init, ServiceInfo info, SrcLoc loc) {
  auto& b = s.add<BName>(name, q, {}, loc);
  s.tunable(b.IN, init, std::move(info), loc);
  return b;
}

void booleans(SheetDecl& s, PassSeq& q, std::initializer_list<BoolRow> rows, SrcLoc loc) {
  for (const BoolRow& r : rows) boolean(s, q, r.name, r.init, item(r.item, r.level), loc);
}

void reals(SheetDecl& s, PassSeq& q, std::initializer_list<RealRow> rows, SrcLoc loc) {
  // A row that leaves `item` empty gets write level 0 from item(), although `level` defaults to 2.
  for (const RealRow& r : rows) real(s, q, r.name, r.init, r.min, r.max, item(r.item, r.level), loc);
}

SampledTune& sampled(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
                     ServiceInfo info, const Sampled& from, SrcLoc loc) {
  auto& t = s.add<SampledTune>(name, q, {}, loc);
  s.tunable(t.TUNE, init, min, max, std::move(info), loc);
  // `min` and `max` bound the saved tunable, while the running limits come from `from`; those
  // default to 0, so a caller that omits them wires a range of 0 to 0.
  wire_sampled(s, t, from, loc);
  return t;
}

}  // namespace settings
