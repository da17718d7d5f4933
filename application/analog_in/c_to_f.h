// The block type C_TO_F: a temperature in degrees Celsius given in degrees
// Fahrenheit, for the temperature channels and the alarm levels of the inputs.
#pragma once
#include "blocks/convert.h"

inline float celsius_to_fahrenheit(float c) { return 1.8f * c + 32.0f; }
using CToF = Conversion<VarType::Real, VarType::Real, "C_TO_F", "OUT_1", celsius_to_fahrenheit>;
