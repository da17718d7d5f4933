// EXT_MESS: the status texts of the extraction/admission controller and of its
// remote setpoint, each with its number for the display. Every condition is
// delayed on both edges by the common message delay, so a text changes only
// once its condition has held (or ended) for that time; the first delayed
// condition of the chain that holds chooses the text. The valve-limit flag is
// formed in the 10 ms group from the ratio limiter's four limit flags.
#include "application/ratio/process_mess.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

using process_mess::delayed;

TC_SHEET(EXT_MESS, "ratio") {
  const process_mess::Pins p("EXT");

  // _R10_TASK_28, right after the limiter's limit flags are published (keys
  // 190 ...).
  PassSeq fast{RateGroup::R10, 28, 195};
  s.add<Or<4>>("MAP_VLV_LIM", fast,
               {"RATIO_LIM.RATIO_LIM2.MAX_LP_LMT", "RATIO_LIM.RATIO_LIM2.MIN_LP_LMT",
                "IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", "RATIO_LIM.RATIO_LIM2.MIN_HP_LMT"});

  // _R160_TASK_127.
  PassSeq q{RateGroup::R160, 127, 100};
  process_mess::states(s, q, p);
  s.add<And<3>>("GOIN_RATLIM", q,
                {"IFACE_OUT_RATIO.RATIO_EN.B_NAME", p.in_control, "IFACE_OUT_RATIO.TRANSFERING.B_NAME"});
  delayed(s, q, "EXT_IN_CTL_LMTD", "GOIN_RATLIM.AND");
  process_mess::remote_in_control(s, q, p);
  process_mess::limits(s, q, p, "MAP_VLV_LIM.OR", false);
  delayed(s, q, "P_DMD_CTRL", "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME");

  process_mess::status_texts(s, q, p, "Ext/Adm",
                             {{{"EXT_IN_CTL_LMTD", "Ext/Adm Active/Transitioning"},
                               {"EXT_ENABLED_DLY", "Ext/Adm is Enabled"},
                               {"EXT_INHIBIT_DELAY", "Ext/Adm is Inhibited"},
                               {"P_DMD_CTRL", "Manual P Demand Active"}}},
                             "Ext/Adm is Disabled");
}

}  // namespace
