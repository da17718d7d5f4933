#include "application/common/entry_range.h"

#include <utility>

#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/timers.h"

namespace entry_range {

SampledTune& entered(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
                     const Entered& e, ServiceInfo info, SrcLoc loc) {
  return settings::sampled(s, q, name, init, min, max, std::move(info),
                           {.enter = 1,
                            .lo = e.lo,
                            .hi = e.hi,
                            .load = "SAMPLE_Z.ZMINUS1_B",
                            .value = e.accepted,
                            .enter_as = e.enter_as},
                           loc);
}

void declare(SheetDecl& s, PassSeq& q, Src min, Src value, Src max, const char* also, SrcLoc loc) {
  s.add<ACompare>("SP_MIN", q, {min, value, 0}, loc);
  s.add<Not>("MIN_NOT_EQUAL", q, {"SP_MIN.A_EQUAL"}, loc);
  s.add<And<2>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE", "MIN_NOT_EQUAL.NOT"}, loc);
  s.add<ACompare>("SP_MAX", q, {value, max, 0}, loc);
  s.add<Not>("MAX_NOT_EQUAL", q, {"SP_MAX.A_EQUAL"}, loc);
  s.add<And<2>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE", "MAX_NOT_EQUAL.NOT"}, loc);
  if (*also)
    s.add<Or<3>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND", also}, loc);
  else
    s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"}, loc);
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"}, loc);
}

void modbus_go(SheetDecl& s, PassSeq& q, const ModbusGo& m, SrcLoc loc) {
  constexpr double kModLimit = 20000;  // limits of the sampled value, before the range
  settings::sampled(s, q, "M1_SMP_TUN", 0, -kModLimit, kModLimit, {},
                    {.enter = 0, .lo = m.min, .hi = m.max, .load = "SAMPLEMOD1.ZMINUS1_B", .value = "M1_SP_LMT.A_LIMITER"},
                    loc);
  s.add<ACompare>("M1_EQUAL", q, {"M1_SP_LMT.A_LIMITER", "M1_SMP_TUN.SAMP_TUNE", 0}, loc);
  const bool scale = *m.scale_change != '\0';
  if (scale)
    s.add<Nor<3>>("M1_CHANGED", q, {m.scale_change, m.link_alarm, "M1_EQUAL.A_EQUAL"}, loc);
  else
    s.add<Nor<2>>("M1_CHANGED", q, {m.link_alarm, "M1_EQUAL.A_EQUAL"}, loc);
  s.add<Delay>("M1_DELAY", q, {"M1_CHANGED.NOR", m.aw_dly, 0}, loc);
  if (m.go_coil_first)
    s.add<Or<2>>("MOD1_GO_TO", q, {m.mod_go, "M1_DELAY.DELAY"}, loc);
  else
    s.add<Or<2>>("MOD1_GO_TO", q, {"M1_DELAY.DELAY", m.mod_go}, loc);
  s.add<And<2>>("USE_MOD1", q, {m.use_mod1, "MOD1_GO_TO.OR"}, loc);
  auto& pls = s.add<OneShot>("M1_PLS", q, {"USE_MOD1.AND", 1}, loc);
  s.wire(pls.RST, scale ? Src(m.scale_change) : Src(0), loc);
}

}  // namespace entry_range
