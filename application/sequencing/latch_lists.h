// The latched lists of sheets ALARMS and SHUTDOWNS: the list block ANY after
// the last latch, named for its readers and the event log (its number, the
// path SHEET.ANY and one text a row), entry n reading latch n's B_ALARM and
// time-stamped by stamp(n). The caller wires the list's reset, acknowledge and
// clock. Beside it, the list's LED with its test. The declarations record the
// place of the call.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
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

// The list's LED, named `led`: `lit`, or on while the service tool's test
// command LED_TEST stands (a 5 s command).
inline void list_led(SheetDecl& s, PassSeq& q, Src lit, const char* led, SrcLoc loc = SrcLoc::current()) {
  auto& test = s.add<HmiVal<1, 5>>("LED_TEST", q, {}, loc);
  s.named(test.IN[0]);
  s.add<BSw>("LED_TST", q, {"LED_TEST.OUT_1", 1, 0}, loc);
  s.add<Or<2>>("TO_LED", q, {lit, "LED_TST.B_SW"}, loc);
  s.add<BName>(led, q, {"TO_LED.OR"}, loc);
}
