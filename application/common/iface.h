// Declaring the table-driven pins of a family of interface sheets: the plain
// copies of other sheets' pins and the stored values, each placed in its
// rate group's usual task function unless the sheet names another place for
// it. A family is its two tables and its usual task functions; each sheet
// takes its own rows.
#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "executive/registry.h"

namespace iface {

// A copy: the name block `pin` of its type and rate group, reading `source`.
struct CopyRow {
  const char* pin;  // full name
  char type;        // R real, B boolean, I integer
  int group_ms;
  const char* source;  // full name of the source
};

// A stored value: the saved input of a name block (its output published
// under `published`), or a saved switch of the display with no copy of its
// own (published "").
struct StoredRow {
  const char* stored;     // the saved pin
  const char* published;  // "" where none
  char type;              // R real, I integer, B saved boolean
  double init, min, max;
  int group_ms;
  const char* item;  // the display's name of the stored pin ("" for none)
  int write_level;
};

// The task function of each rate group's copies (10, 20, 40, 80 and 160 ms).
using UsualTasks = std::array<int, 5>;

struct Family {
  std::span<const CopyRow> copies;
  std::span<const StoredRow> stored;
  UsualTasks usual_task;
};

RateGroup group_of(int ms);

// The sequences of one sheet's pins: one per task function, each starting at
// the sheet's own key so that the sheets never share a key.
class Placer {
 public:
  explicit Placer(int first_key) : first_key_(first_key) {}
  PassSeq& at(RateGroup g, int task_fn);

 private:
  int first_key_;
  std::map<std::pair<int, int>, PassSeq> seqs_;
};

// Where the pins of a block go: the usual task function of its group, another
// one, or an explicit sequence.
struct Place {
  int task_fn = 0;
  PassSeq* seq = nullptr;
};

// Declares every copy and stored value of `sheet` in the family's tables (the
// pins the sheet file declares itself have no rows there); the blocks stand
// at `loc`, the calling sheet file. A source in the same sheet is wired by its
// short name.
void declare_table(SheetDecl& s, const Family& family, std::string_view sheet, Placer& placer,
                   const std::map<std::string, Place>& places = {}, SrcLoc loc = SrcLoc::current());

// The copies of a process controller's entered setpoint that the display
// reads under its output sheet, for controller `ctrl` ("EXH"): the entered
// rate (ENTRD_RATE), the entering flag (EN_ENTR_SETPT) and the invalid-entry
// flag (INVALID_SP).
void entered_setpoint_copies(SheetDecl& s, PassSeq& q, const std::string& ctrl, SrcLoc loc = SrcLoc::current());

// The display's momentary commands: each input served under its display name,
// with no write level.
template <std::size_t N>
void momentary(SheetDecl& s, std::array<PinB, N>& in, std::initializer_list<const char*> items) {
  std::size_t k = 0;
  for (const char* item : items) {
    s.named(in[k]);
    s.service(in[k], {.item = item});
    ++k;
  }
}

}  // namespace iface
