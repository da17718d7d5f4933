// Sheet CNFG_BO: the board relays. Relay 1 is the shutdown relay, driven by the
// sheet itself: function 1 energises it while the unit is tripped, function 2
// while the trip relay is energised (no trip operating it); the function is
// taken only in calibration mode, on a configuration sample pulse; the invert
// setting only while the outputs are locked or in the power-up window; and in
// calibration mode the relay can be forced, the forced state returning to 0
// when forcing ends. Relays 2 to 8 are relay output channels (their instances
// in application/relay_out/); the sheet publishes the function numbers of all
// eight as reals and holds the wizard's function choices for relays 2 to 8.
//
// Placement:
//   _R10_TASK_25   relay 1's command (key 5000), before the relay blocks of
//                  _R10_TASK_28
//   _R160_TASK_63  forcing, invert latch, function, texts and copies (key 2000),
//                  after the power-up window of VANTAT92_IO
#include <string>

#include "application/common/sampled_int.h"
#include "application/common/settings.h"
#include "application/local_io/vantat92_relays.h"
#include "application/relay_out/board_relays.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

constexpr double kFunctionLimit = 10000000.0;

// The relay-1 functions, as the service interface names them.
constexpr const char* kSummaryShutdown = "Summary Shutdown";
constexpr const char* kTripRelay = "Trip Relay";
constexpr const char* kNotUsed = "Not Used";

void forcing(SheetDecl& s, PassSeq& q) {
  settings::boolean(s, q, "ENBLE_FORCING", false, {.item = "QT_BO_01_FRC_ENBL", .write_level = 2});
  settings::boolean(s, q, "DISBL_FORCING", false, {.item = "QT_BO_01_FRC_DIS", .write_level = 2});
  // Forcing only in calibration mode; leaving it ends forcing (reset wins).
  s.add<Or<2>>("DIS_FRC", q, {"CALMODE.NOTCALMODE.B_NAME", "DISBL_FORCING.B_NAME"});
  s.add<LatchR>("FORCING_ENBLD", q, {"ENBLE_FORCING.B_NAME", "DIS_FRC.OR"});
  // Off-delay after forcing ends: the window in which the forced state is reset.
  auto& delay = s.add<Delay>("DISBL_DLY", q, {"FORCING_ENBLD.LATCH_R", 0});
  s.tunable(delay.NEG_DTIME, 0.5, 0, 5);
}

