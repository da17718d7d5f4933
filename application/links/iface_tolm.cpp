// Genset-controller link interface sheet, 20 ms piece (_R20_TASK_12): this
// application has no link to that device, so its measurements are held at 0
// on every pass.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_TOLM(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_TOLM");
  PassSeq q{RateGroup::R20, 12, 700};  // after the board temperature copy
  for (const char* name : {"BUS_FREQ", "BUS_VOLTAGE", "CURRENT_1", "CURRENT_2", "CURRENT_3", "GEN_FREQ",
                           "POWER_FACTR", "REACTIV_POWER", "VOLTS_L1_L2", "VOLTS_L1_N", "VOLTS_L2_L3", "VOLTS_L2_N",
                           "VOLTS_L3_L1", "VOLTS_L3_N"})
    s.add<AName>(name, q, {0});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_TOLM, "links", declare_IFACE_TOLM);
