// The RTD channel user block (RTD_CHANNEL): one temperature channel of the RTD
// node of network B as a configured control input. It holds the channel's
// parameters (function, sensor curve and resistance, gain, offset, range,
// filter, Modbus multiplier, decimals, tag and usage), hands gain, offset,
// range and filter to the channel's node block and takes its temperature
// back in degrees Celsius and Fahrenheit, samples the function number while
// node configuration is enabled, reports the fault of a used channel, and
// publishes the unit, function and Modbus values. Everything runs at 80 ms;
// the sheet holding the instances places each piece.
#pragma once
#include <array>
#include <string>

#include "executive/declare.h"

// The 20 function texts (function n at index n - 1) and the service
// enumeration of the function parameters ("Not Configured" for other values).
extern const std::array<const char*, 20> kRtdFunctionTexts;
const EnumDecl& rtd_function_enum();

// Settings taken just before the node block: curve and resistance texts, and
// the working copies of offset, gain, range and filter.
void rtd_channel_settings(SheetDecl& c, PassSeq& q);
// Temperatures just after the node block `node` ("KO3_RTD.RTD_n"): Celsius
// and Fahrenheit.
void rtd_channel_temps(SheetDecl& c, PassSeq& q, const std::string& node);
// Function number (user or wizard choice, sampled while node configuration is
// enabled), use compare and the fault of a used channel, from the node block's
// latch-or-fault.
void rtd_channel_function(SheetDecl& c, PassSeq& q, const std::string& node);
// Display and Modbus values, steps `first` ... `last` of: 1 disabled flag,
// 2 unit selection, 3 unit text choice, 4 unit text, 5 function text, 6 and
// 7 Modbus choice and multiplier, 8 its copy, 9 decimals, 10 tag, 11 usage
// (`n` gives the initial tag and usage texts).
void rtd_channel_texts(SheetDecl& c, PassSeq& q, int n, int first = 1, int last = 11);
