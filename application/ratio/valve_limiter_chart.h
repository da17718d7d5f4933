// What the HP and LP valve limiters' charts share: the valve interface terms
// their conditions read and the conditions that leave the normal-shutdown
// step.
#pragma once
#include <string>

#include "application/common/chart.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/declare.h"

namespace valve_limiter_chart {

inline constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
inline constexpr const char* NSD = "IFACE_IN_VLV.SD_SEQ_NORM_SD.B_NAME";
inline constexpr const char* STRT_SEQ_RST = "IFACE_IN_VLV.STRT_SEQ_RST.B_NAME";

inline std::string vlv(const char* pin) { return std::string("IFACE_IN_VLV.") + pin + ".B_NAME"; }

// Leaving normal shutdown: a start-sequence reset or a shutdown of the
// sequence (A03_C3), or the sequence back at idle once the normal shutdown has
// been gone for 2 s (A03_C4).
inline void shutdown_conditions(SheetDecl& s, PassSeq& q, SrcLoc loc = SrcLoc::current()) {
  chart::condition(s, "A03_C3", q, {STRT_SEQ_RST, vlv("SD_SEQ_SD")}, {}, {}, loc);
  s.add<Not>("NOT_NSD", q, {NSD}, loc);
  s.add<Delay>("DLY_OFF", q, {"NOT_NSD.NOT", 2.0, 0}, loc);
  chart::condition(s, "A03_C4", q,
                   {"SPDC.A02ASTEP.SFC_STEP", vlv("STRT_SEQ_TO_IDL1"), vlv("STRT_SEQ_AT_IDL1"), "DLY_OFF.DELAY"},
                   {NSD, STRT_SEQ_RST}, {}, loc);
}

}  // namespace valve_limiter_chart
