// Saved settings as sheets declare them: a value copied every pass from a
// saved tunable (AName, BName), and a sampled setting (SampledTune) that loads
// a value from a source on a rising edge and then holds it within its limits.
// A source is what a block input takes: a pin name, prev("X.Y") or a number.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "blocks/names.h"
#include "blocks/tunables.h"
#include "executive/declare.h"

namespace settings {

// Each declaration records the place of the call (`loc`), in the sheet's file.

// A saved real setting copied every pass.
AName& real(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max, ServiceInfo info = {},
            SrcLoc loc = SrcLoc::current());
// A saved integer setting copied every pass.
IName& integer(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
               ServiceInfo info = {}, SrcLoc loc = SrcLoc::current());
// A saved boolean setting copied every pass.
BName& boolean(SheetDecl& s, PassSeq& q, std::string_view name, bool init, ServiceInfo info = {},
               SrcLoc loc = SrcLoc::current());

// Rows of settings copied every pass, declared in the rows' order.
struct BoolRow {
  const char* name;
  const char* item;    // service item
  std::int16_t level;  // write level
  bool init = false;
};
void booleans(SheetDecl& s, PassSeq& q, std::initializer_list<BoolRow> rows, SrcLoc loc = SrcLoc::current());
struct RealRow {
  const char* name;
  double init, min, max;
  const char* item = "";  // service item ("" for none, and then no write level)
  std::int16_t level = 2;
};
void reals(SheetDecl& s, PassSeq& q, std::initializer_list<RealRow> rows, SrcLoc loc = SrcLoc::current());

// The service names of an operator's setting: its item, written from `level`
// on; a setting without an item has no write level either.
inline ServiceInfo item(const char* name, std::int16_t level = 2) {
  return {.item = name, .write_level = *name ? level : std::int16_t{0}};
}

// How ENBL_ENTER takes `enter`: wired (a pin, or a fixed number), as a saved
// constant the service tool may set, or as a saved boolean tunable.
enum class Enter : std::uint8_t { wired, saved, tunable };

// Where a sampled setting takes its limits and its loads from.
struct Sampled {
  Src enter = 0;  // ENBL_ENTER: whether the keypad may enter it
  Src lo = 0;     // the running limits
  Src hi = 0;
  Src load = 0;   // a rising edge loads `value`
  Src value = 0;
  Enter enter_as = Enter::wired;
};
// The sources of sampled setting `t` (real or integer): ENBL_ENTER as
// `from.enter_as` takes it, the running limits and the load.
template <class T>
void wire_sampled(SheetDecl& s, T& t, const Sampled& from, SrcLoc loc) {
  switch (from.enter_as) {
    case Enter::wired: s.wire(t.ENBL_ENTER, from.enter, loc); break;
    case Enter::saved: s.constant(t.ENBL_ENTER, from.enter.value); break;
    case Enter::tunable: s.tunable(t.ENBL_ENTER, from.enter.value != 0, {}, loc); break;
  }
  s.wire(t.LO_LIM, from.lo, loc);
  s.wire(t.HI_LIM, from.hi, loc);
  s.wire(t.LOAD, from.load, loc);
  s.wire(t.LOAD_VAL, from.value, loc);
}

// A sampled setting: its saved tunable (initial value, own limits, service
// names) and its sources.
SampledTune& sampled(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
                     ServiceInfo info, const Sampled& from, SrcLoc loc = SrcLoc::current());

}  // namespace settings
