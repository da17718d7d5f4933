// Sheet CNFG_BI, 160 ms settings of board discrete input 1: its function text,
// tag and usage, and the invert latch, which takes the invert setting only in
// the power-up window or while the outputs are locked.
#include "application/local_io/cnfg_bi_board.h"
#include "blocks/charts.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

TC_SHEET(CNFG_BI, "local_io") {
  constexpr const char* WINDOW = "VANTAT92_IO.IOLOCK_PWRUP.OR";

  // _R160_TASK_63, after the analog-output settings: the texts ...
  PassSeq q{RateGroup::R160, 63, 250};
  auto& fun = s.add<IToStr<1>>("BI01_FUN_STRG", q, {"BI01_FUNCTION.SAMP_ITUNE"});
  fun.text = {"Not Used"};
  fun.dflt = "Emergency Stop";
  auto& invrt = s.add<BName>("BI01_INVRT", q);
  s.tune(invrt.IN, {.init = 0, .min = 0, .max = 1, .saved = true, .item = "QT_BI01_INVRT"});
  auto& tag = s.add<SName>("BI01_TAG", q);
  s.tune(tag.IN, {.saved = true, .item = "QT_BI01_TAG", .text = "Contact BI01"});
  auto& usage = s.add<SName>("BI01_USAGE", q);
  s.tune(usage.IN, {.saved = true, .item = "QT_BI01_USAGE", .text = "Main Shutdown"});
  // ... and, after the power-up window, the invert latch.
  q = {RateGroup::R160, 63, 400};
  s.add<Not>("ENA_CNFG_NOT", q, {WINDOW});
  s.add<Not>("INV_NOT", q, {"BI01_INVRT.B_NAME"});
  s.add<And<2>>("ENBL_RST", q, {"INV_NOT.NOT", WINDOW});
  // Qualifier 1: on while the setting is 1 inside the window.
  s.add<BAction>("INV_INH", q, {1, 0.0, "BI01_INVRT.B_NAME", "ENA_CNFG_NOT.NOT", 0, 0});
  s.add<Latch>("INVERTED", q, {"INV_INH.B_ACTION", "ENBL_RST.AND"});
  s.add<Or<2>>("INVRT_OR_SIM", q, {"INVERTED.LATCH", "SPEED_SIM.ENA__SIM.B_NAME"});

  // The board's contact inputs, input 1's function and the wizard functions.
  cnfg_bi_board::declare(s);
}
