// What the configuration sheets share: the configuration list of a sheet
// declared from a table of its entries (service name, default, limits, write
// level), and the name connectors that hand list entries and plain tunables to
// the rest of the application under readable names.
//
// A list entry is one of
//  - a tunable of the list's element type (IN_n, published under its service
//    name, saved), copied to LIST_n while the list's enable is 1;
//  - unwired: IN_n is a constant 0 (false), so LIST_n reads 0 after the first
//    copy;
//  - computed: the sheet wires IN_n to a signal of its own after the list is
//    declared.
// Structural settings act only through a list (configuration mode); operating
// values (rates, deadbands, gains) are plain tunables behind a name connector
// and act on the next pass in any mode.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "executive/declare.h"

namespace cfg {

// The unlimited range of the tunable table: plus and minus 1e38.
inline constexpr double kAny = 1e38;
// The enable of every configuration list: outputs locked, the power-up pulse or
// the simulation configuration enable.
inline constexpr const char* kConfigMode = "MASTER.IO_LOCK_OR_PWR.B_NAME";

inline constexpr const char* kUnwired = nullptr;  // no input: LIST_n is written 0
inline constexpr const char* kComputed = "=";     // wired by the sheet's own logic

// One list entry: the service name of its tunable (the pin's own name when it
// is "IN_n"), its default, limits and write level (0: none given).
struct Entry {
  const char* item;
  double init = 0.0;
  double min = -kAny;
  double max = kAny;
  int level = 0;
};

inline ServiceInfo service(const char* item, int level) {
  std::string name = item;
  if (name.rfind("IN_", 0) == 0 || name == "IN") name.clear();  // published under the pin's own name
  return {.item = name, .write_level = static_cast<std::int16_t>(level)};
}

// Gives tunable input `in` of a block the entry's default, limits and service data.
template <VarType K> void tune_entry(SheetDecl& s, Pin<K>& in, const Entry& e, SrcLoc loc = SrcLoc::current()) {
  if constexpr (K == VarType::Bool)
    s.tunable(in, e.init != 0.0, service(e.item, e.level), loc);
  else
    s.tunable(in, e.init, e.min, e.max, service(e.item, e.level), loc);
}

// The configuration list `name` of N entries placed at q; `enable` is the
// configuration mode unless the sheet copies on every pass (constant 1).
template <VarType K, int N>
ConfigList<K, N>& list(SheetDecl& s, const char* name, PassSeq& q, const Entry (&rows)[N], Src enable = kConfigMode,
                       SrcLoc loc = SrcLoc::current()) {
  auto& l = s.block<ConfigList<K, N>>(name, q, loc);
  s.wire(l.LOCK, std::move(enable), loc);
  for (int k = 0; k < N; ++k) {
    const Entry& e = rows[k];
    if (e.item == kUnwired)
      s.wire(l.IN[k], 0, loc);
    else if (std::string(e.item) != kComputed)
      tune_entry(s, l.IN[k], e, loc);
  }
  return l;
}

// Name connectors, one per name, each copying its source on every pass.
struct Named {
  const char* name;
  const char* source;
};
template <class T, std::size_t N>
void names(SheetDecl& s, PassSeq& q, const Named (&rows)[N], SrcLoc loc = SrcLoc::current()) {
  for (const Named& r : rows) s.add<T>(r.name, q, {r.source}, loc);
}

// Name connectors of a list's entries: names[k] copies LIST_(k+1) of `list`
// (a null name skips the entry).
template <class T>
void list_names(SheetDecl& s, PassSeq& q, const char* list, std::initializer_list<const char*> names,
                SrcLoc loc = SrcLoc::current()) {
  int k = 0;
  for (const char* n : names) {
    ++k;
    if (n) s.add<T>(n, q, {std::string(list) + ".LIST_" + std::to_string(k)}, loc);
  }
}

// A name connector whose input is a plain tunable `IN`.
template <class T> T& tuned(SheetDecl& s, const char* name, PassSeq& q, const Entry& e, SrcLoc loc = SrcLoc::current()) {
  T& b = s.block<T>(name, q, loc);
  tune_entry(s, b.IN, e, loc);
  return b;
}

// A configuration error: a function configured (`used`) without its analog
// input (`ai_used`): NOT_NAME negates the input's use, ERR is the error.
inline void needs_input(SheetDecl& s, PassSeq& q, const std::string& not_name, const char* ai_used, const char* err,
                        const char* used, SrcLoc loc = SrcLoc::current()) {
  s.add<Not>(not_name, q, {ai_used}, loc);
  s.add<And<2>>(err, q, {used, not_name + ".NOT"}, loc);
}

// The same error as a switch: ERR is the negated input's use while `used`
// holds, false otherwise; `named`, where given, is a name connector of ERR.
inline void needs_input_sw(SheetDecl& s, PassSeq& q, const std::string& not_name, const char* ai_used,
                           const std::string& err, const char* used, const char* named = nullptr,
                           SrcLoc loc = SrcLoc::current()) {
  s.add<Not>(not_name, q, {ai_used}, loc);
  s.add<BSw>(err, q, {used, not_name + ".NOT", 0}, loc);
  if (named) s.add<BName>(named, q, {err + ".B_SW"}, loc);
}

// A controller's input selection: SEL is the selection `input` = n, FLAG that
// selection while the controller is used.
struct InputSelection {
  const char* sel;
  const char* flag;
  int input;
};
inline void input_selection(SheetDecl& s, PassSeq& q, const char* input, const char* use,
                            std::initializer_list<InputSelection> rows, SrcLoc loc = SrcLoc::current()) {
  for (const InputSelection& r : rows) {
    s.add<ICompare>(r.sel, q, {input, r.input}, loc);
    s.add<And<2>>(r.flag, q, {std::string(r.sel) + ".EQ", use}, loc);
  }
}

}  // namespace cfg
