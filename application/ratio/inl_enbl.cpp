// INL_ENBL: enabling the inlet-pressure controller (the enable sheet of
// pressure_enable.h with the inlet differences): the enable pulses, the
// ordered disable list, the reset-dominant enabled latch, and the inhibit list
// with its reason text.
#include "application/ratio/pressure_enable.h"
#include "executive/registry.h"

namespace {

void declare_INL_ENBL(AppDecl& app) { pressure_enable::declare_enable(app, pressure_enable::inlet()); }

}  // namespace

TC_REGISTER_SHEET(INL_ENBL, "ratio", declare_INL_ENBL);
