#include "application/common/chart.h"

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <utility>

#include "blocks/action_n.h"
#include "blocks/charts.h"

namespace chart {

namespace {

// The widest condition and step the sheets use.
constexpr int kMaxSet = 4, kMaxReset = 9, kMaxTransitions = 10;

// A term of a condition: a wired source, or a saved constant.
void term(SheetDecl &s, PinB &in, const Src &t, const SrcLoc &loc) {
  if (t.kind == Src::Kind::Constant)
    s.constant(in, t.value);
  else
    s.wire(in, t, loc);
}

template <class At>
using AddCondition = void (*)(SheetDecl &, std::string_view, At &, std::span<const Src>, std::span<const Src>,
                              const Action &, const SrcLoc &);

template <int NA, int NR, class At>
void add_condition(SheetDecl &s, std::string_view name, At &at, std::span<const Src> set, std::span<const Src> reset,
                   const Action &act, const SrcLoc &loc) {
  auto &c = s.add<BActionN<NA, NR>>(name, at, {act.qualifier, act.time}, loc);
  for (std::size_t k = 0; k < static_cast<std::size_t>(NA); ++k) term(s, c.IN[k], set[k], loc);
  for (std::size_t k = 0; k < static_cast<std::size_t>(NR); ++k) term(s, c.RST[k], reset[k], loc);
}

// The condition blocks of every size, indexed [set terms - 1][reset terms].
template <class At, int NA, int... NR>
constexpr std::array<AddCondition<At>, sizeof...(NR)> condition_row(std::integer_sequence<int, NR...>) {
  return {&add_condition<NA, NR, At>...};
}
template <class At, int... NA>
constexpr std::array<std::array<AddCondition<At>, kMaxReset + 1>, sizeof...(NA)> condition_table(
    std::integer_sequence<int, NA...>) {
  return {condition_row<At, NA + 1>(std::make_integer_sequence<int, kMaxReset + 1>{})...};
}

template <class At>
void declare_condition(SheetDecl &s, std::string_view name, At &at, std::span<const Src> set,
                       std::span<const Src> reset, const Action &act, const SrcLoc &loc) {
  static constexpr auto table = condition_table<At>(std::make_integer_sequence<int, kMaxSet>{});
  if (set.empty() || set.size() > kMaxSet || reset.size() > kMaxReset)
    throw std::logic_error("condition " + std::string(name) + ": no condition block with " +
                           std::to_string(set.size()) + " set and " + std::to_string(reset.size()) + " reset terms");
  table[set.size() - 1][reset.size()](s, name, at, set, reset, act, loc);
}

using AddStep = void (*)(SheetDecl &, std::string_view, PassSeq &, std::span<const Src>, std::vector<std::string> &,
                         bool, const SrcLoc &);

template <int N>
void add_step(SheetDecl &s, std::string_view name, PassSeq &at, std::span<const Src> transitions,
              std::vector<std::string> &enters, bool initial, const SrcLoc &loc) {
  auto &st = s.add<SfcStep<N>>(name, at, {}, loc);
  for (std::size_t k = 0; k < static_cast<std::size_t>(N); ++k) s.wire(st.IN[k], transitions[k], loc);
  s.step(st, initial, std::move(enters));
}

template <int... N>
constexpr std::array<AddStep, sizeof...(N)> step_table(std::integer_sequence<int, N...>) {
  return {&add_step<N + 1>...};
}

void declare_step(SheetDecl &s, std::string_view name, PassSeq &at, std::span<const Src> transitions,
                  std::vector<std::string> &enters, bool initial, const SrcLoc &loc) {
  static constexpr auto table = step_table(std::make_integer_sequence<int, kMaxTransitions>{});
  if (transitions.empty() || transitions.size() > kMaxTransitions || transitions.size() != enters.size())
    throw std::logic_error("step " + std::string(name) + ": " + std::to_string(transitions.size()) +
                           " transitions and " + std::to_string(enters.size()) + " steps entered");
  table[transitions.size() - 1](s, name, at, transitions, enters, initial, loc);
}

std::span<const Src> span_of(Terms t) { return {t.begin(), t.size()}; }

}  // namespace

void condition(SheetDecl &s, std::string_view name, PassSeq &at, Terms set, Terms reset, Action act, SrcLoc loc) {
  declare_condition(s, name, at, span_of(set), span_of(reset), act, loc);
}

void condition(SheetDecl &s, std::string_view name, BlockGroup &at, Terms set, Terms reset, Action act, SrcLoc loc) {
  declare_condition(s, name, at, span_of(set), span_of(reset), act, loc);
}

// Qualifier 1, no time, and the activation the fixed constant 0.
void never(SheetDecl &s, std::string_view name, BlockGroup &at, SrcLoc loc) {
  s.add<BActionN<1, 0>>(name, at, {1, 0, 0}, loc);
}

void never(SheetDecl &s, std::string_view name, PassSeq &at, Terms reset, SrcLoc loc) {
  if (reset.size() > 1)
    throw std::logic_error("condition " + std::string(name) + ": a condition that never holds keeps one reset term");
  if (reset.size() == 0) {
    s.add<BActionN<1, 0>>(name, at, {1, 0, 0}, loc);
    return;
  }
  auto &c = s.add<BActionN<1, 1>>(name, at, {1, 0, 0}, loc);
  term(s, c.RST[0], *reset.begin(), loc);
}

void step(SheetDecl &s, std::string_view name, PassSeq &at, Terms transitions, std::vector<std::string> enters,
          bool initial, SrcLoc loc) {
  declare_step(s, name, at, span_of(transitions), enters, initial, loc);
}

void step(SheetDecl &s, std::string_view name, PassSeq &at, const std::vector<Src> &transitions,
          std::vector<std::string> enters, bool initial, SrcLoc loc) {
  declare_step(s, name, at, transitions, enters, initial, loc);
}

std::string action(std::string_view block) { return std::string(block) + ".B_ACTION"; }

}  // namespace chart
