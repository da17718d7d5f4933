// EXH_ENBL: enabling the exhaust-pressure controller (the enable sheet of
// pressure_enable.h with the exhaust differences): the enable pulses, the
// ordered disable list, the reset-dominant enabled latch, and the inhibit list
// with its reason text.
#include "application/ratio/pressure_enable.h"
#include "executive/registry.h"

namespace {

void declare_EXH_ENBL(AppDecl& app) { pressure_enable::declare_enable(app, pressure_enable::exhaust()); }

}  // namespace

TC_REGISTER_SHEET(EXH_ENBL, "ratio", declare_EXH_ENBL);
