// Sheet PWR_UP_MSG: the power-up timing of the application. It gives the
// power-up reset pulse the controller sheets use, waits until the
// configuration checks have settled, and then either flags a configuration
// error or, once no error has been latched for N_ERR_DLY, enables the start.
//
// Placement: the power-up delay and its pulses at the head of _R80_TASK_27
// (before the speed setpoint reads the reset pulse); power-up complete in
// _R80_TASK_45; the settle delay in _R160_TASK_25; the error and start enable
// right after the configuration-error list in _R160_TASK_54; the delayed
// source enable in _R160_TASK_55 and the run-program pulse in _R160_TASK_126.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(PWR_UP_MSG, "config_latch") {
  // _R80_TASK_27: 1 from the second pass after start, then the 2 s power-up
  // reset pulse and the 1 s display pulse.
  PassSeq q{RateGroup::R80, 27, 1};
  auto& dly = s.add<Delay>("PWR_UP_DLY", q, {1, 0.01, 0.0});
  s.tunable(dly.DLY_TIME, 0.01, 0.0, 10.0);
  auto& rst = s.add<OneShot>("PWR_UP_RST", q, {"PWR_UP_DLY.DELAY", 2.0, 0});
  s.tunable(rst.DLY_TIME, 2.0, 0.0, 5.0);
  s.add<OneShot>("INI_DSPLY", q, {"PWR_UP_DLY.DELAY", 1.0, 0});

  // _R80_TASK_45: power-up complete.
  q = {RateGroup::R80, 45, 100};
  auto& complete = s.add<Delay>("PWR_UP_COMPLETE", q, {"PWR_UP_DLY.DELAY", 1.0, 0.0});
  s.tunable(complete.DLY_TIME, 1.0, 0.1, 600.0);

  // _R160_TASK_25: the checks settle before an error counts.
  q = {RateGroup::R160, 25, 3000};
  auto& settle = s.add<Delay>("COMPLT_DLY", q, {"PWR_UP_COMPLETE.DELAY", 1.0, 0.0});
  s.tunable(settle.DLY_TIME, 1.0, 0.0, 10.0);

  // _R160_TASK_54, right after the configuration-error list: an error after
  // the settle time withholds the start enable; without one the enable holds
  // for N_ERR_DLY before the start permissive comes.
  q = {RateGroup::R160, 54, 8100};
  s.add<And<2>>("CONFIG_ERR", q, {"COMPLT_DLY.DELAY", "CNFG_LATCH.ANY.LATCH_AE"});
  s.add<Not>("N_CONF_ERR", q, {"CONFIG_ERR.AND"});
  s.add<And<2>>("ENBL_STRT", q, {"N_CONF_ERR.NOT", "PWR_UP_COMPLETE.DELAY"});
  auto& err_dly = s.add<Delay>("N_ERR_DLY", q, {"ENBL_STRT.AND", 2.5, 0.0});
  s.tunable(err_dly.DLY_TIME, 2.5, 0.0, 10.0);

  // _R160_TASK_55: the setpoint sources follow 1 s after the start enable.
  q = {RateGroup::R160, 55, 50};
  s.add<Delay>("DLY_EN_SRC", q, {"N_ERR_DLY.DELAY", 1.0, 0.0});

  // _R160_TASK_126: the run-program pulse.
  q = {RateGroup::R160, 126, 50};
  s.add<OneShot>("RUN_PRGM", q, {"N_ERR_DLY.DELAY", 0.5, 0});
}
