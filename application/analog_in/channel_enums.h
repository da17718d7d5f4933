// The enumerations the input channels' configuration shares: the channel's
// function, numbered from 1 in the order of its texts ("Not Configured" for
// any other number), and the Modbus scale code of its value.
#pragma once
#include <cstddef>
#include <span>

#include "executive/declare.h"

namespace channel_enums {

inline constexpr const char* kNotConfigured = "Not Configured";

inline EnumDecl function_enum(const char* name, std::span<const char* const> texts) {
  EnumDecl e{name, {}, kNotConfigured};
  for (std::size_t n = 1; n <= texts.size(); ++n) e.elements.emplace_back(static_cast<int>(n), texts[n - 1]);
  return e;
}

// Codes 1 ... 5: the value times 0.01 ... 100.
inline EnumDecl modbus_scale_enum(const char* name) {
  return {name, {{1, "x 0.01"}, {2, "x 0.1"}, {3, "x 1"}, {4, "x 10"}, {5, "x 100"}}, "none"};
}

}  // namespace channel_enums
