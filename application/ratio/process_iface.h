// Declaring the table-driven pins of the process controllers' and the
// extraction demand's interface sheets: the plain copies and the stored
// values, each placed in its rate group's task function unless the sheet
// names another place for it.
#pragma once
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "application/ratio/process_iface_table.h"
#include "executive/registry.h"

namespace process_iface {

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
// one, an explicit sequence, or nowhere (skip) where the sheet declares the
// block itself.
struct Place {
  int task_fn = 0;
  bool skip = false;
  PassSeq* seq = nullptr;
};

// Declares every copy and stored value of `sheet` in the tables that no other
// sheet file declares, except the blocks in `places` marked skip; the blocks
// stand at `loc`, the calling sheet file.
void declare_table(SheetDecl& s, std::string_view sheet, Placer& placer,
                   const std::map<std::string, Place>& places = {}, SrcLoc loc = SrcLoc::current());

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

}  // namespace process_iface
