// Sheets of speed sensing, critical-speed avoidance and the acceleration
// limiter. Each function declares one sheet (and the interface copies that
// sheet's logic publishes in the interface sheets of its neighbours).
#pragma once
#include <vector>

#include "executive/declare.h"

// Speed selection, start-up clamp, speed levels, configuration diagnostics,
// speed monitor; copy IFACE_IN_START.TURB_SPEED.
void declare_MPU(AppDecl& app);
// Probe failure and the failed-speed overrides; copy
// IFACE_OUT_START.MPU_OVRD_TIME_REM.
void declare_MPU_OVRD(AppDecl& app);
// Status copies of the override flags and the self-powered threshold setting.
void declare_S_MPU_OVRD(AppDecl& app);
// Held maximum and peak acceleration.
void declare_ACCEL(AppDecl& app);
// Critical-speed bands; copy IFACE_OUT_START.IN_CRIT.
void declare_CRIT_SPD(AppDecl& app);
// Acceleration measurement, use and withdrawal logic, PID and demand.
void declare_ACCEL_CTRL(AppDecl& app);
// Acceleration setpoint ramp and message delays.
void declare_ACCEL_SETPT(AppDecl& app);
// Inputs and settings of the acceleration limiter; copy
// IFACE_OUT_VLV.ACT_LSS_SEL_5.
void declare_IFACE_IN_ACCEL(AppDecl& app);
// The acceleration demand copy and the setpoint message.
void declare_IFACE_OUT_ACCEL(AppDecl& app);

// All of the above, in the order the application lists them.
std::vector<SheetFn> speed_sheets();
