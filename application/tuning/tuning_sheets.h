// Sheet pieces of the tuning task functions: the auto-tune supervision
// instances, the tuner enables and acceptance of the process controllers, the
// combined ratio tuning, and the blocks of other sheets that run in the same
// task functions. Each function declares its blocks into the sheets they
// belong to (a sheet declared from several functions is one category).
#pragma once
#include <vector>

#include "executive/declare.h"

// The five supervision instances beside the self-tuning PIDs.
void declare_OPTI_STATUS(AppDecl& app);
// Service commands of the controllers' interface sheets.
void declare_TUNING_COMMANDS(AppDecl& app);
// Tuner enable, move limits and acceptance of the exhaust and inlet
// controllers (40 ms).
void declare_EXH_INL_TUNING(AppDecl& app);
// 40 ms part of the extraction controller's tuner enable.
void declare_EXT_TUNING(AppDecl& app);
// Tuner texts and flags of the auxiliary controller's interface sheet.
void declare_IFACE_OUT_AUX_TUNING(AppDecl& app);
// Enable of the combined speed and extraction tuning.
void declare_OPTI_RATIO(AppDecl& app);
// 40 ms part of the speed feed-forward.
void declare_FORWARD(AppDecl& app);
// 40 ms part of the data-log triggers.
void declare_DATALOG(AppDecl& app);
// Speed-reference tracking rate, speed hold, pressure compensation, limiter
// lags and interface copies (40 ms).
void declare_SPEED_REF_40MS(AppDecl& app);
// Steam curve of the speed simulator (10 ms).
void declare_SPEED_SIM_CURVE(AppDecl& app);
// Channel, device and event block pieces of the tuning task functions.
void declare_DEVICE_PIECES(AppDecl& app);

// All of the above.
std::vector<SheetFn> tuning_sheets();
