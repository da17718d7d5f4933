/*
 * Defines the coder date and the initial-value vectors, which build_eeinittab fills.
 */
#include "storage/tmp_ram.h"

const char _uvMOEDATE[EE_DATE_LEN] = "Wed Jan 26 14:06:14 2022";

std::vector<float> _uvREAL;
std::vector<std::int32_t> _uvINTEGER;
std::vector<std::int32_t> _uvZTBOOLEAN;
std::vector<std::int32_t> _uvZTTIMER;
std::vector<Text40> _uvSTRNG;
