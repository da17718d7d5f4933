// Declaring the table-driven pins of the speed, load and valve interface
// sheets: the plain copies and the stored values, each placed in its rate
// group's task function unless the sheet names another place for it.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "application/speed/speed_iface_table.h"
#include "executive/registry.h"

namespace speed_iface {

RateGroup group_of(int ms);

// The sequences of one sheet's pins: one per task function, each starting at
// the sheet's own key range so that the sheets never share a key.
class Placer {
 public:
  explicit Placer(int first_key) : first_key_(first_key) {}
  PassSeq& at(RateGroup g, int task_fn);

 private:
  int first_key_;
  std::map<std::pair<int, int>, PassSeq> seqs_;
};

// Where the pins of a block go: the task function of its group, or nowhere
// (skip) where the sheet declares the block itself.
struct Place {
  int task_fn = 0;  // 0: the group's usual task function
  bool skip = false;
  PassSeq* seq = nullptr;  // an explicit sequence (e.g. right after another step)
};

// Declares every copy and stored value of `sheet` in the tables that no other
// sheet file declares and that has a source (or is stored), except the blocks
// in `places` marked skip.
void declare_table(SheetDecl& s, std::string_view sheet, Placer& placer,
                   const std::map<std::string, Place>& places = {});

}  // namespace speed_iface
