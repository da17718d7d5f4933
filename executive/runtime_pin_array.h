// A row of runtime pins whose names differ by a channel number, declared
// together where the code that uses them lives:
//
//   RuntimePins<AppWriter<VarType::Bool>, 20> raw_in{
//       [](int i) { return "CNFG_BI.BI_" + two_digits(i + 1) + "_VANTA.RAW_IN"; }, "discrete-input gather"};
//   ... *raw_in[channel] ...
//
// The pins sit in one array (no indirection beyond the pin's own pointer) and
// each is listed in the link report with the line of the row's declaration.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "executive/runtime_pins.h"

template <class Pin, std::size_t N> class RuntimePins {
 public:
  template <class NameOf>
  RuntimePins(NameOf name_of, const char* who, SrcLoc loc = SrcLoc::current())
      : pins_(make(name_of, who, loc, std::make_index_sequence<N>{})) {}

  const Pin& operator[](std::size_t i) const { return pins_[i]; }
  static constexpr std::size_t size() { return N; }

 private:
  template <class NameOf, std::size_t... I>
  static std::array<Pin, N> make(NameOf& name_of, const char* who, SrcLoc loc, std::index_sequence<I...>) {
    return {{Pin(std::string(name_of(static_cast<int>(I))), who, loc)...}};
  }
  std::array<Pin, N> pins_;
};
