// A channel's number as the names of board channels and their checks write
// it: two digits ("07", "12").
#pragma once
#include <string>

namespace channel_number {

inline std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace channel_number
