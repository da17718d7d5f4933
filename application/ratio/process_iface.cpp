#include "application/ratio/process_iface.h"

#include <stdexcept>

#include "blocks/names.h"

namespace process_iface {

namespace {

// The task function of a group's interface copies: beside the controllers'
// other copies of the 10 and 20 ms groups, the 80 ms copies before the
// setpoint sheets, the 160 ms copies after the controllers' own 160 ms sheets.
int usual_task(int ms) {
  switch (ms) {
    case 10: return 32;
    case 20: return 13;
    case 80: return 9;
    default: return 87;
  }
}

RateGroup group_of(int ms) {
  switch (ms) {
    case 10: return RateGroup::R10;
    case 20: return RateGroup::R20;
    case 40: return RateGroup::R40;
    case 80: return RateGroup::R80;
    case 160: return RateGroup::R160;
    default: throw std::invalid_argument("no rate group of " + std::to_string(ms) + " ms");
  }
}

std::string block_of(std::string_view pin) {
  const std::size_t first = pin.find('.');
  const std::size_t second = pin.find('.', first + 1);
  return std::string(pin.substr(first + 1, second - first - 1));
}

bool in_sheet(std::string_view pin, std::string_view sheet) {
  return pin.size() > sheet.size() && pin.substr(0, sheet.size()) == sheet && pin[sheet.size()] == '.';
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A source inside the same sheet is wired by its short name.
std::string source_in(std::string_view sheet, std::string_view source) {
  if (in_sheet(source, sheet)) return std::string(source.substr(sheet.size() + 1));
  return std::string(source);
}

}  // namespace

PassSeq& Placer::at(RateGroup g, int task_fn) {
  const auto key = std::make_pair(static_cast<int>(g), task_fn);
  auto it = seqs_.find(key);
  if (it == seqs_.end()) it = seqs_.emplace(key, PassSeq{g, task_fn, first_key_}).first;
  return it->second;
}

void declare_table(SheetDecl& s, std::string_view sheet, Placer& placer, const std::map<std::string, Place>& places,
                   SrcLoc loc) {
  const auto seq_for = [&](const std::string& block, int ms) -> PassSeq* {
    const auto it = places.find(block);
    const Place p = it == places.end() ? Place{} : it->second;
    if (p.skip) return nullptr;
    if (p.seq != nullptr) return p.seq;
    return &placer.at(group_of(ms), p.task_fn != 0 ? p.task_fn : usual_task(ms));
  };
  for (const StoredPin& pin : kStored) {
    if (pin.landed || !in_sheet(pin.stored, sheet)) continue;
    const std::string block = block_of(pin.stored);
    PassSeq* q = seq_for(block, pin.group_ms);
    if (q == nullptr) continue;
    // The display's name and its write level, where the display edits the
    // value.
    ServiceInfo info;
    if (pin.item[0] != '\0')
      info = {.item = pin.item, .write_level = static_cast<std::int16_t>(pin.write_level)};
    if (pin.published[0] == '\0') {
      // A saved switch of the display with no copy of its own.
      s.tunable(s.add<BName>(block, *q, {}, loc).IN, pin.init != 0, info);
      continue;
    }
    switch (pin.type) {
      case 'R': s.tunable(s.add<AName>(block, *q, {}, loc).IN, pin.init, pin.min, pin.max, info); break;
      case 'I': s.tunable(s.add<IName>(block, *q, {}, loc).IN, pin.init, pin.min, pin.max, info); break;
      default: s.tunable(s.add<BName>(block, *q, {}, loc).IN, pin.init != 0, info); break;
    }
  }
  for (const CopyPin& pin : kCopies) {
    if (pin.landed || !in_sheet(pin.pin, sheet)) continue;
    const std::string block = block_of(pin.pin);
    PassSeq* q = seq_for(block, pin.group_ms);
    if (q == nullptr) continue;
    const std::string src = source_in(sheet, pin.source);
    const std::string_view name = pin.pin;
    if (ends_with(name, ".A_NAME"))
      s.add<AName>(block, *q, {src}, loc);
    else if (ends_with(name, ".B_NAME"))
      s.add<BName>(block, *q, {src}, loc);
    else if (ends_with(name, ".I_NAME"))
      s.add<IName>(block, *q, {src}, loc);
    else
      throw std::logic_error(std::string("no copy block for ") + pin.pin);
  }
}

}  // namespace process_iface
