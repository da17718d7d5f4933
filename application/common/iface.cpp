/*
 * Turns the rows of a family's tables into name blocks on one sheet. Each row is filtered by
 * sheet, its block name is cut out of the full pin name, and a sequence is chosen from the
 * caller's places or from the placer. Stored rows are declared first, then the copies, each in
 * table order.
 */
#include "application/common/iface.h"

#include <stdexcept>

#include "blocks/names.h"

namespace iface {

namespace {

std::string block_of(std::string_view pin) {
  // For "CASC.ENTR_RATE.IN" the dots are at 4 and 14, so 9 characters from 5 give "ENTR_RATE".
  // Without a second dot, substr clips the count and the rest of the name is returned.
  const std::size_t first = pin.find('.');
  const std::size_t second = pin.find('.', first + 1);
  return std::string(pin.substr(first + 1, second - first - 1));
}

bool in_sheet(std::string_view pin, std::string_view sheet) {
  // The dot test keeps sheet "AUX" from claiming pins of "AUX_R_L"; the size test comes first so
  // that the index stays within the name.
  return pin.size() > sheet.size() && pin.substr(0, sheet.size()) == sheet && pin[sheet.size()] == '.';
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string source_in(std::string_view sheet, std::string_view source) {
  if (in_sheet(source, sheet)) return std::string(source.substr(sheet.size() + 1));
  return std::string(source);
}

std::size_t group_index(int ms) {
  switch (ms) {
    case 10:
      return 0;
    case 20:
      return 1;
    case 40:
      return 2;
    case 80:
      return 3;
    case 160:
      return 4;
    default:
      throw std::invalid_argument("no rate group of " + std::to_string(ms) + " ms");
  }
}

}  // namespace

RateGroup group_of(int ms) {
  static constexpr RateGroup groups[] = {RateGroup::R10, RateGroup::R20, RateGroup::R40, RateGroup::R80,
                                         RateGroup::R160};
  // An unlisted period throws in group_index before the array is indexed.
  return groups[group_index(ms)];
}

PassSeq& Placer::at(RateGroup g, int task_fn) {
  const auto key = std::make_pair(static_cast<int>(g), task_fn);
  auto it = seqs_.find(key);
  // The first key applies only when a sequence is created; later calls get that same sequence. Map
  // nodes do not move, so references returned earlier stay valid as others are added.
  if (it == seqs_.end()) it = seqs_.emplace(key, PassSeq{g, task_fn, first_key_}).first;
  return it->second;
}

void declare_table(SheetDecl& s, const Family& family, std::string_view sheet, Placer& placer,
                   const std::map<std::string, Place>& places, SrcLoc loc) {
  const auto seq_for = [&](const std::string& block, int ms) -> PassSeq& {
    const auto it = places.find(block);
    const Place p = it == places.end() ? Place{} : it->second;
    // An explicit sequence wins over everything, the row's rate group included; otherwise task
    // function 0 stands for the group's usual one.
    if (p.seq != nullptr) return *p.seq;
    return placer.at(group_of(ms), p.task_fn != 0 ? p.task_fn : family.usual_task[group_index(ms)]);
  };
  for (const StoredRow& pin : family.stored) {
    if (!in_sheet(pin.stored, sheet)) continue;
    const std::string block = block_of(pin.stored);
    PassSeq& q = seq_for(block, pin.group_ms);
    // The display's name and its write level, where the display edits the
    // value.
    ServiceInfo info;
    if (pin.item[0] != '\0') info = {.item = pin.item, .write_level = static_cast<std::int16_t>(pin.write_level)};
    // An unpublished row becomes a boolean block whatever its type says, and its min and max are
    // not used.
    if (pin.published[0] == '\0') {
      s.tunable(s.add<BName>(block, q, {}, loc).IN, pin.init != 0, info, loc);
      continue;
    }
    switch (pin.type) {
      case 'R':
        s.tunable(s.add<AName>(block, q, {}, loc).IN, pin.init, pin.min, pin.max, info, loc);
        break;
      case 'I':
        s.tunable(s.add<IName>(block, q, {}, loc).IN, pin.init, pin.min, pin.max, info, loc);
        break;
      default:
        s.tunable(s.add<BName>(block, q, {}, loc).IN, pin.init != 0, info, loc);
        break;
    }
  }
  for (const CopyRow& pin : family.copies) {
    if (!in_sheet(pin.pin, sheet)) continue;
    // Checked after the sheet filter, so an empty source stops only the sheet that owns the row.
    if (pin.source[0] == '\0') throw std::logic_error(std::string("no source for the copy ") + pin.pin);
    const std::string block = block_of(pin.pin);
    PassSeq& q = seq_for(block, pin.group_ms);
    const std::string src = source_in(sheet, pin.source);
    const std::string_view name = pin.pin;
    // The pin's suffix picks the block; the row's `type` is not consulted.
    if (ends_with(name, ".A_NAME"))
      s.add<AName>(block, q, {src}, loc);
    else if (ends_with(name, ".B_NAME"))
      s.add<BName>(block, q, {src}, loc);
    else if (ends_with(name, ".I_NAME"))
      s.add<IName>(block, q, {src}, loc);
    else
      throw std::logic_error(std::string("no copy block for ") + pin.pin);
  }
}

void entered_setpoint_copies(SheetDecl& s, PassSeq& q, const std::string& ctrl, SrcLoc loc) {
  s.add<AName>("ENTRD_RATE", q, {ctrl + "_RATE.ENTR_RATE.SAMP_TUNE"}, loc);
  s.add<BName>("EN_ENTR_SETPT", q, {ctrl + "_SETPT.ENTER_SP.OR"}, loc);
  s.add<BName>("INVALID_SP", q, {ctrl + "_ENTRD.INVALID_SP.OR"}, loc);
}

}  // namespace iface