TC_SHEET(CNFG_BO, "local_io") {
  PassSeq q{RateGroup::R160, 63, 2000};
  forcing(s, q);
  auto& tag = s.add<SName>("BO01_TAG", q);
  s.tune(tag.IN, {.saved = true, .item = "QT_BO01_TAG", .text = "Relay 01"});

  s.add<Not>("ENA_CNFG_NOT", q, {"VANTAT92_IO.IOLOCK_PWRUP.OR"});
  s.add<BName>("ENA_CONFIG_IN", q, {"CALMODE.ADJUSTOK.OR"});
  settings::boolean(s, q, "INVERT_RELAY", false, {.item = "QT_BO01_INVRT", .write_level = 3});
  s.add<Not>("INV_NOT", q, {"INVERT_RELAY.B_NAME"});
  s.add<And<2>>("ENBL_RST", q, {"INV_NOT.NOT", "VANTAT92_IO.IOLOCK_PWRUP.OR"});
  s.add<Not>("NOT_ENBLED", q, {"FORCING_ENBLD.LATCH_R"});

  // The forced state: cleared by the reset pulse within the off-delay, so a
  // new forcing period starts de-energised; the start-up pulse finds the delay
  // off and leaves the saved state.
  auto& reset = s.add<OneShot>("RESET_STATE", q, {"NOT_ENBLED.NOT"});
  s.tunable(reset.DLY_TIME, 1.0, 0, 5);
  s.wire(reset.RST, 0);
  settings::sampled_int(s, q, "FORCE_PROTECT", 0, 0, 1, {.item = "QT_BO_01_FRC", .write_level = 2}, "DISBL_DLY.DELAY",
                        {.lo = 0, .hi = 1, .load = "RESET_STATE.ONE_SHOT", .value = 0});
  s.add<ICompare>("FORCE_STATE", q, {"FORCE_PROTECT.SAMP_ITUNE", 1});

  // Invert latch: follows the setting only while the outputs are locked or in
  // the power-up window.
  s.add<BAction>("INV_INH", q, {1, 0, "INVERT_RELAY.B_NAME", "ENA_CNFG_NOT.NOT", 0, 0});
  s.add<Latch>("INVERTED", q, {"INV_INH.B_ACTION", "ENBL_RST.AND"});

  // Function: taken in calibration mode on a configuration sample pulse.
  auto& funct = s.add<IName>("RLY_FUNCT", q);
  s.tunable(funct.IN, 2, 1, 2, {.item = "QT_BO01_FUNCT", .write_level = 3});
  s.enumeration(funct.IN, {"QT_BO01_FUNCT_Enum", {{1, kSummaryShutdown}, {2, kTripRelay}}, kNotUsed});
  settings::sampled_int(s, q, "RLY_FUNCTION", 2, 1, 2, {}, "ENA_CONFIG_IN.B_NAME",
                        {.enter = 1, .lo = -kFunctionLimit, .hi = kFunctionLimit,
                         .load = "CALMODE.CFG_SAMPL_OK.B_NAME", .value = "RLY_FUNCT.I_NAME"});

  // The function numbers in effect of the eight relays, as reals.
  s.add<IToAnN<1>>("RELAY_01_FUNCT", q, {"RLY_FUNCTION.SAMP_ITUNE"});
  for (int n = 2; n <= 8; ++n) {
    const std::string nn = "0" + std::to_string(n);
    s.add<IToAnN<1>>("RELAY_" + nn + "_FUNCT", q, {"CNFG_BO.RELAY_" + nn + ".FUNCT_INT.I_NAME"});
  }

  // Relay 1's state at the start of this frame, and its function as the
  // service interface names it.
  auto& fdbk = s.add<BToStr<1>>("RLY02_FDBK", q, {"RLY_OUT.B_SW"});
  fdbk.text = {" Energized "};
  fdbk.dflt = " De-energized ";
  auto& text = s.add<IToStr<2>>("RLY_FUN_STRG1", q, {"RLY_FUNCTION.SAMP_ITUNE"});
  text.text = {kSummaryShutdown, kTripRelay};
  text.dflt = kNotUsed;
  s.add<ICompare>("RLY_USED", q, {"RLY_FUNCTION.SAMP_ITUNE", 1});

  // The wizard's function choices for relays 2 to 8.
  for (int n = 2; n <= 8; ++n) {
    auto& wiz = s.add<IName>("WIZFUN_RLY_CH" + std::to_string(n), q);
    s.tunable(wiz.IN, 1, 1, 30);
  }

  // Relay 1's command, every 10 ms: the function's source, inverted, or the
  // forced state while forcing is on. Any other function keeps the selection.
  q = {RateGroup::R10, 25, 5000};
  auto& sel = s.add<BMuxN1<2>>("RLY_SEL_STAT", q, {"RLY_FUNCTION.SAMP_ITUNE"});
  s.wire(sel.IN[0], "SHUTDOWNS.ANY.LATCH_AE");
  s.wire(sel.IN[1], "SHUTDOWNS.RELY_NOT.NOT");
  s.add<Xor<2>>("RLY_INVERT", q, {"INVERTED.LATCH", "RLY_SEL_STAT.B_MUX_N_1"});
  s.add<BSw>("RLY_OUT", q, {"FORCING_ENBLD.LATCH_R", "FORCE_STATE.EQ", "RLY_INVERT.XOR"});

  declare_board_relay_channels(app);
  vantat92_relays::declare(app);
}

}  // namespace
