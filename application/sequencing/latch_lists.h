// The latched lists of sheets ALARMS and SHUTDOWNS: the list block ANY after
// the last latch, named for its readers and the event log (its number, the
// path SHEET.ANY and one text a row), entry n reading latch n's B_ALARM and
// time-stamped by stamp(n). The caller wires the list's reset, acknowledge and
// clock. The declarations record the place of the call.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "executive/declare.h"

template <class List, class Row, std::size_t N, class LatchFn, class StampFn>
List& latch_list(SheetDecl& s, PassSeq& q, int number, const Row (&rows)[N], LatchFn latch, StampFn stamp,
                 SrcLoc loc = SrcLoc::current()) {
  auto& list = s.block<List>("ANY", q, loc);
  std::vector<std::string> texts;
  for (const Row& r : rows) texts.emplace_back(r.list_text);
  list.name(number, s.path() + ".ANY", texts);
  for (std::size_t k = 0; k < N; ++k) {
    const int n = static_cast<int>(k) + 1;
    s.wire(list.IN[k], latch(n) + ".B_ALARM", loc);
    s.wire(list.TS[k], stamp(n), loc);
  }
  return list;
}
