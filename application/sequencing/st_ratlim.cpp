// Sheet ST_RATLIM: the steam map's admission-point check as a message: the
// first failed check of the admission map's conversion names the fault.
#include "blocks/message_select.h"
#include "executive/registry.h"

TC_SHEET(ST_RATLIM, "sequencing") {
  // _R160_TASK_73.
  PassSeq q{RateGroup::R160, 73, 3230};
  auto& err = s.add<MsgSelect<5>>("ERR_ADM", q,
                                  {"MAP_CONV.K_ADM.B_OUT_2", "MAP_CONV.K_ADM.B_OUT_3", "MAP_CONV.K_ADM.B_OUT_4",
                                   "MAP_CONV.K_ADM.B_OUT_5", "MAP_CONV.K_ADM.B_OUT_6"});
  err.text = {"MAP: Error Load point C < Load Point A", "MAP: Error Load point C< Load point B",
              "MAP: Flow Point C < Flow Point A", "MAP: Flow Point C < Flow Point A",
              "MAP: slope (AC) < slope (BC)"};
  err.dflt = "Map OK";
}
