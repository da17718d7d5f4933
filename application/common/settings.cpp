#include "application/common/settings.h"

namespace settings {

AName& real(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
            ServiceInfo info) {
  auto& b = s.add<AName>(name, q);
  s.tunable(b.IN, init, min, max, std::move(info));
  return b;
}

BName& boolean(SheetDecl& s, PassSeq& q, std::string_view name, bool init, ServiceInfo info) {
  auto& b = s.add<BName>(name, q);
  s.tunable(b.IN, init, std::move(info));
  return b;
}

void booleans(SheetDecl& s, PassSeq& q, std::initializer_list<BoolRow> rows) {
  for (const BoolRow& r : rows) boolean(s, q, r.name, r.init, item(r.item, r.level));
}

void reals(SheetDecl& s, PassSeq& q, std::initializer_list<RealRow> rows) {
  for (const RealRow& r : rows) real(s, q, r.name, r.init, r.min, r.max, item(r.item, r.level));
}

SampledTune& sampled(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
                     ServiceInfo info, const Sampled& from) {
  auto& t = s.add<SampledTune>(name, q);
  s.tunable(t.TUNE, init, min, max, std::move(info));
  s.wire(t.ENBL_ENTER, from.enter);
  s.wire(t.LO_LIM, from.lo);
  s.wire(t.HI_LIM, from.hi);
  s.wire(t.LOAD, from.load);
  s.wire(t.LOAD_VAL, from.value);
  return t;
}

}  // namespace settings
