// The board sheet's speed channels in the running controller: the service
// tool finds their settings in the interface definition and reads the channel
// speed over TCP with the independent client. The board model turns no wheel,
// so the channel stands still.
#include <gtest/gtest.h>

#include <utility>

#include "support/service_reads.h"

namespace {

TEST(Io1TssController, ServesTheSpeedChannels) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const test_support::Setting settings[] = {{"VANTAT92_IO.TSS_01.MPU_10K", "0"},
                                            {"VANTAT92_IO.TSS_02.MPU_10K", "0"},
                                            {"VANTAT92_IO.BRITENESS.IN", "100"}};
  ASSERT_NO_FATAL_FAILURE(s->expect_settings(settings));

  const double speed = s->read_real("VANTAT92_IO.TSS_01.TSS_VANTA");
  // No wheel on the host's board: the channel reports no signal and reads its
  // floor, a fiftieth of the 1000 rpm maximum; the monitor reads 0.
  EXPECT_NEAR(speed, 20.0, 1e-3);
  EXPECT_EQ(s->read_real("VANTAT92_IO.TSS_01.MONITOR"), 0.0);

  const std::pair<const char*, long> expected[] = {{"VANTAT92_IO.BRITENESS.OUT_1", 100},
                                                   {"VANTAT92_IO.CHASS_ALMS.OR", 0},
                                                   {"VANTAT92_IO.GUI_REBOOT.ONE_SHOT", 0},
                                                   {"VANTAT92_IO.TSS_01.MPU_OPENW_FAULT", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(expected));
}

}  // namespace
