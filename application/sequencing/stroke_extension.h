// The HP driver's valve-stroke mode extended to a second driver (sheets
// STRK_DRVR2 and STRK_DRVR_LP): on while the HP driver's stroke latch stands
// and the second driver's valve is used, in _R160_TASK_73. The declaration
// records the place of the call, in the sheet's file.
#pragma once
#include "blocks/logic.h"
#include "executive/declare.h"

struct StrokeExtension {
  const char* sheet;
  int key;           // its place in _R160_TASK_73
  const char* gate;  // the AND block's name
  const char* used;  // the second driver's valve is used
};

inline void declare_stroke_extension(AppDecl& app, const StrokeExtension& e, SrcLoc loc = SrcLoc::current()) {
  SheetDecl& s = app.sheet(e.sheet);
  PassSeq q{RateGroup::R160, 73, e.key};
  s.add<And<2>>(e.gate, q, {"HP_DRIVER.STRK_LTCH.LATCH_R", e.used}, loc);
}
