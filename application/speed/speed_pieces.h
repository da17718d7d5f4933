// Pieces of the speed sheets that test benches link on their own: the speed
// controller's auto-tune supervision and the HP driver's compensation-factor
// ramp, each declared by its sheet's file and also part of the whole sheet.
#pragma once
#include "executive/declare.h"

void declare_SPD_CTRL_autotune(AppDecl& app);
void declare_HP_DRIVER_comp_ramp(AppDecl& app);
