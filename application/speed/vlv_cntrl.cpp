// Sheet VLV_CNTRL: which limit or controller holds each valve, for the
// service tool. The HP valve is held by a limit (the steam map's maximum
// during ratio control without manual demand, or the HP valve limiter) or
// by the ratio limiter; the LP valve likewise (the steam map's minimum, or
// its maximum on an admission turbine, or the LP valve limiter).
#include <string>

#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// What holds valve `v` ("HP", "LP") once its map-limit flag `v`_MAP_LIMIT is
// made: a limit (the steam map's, or its valve limiter's select flag
// `limiter`), or the ratio limiter (its select flag `ratio`) while the map
// limit `map_limit` does not hold.
void holders(SheetDecl& s, PassSeq& q, const std::string& v, const char* limiter, const char* map_limit,
             const char* ratio) {
  s.add<BName>(v + "_VLV_LMTR", q, {limiter});
  s.add<Or<2>>(v + "_MAP_LIM_OR", q, {v + "_MAP_LIMIT.AND", v + "_VLV_LMTR.B_NAME"});
  s.add<BName>(v + "_LIM_CNTRL", q, {v + "_MAP_LIM_OR.OR"});
  s.add<Not>(v + "_NOT_LIM", q, {map_limit});
  s.add<BName>(v + "_RAT_LIM", q, {ratio});
  s.add<And<2>>(v + "_RL_CNTRL", q, {v + "_RAT_LIM.B_NAME", v + "_NOT_LIM.NOT"});
  s.add<BName>(v + "_RAT_LIM_CNTRL", q, {v + "_RL_CNTRL.AND"});
}

TC_SHEET(VLV_CNTRL, "speed") {
  // _R160_TASK_137, last lines: the two copies first, the rest of the sheet
  // after them in the same pass.
  PassSeq q{RateGroup::R160, 137, 9000};
  s.add<BName>("HP_MAX_MAP_LIM", q, {"IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME"});
  s.add<Not>("NOT_MANUAL", q, {"IFACE_OUT_MAN.ENABLED.B_NAME"});

  q = {RateGroup::R160, 137, 9100};
  s.add<And<3>>("HP_MAP_LIMIT", q, {"HP_MAX_MAP_LIM.B_NAME", "NOT_MANUAL.NOT", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"});
  holders(s, q, "HP", "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", "HP_MAX_MAP_LIM.B_NAME",
          "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME");

  s.add<BName>("LP_MIN_MAP_LIM", q, {"IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME"});
  s.add<BName>("LP_MAX_MAP_LIM", q, {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME"});
  s.add<BSw>("LP_MAP_LIM", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "LP_MAX_MAP_LIM.B_NAME", "LP_MIN_MAP_LIM.B_NAME"});
  s.add<And<2>>("LP_MAP_LIMIT", q, {"LP_MAP_LIM.B_SW", "NOT_MANUAL.NOT"});
  holders(s, q, "LP", "IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME", "LP_MAP_LIM.B_SW",
          "IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME");
}

}  // namespace
