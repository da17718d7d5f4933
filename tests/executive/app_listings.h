// The application's published listings of unit-delay wiring and chart steps.
#pragma once
#include "executive/conformance.h"

extern const UnitDelayRow app_unit_delays[];
extern const int num_app_unit_delays;
extern const ChartStepRow app_chart_steps[];
extern const int num_app_chart_steps;
