// The running controller serves the droop sources, the entered load, manual
// valve demand and the speed tuner's requests and settings: their tunables
// are listed with the sheets' initial values, and over TCP the manual demands
// read 101 (out of the valve selects) and the tuner's fast/slow setting 50.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Tc9Controller, ServesDroopManualDemandAndTuningPins) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const std::pair<const char*, double> initial[] = {
      {"DROOP_CMD.ENTR_DROOP_SP.TUNE", 5},        {"DROOP_CMD.DROOP1.TUNE", 1},
      {"DROOP_SEL.DROOP_SETPOINT.DFLT_RATE", 0.2}, {"ENTR_LOAD_SP.LIMITED.DLY_TIME", 3},
      {"IFACE_IN_HP_MAN.NOMOV_DLY.IN", 300},      {"IFACE_IN_LP_MAN.MAN_RATE.IN", 0.25},
      {"MAN_ENBL.QT_STATUS.NEG_DTIME", 3},        {"HP_MAN_RAMP.GOTO_OS.DLY_TIME", 0.32},
      {"SPD_CTRL.ENA_OPTI.D_TIME", 400},          {"SPD_CTRL.OUT_MVLMT.NO", 15},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_initial_values(initial));

  const std::pair<const char*, double> served[] = {{"IFACE_OUT_MAN.HP_MAN_OUT.A_NAME", 101},
                                                   {"IFACE_OUT_MAN.LP_MAN_OUT.A_NAME", 101},
                                                   {"SPD_CTRL.FAST_SLOW.A_NAME", 50}};
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(served));
}

}  // namespace
