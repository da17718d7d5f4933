// IFACE_OUT_VLV: what the valve drivers and limiters produce, under stable
// names, with the admission-map flags and the texts of the limiters' sequences.
#include "application/speed/speed_iface.h"
#include "blocks/bool_list.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_VLV, "speed") {
  iface::Placer placer(70000);
  iface::declare_table(s, speed_iface::kFamily, "IFACE_OUT_VLV", placer);

  // The limiters' end flags inverted, after their copies.
  PassSeq& mid = placer.at(RateGroup::R80, 50);
  s.add<Not>("LP_LIM_NOT_MAX", mid, {"LP_LMT_AT_MAX.B_NAME"});
  s.add<Not>("LP_LMT_NOT_MIN", mid, {"LP_LMT_AT_MIN.B_NAME"});

  // An admission turbine in fully decoupled operation uses no admission map.
  PassSeq& slow = placer.at(RateGroup::R160, 99);
  s.add<BNameAnd>("NO_ADM_MAP", slow,
                  {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME"});
  s.add<Not>("ADM_MAP_USED", slow, {"NO_ADM_MAP.B_NAME"});
  s.add<And<2>>("ANY_ADM_MAP_USED", slow, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "ADM_MAP_USED.NOT"});

  // The step the limiter charts stand in, as texts.
  auto& lp = s.add<BToStr<4>>("V2_LIMITER_SEQ", slow,
                              {"LPLM.A01_STEP.SFC_STEP", "LPLM.A02_STEP.SFC_STEP", "LPLM.A02B_STEP.SFC_STEP",
                               "LPLM.A03_STEP.SFC_STEP"});
  lp.text = {"Manual Stroke", "Automatic Start Stroke", "Automatic Enable Stroke", "Normal SD"};
  lp.dflt = "OFF";
  auto& hp = s.add<BToStr<3>>("V1_LIMITER_SEQ", slow,
                              {"HPLM.A01_STEP.SFC_STEP", "HPLM.A02_STEP.SFC_STEP", "HPLM.A03_STEP.SFC_STEP"});
  hp.text = {"Manual Stroke", "Automatic Open Stroke", "Normal SD"};
  hp.dflt = "OFF";
  s.add<SName>("LP_VLV_LIMITER_SEQ", slow, {"V2_LIMITER_SEQ.B_TO_STR"});
  s.add<SName>("VLV_LIMITER_SEQ", slow, {"V1_LIMITER_SEQ.B_TO_STR"});
}
