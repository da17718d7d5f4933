// A sampled integer setting (SampledITune: a function number, a forced state)
// declared like settings::sampled: its saved tunable (initial value, own
// limits, service names) and its sources, with the enable that freezes it
// (nothing changes while `enable` is off, its edge memory included). The
// declarations record the place of the call, in the sheet's file.
#pragma once
#include <string_view>

#include "application/common/settings.h"
#include "blocks/tunables.h"
#include "executive/declare.h"

namespace settings {

inline SampledITune& sampled_int(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min,
                                 double max, ServiceInfo info, Src enable, const Sampled& from,
                                 SrcLoc loc = SrcLoc::current()) {
  auto& t = s.add<SampledITune>(name, q, {}, loc);
  s.tunable(t.TUNE, init, min, max, std::move(info), loc);
  s.wire(t.ENABLE, std::move(enable), loc);
  wire_sampled(s, t, from, loc);
  return t;
}

}  // namespace settings
