// The running controller serves the overspeed, self-powered actuator and
// valve-control status sheets: their tunables are listed with the sheets'
// initial values and limits, and over TCP the derived delay reads the
// tunable's 60 s, the overspeed trip is armed, no manual demand holds a valve
// and the trip ramp stands at 0.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/service_reads.h"

namespace {

TEST(Tc10Controller, ServesOverspeedSelfPoweredAndValveStatusPins) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());

  const std::pair<const char*, double> initial[] = {
      {"DRVR_SCALE.SELF_PWR_R.R_SP_1", 10},
      {"DRVR_SCALE.SELF_PWR_R.R_SP_2", 10000},
      {"DRVR_SCALE.SLF_PWR_HYST.IN_2", 0.1},
      {"IFACE_IN_VLV.SELFPWR_TDLY.IN", 60},
  };
  ASSERT_NO_FATAL_FAILURE(s.expect_initial_values(initial));

  // Reals as a tool reads them.
  const std::pair<const char*, double> reals[] = {{"DRVR_SCALE.SLF_PWR_DLY_A.OUT_1", 60},
                                                  {"DRVR_SCALE.SELF_PWR_R.RAMP", 0}};
  ASSERT_NO_FATAL_FAILURE(s.expect_reals(reals));

  // Booleans as a tool reads them. At standstill neither overspeed trip is
  // latched by the shutdown list after the start.
  const std::pair<const char*, long> flags[] = {{"IFACE_OUT_SPEED.OSPD_TRIP_EN.B_NAME", 1},
                                                {"OSPD.OSPD_TRIP.B_NAME", 0},
                                                {"OSPD.OSPD_LIMIT_SD.OR", 0},
                                                {"SHUTDOWNS.SD_03.B_ALARM", 0},
                                                {"SHUTDOWNS.SD_39.B_ALARM", 0},
                                                {"OSPD.NAND_TEST.NAND", 1},
                                                {"VLV_CNTRL.NOT_MANUAL.NOT", 1},
                                                {"DRVR_SCALE.SELFPWRACT_OK.AND", 0}};
  ASSERT_NO_FATAL_FAILURE(s.expect_integers(flags));
  s.controller().stop();
}

}  // namespace
