// Sheet _MASTER: the status block _SYS_INFO shared with the executive. The
// scheduler writes the platform's flags and the load figures into its pins
// every 5 ms tick and reads the alarm-reset flag back; the block has no pass
// and no rate group.
#include "blocks/block_support.h"
#include "executive/registry.h"

namespace {

struct SysInfo {
  static constexpr const char* type_name = "SYS_INFO";
  PinB SYS_FLT, S_PWD, C_PWD, EE_BUSY, RG_SLIP, SYS_ALM, ALM_RST;
  PinI RG10_LOAD, RG20_LOAD, RG40_LOAD, RG80_LOAD, RG160_LOAD, RG5_LOAD, RG1_LOAD, SYS_LOAD, M_TOT_LOAD,
      M_TOT_LOAD_C2, IDLE_TIME;
  void pins(PinList& p) {
    // Every pin is an input: the scheduler writes all but ALM_RST, a saved
    // setting it reads.
    p.in(TC_PINS(SYS_FLT, S_PWD, C_PWD, EE_BUSY, RG_SLIP, SYS_ALM, ALM_RST, RG10_LOAD, RG20_LOAD, RG40_LOAD,
        RG80_LOAD, RG160_LOAD, RG5_LOAD, RG1_LOAD, SYS_LOAD, M_TOT_LOAD, M_TOT_LOAD_C2, IDLE_TIME));
  }
};

TC_SHEET(_MASTER, "sequencing") {
  auto& info = s.block<SysInfo>("_SYS_INFO", RateGroup::None);
  for (PinBase* p : std::initializer_list<PinBase*>{
           &info.SYS_FLT, &info.S_PWD, &info.C_PWD, &info.EE_BUSY, &info.RG_SLIP, &info.SYS_ALM, &info.RG10_LOAD,
           &info.RG20_LOAD, &info.RG40_LOAD, &info.RG80_LOAD, &info.RG160_LOAD, &info.RG5_LOAD, &info.RG1_LOAD,
           &info.SYS_LOAD, &info.M_TOT_LOAD, &info.M_TOT_LOAD_C2, &info.IDLE_TIME})
    s.named(*p);
  s.tunable(info.ALM_RST, false);
}

}  // namespace
