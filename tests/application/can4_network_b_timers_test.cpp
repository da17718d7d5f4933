// Network B's 160 ms pieces on the network bench (scripted stack): whether the
// network is in use, the delay after which a network that is not operational
// lets the node-start pulse run, and the reset pulse when it becomes
// operational.
#include <gtest/gtest.h>

#include "can1_bench.h"
#include "host/platform_services.h"

namespace {

constexpr const char* N2 = "CNFG_CAN2.CAN2_NTW1";

class Can4NetworkB : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    stack_.install();
    for (CanPortView& v : stack_.view) v.BaudRate = 500;
  }
  void TearDown() override { host::reset_all(); }
  void r160(int n = 1) { b_.run_passes(RateGroup::R160, n); }

  ScriptedStack stack_;
  Can1Bench b_;
};

TEST_F(Can4NetworkB, InUseWhileSomeNodeOrTheVibrationWizardIsOn) {
  const struct {
    int use_ko, wizard, in_use;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    b_.set("CNFG_CAN2.USE_KO.IN", c.use_ko);
    b_.set("KORV_VIB.WIZ_VIB.B_NAME", c.wizard);
    r160(2);
    EXPECT_EQ(b_.get("CNFG_CAN2.ENA_KO.OR"), c.in_use) << c.use_ko << " " << c.wizard;
  }
}

TEST_F(Can4NetworkB, NotOperationalForTwoSecondsThenResetWhenOperational) {
  // A closed network is not operational (status -1): the delay ends after
  // 2 s of 160 ms passes, not before.
  r160(10);  // 1.6 s
  ASSERT_EQ(b_.get("CNFG_CAN2.NOT_OPER.OR"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.NO_OPERDLY.DELAY"), 0);
  r160(6);
  EXPECT_EQ(b_.get("CNFG_CAN2.NO_OPERDLY.DELAY"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.GO_OPER_RST.ONE_SHOT"), 0);

  // Operational: the delay drops and a 1 s reset pulse reaches the network's
  // reset.
  stack_.view[1].NmtState = 5;
  b_.open(N2);
  bool pulsed = false, reset = false;
  int pulse_passes = 0;
  for (int k = 0; k < 15; ++k) {
    r160();
    const bool p = b_.get("CNFG_CAN2.GO_OPER_RST.ONE_SHOT") == 1;
    pulse_passes += p;
    pulsed = pulsed || p;
    reset = reset || b_.get("CNFG_CAN2.CAN2_RST.OR") == 1;
  }
  EXPECT_EQ(b_.get("CNFG_CAN2.STAT_5.EQ"), 1);
  EXPECT_TRUE(pulsed);
  EXPECT_TRUE(reset);
  EXPECT_EQ(pulse_passes, 7);  // 1.0 s in 0.16 s steps: 7 passes
  EXPECT_EQ(b_.get("CNFG_CAN2.NO_OPERDLY.DELAY"), 0);
}

}  // namespace
