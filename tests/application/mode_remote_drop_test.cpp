// The control-mode chart with its conditions when a remote setpoint's enable
// drops while its controller stays enabled: cascade, auxiliary and inlet
// return to their own mode without the remote setpoint, remote exhaust
// returns to speed control.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/ctrl3_bench.h"

namespace {

const char* const kSteps[10] = {"B00", "B01", "B02", "B03", "B04", "B05", "B06", "B07", "B08", "B09"};

void activate(Ctrl3Bench& b, const std::string& step) {
  for (const char* s : kSteps) b.set(std::string("SPDC.") + s + "_STEP.SFC_STEP", step == s);
}

std::string active(const Ctrl3Bench& b) {
  std::string found;
  for (const char* s : kSteps)
    if (b.on(std::string("SPDC.") + s + "_STEP.SFC_STEP")) {
      EXPECT_EQ(found, "") << "two steps active";
      found = s;
    }
  return found;
}

TEST(ModeRemoteDrop, RemoteEnableOffLeavesTheRemoteStep) {
  const struct {
    const char* from;
    const char* controller_on;  // the controller's own mode stays enabled
    const char* remote_enable;
    const char* enters;
  } cases[] = {
      {"B03", "IFACE_OUT_CASC.ENABLED.B_NAME", "IFACE_OUT_CASC.RMT_CAS_EN.B_NAME", "B02"},
      {"B05", "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME", "IFACE_OUT_AUX.RMT_AUX_ENABLED.B_NAME", "B04"},
      {"B07", "IFACE_OUT_INL.INL_EN_CTL.B_NAME", "IFACE_OUT_INL.RMT_INL_ENABLED.B_NAME", "B06"},
      {"B09", "IFACE_OUT_EXH.EXH_EN_CTL.B_NAME", "IFACE_OUT_EXH.RMT_EXH_ENABLED.B_NAME", "B00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    Ctrl3Bench b{sheets_named({"RCTRL", "SPDC"})};
    b.write("RCTRL.CTRL_INHIB.IN_2", 0);  // modes may change before the start completes
    b.set(c.controller_on, 1);
    b.set(c.remote_enable, 1);
    b.run_ms(320);
    // With the remote setpoint enabled the step holds.
    activate(b, c.from);
    b.run_passes(RateGroup::R160);
    ASSERT_EQ(active(b), c.from);
    // The remote enable drops: the step's fifth transition fires this pass.
    b.set(c.remote_enable, 0);
    b.run_passes(RateGroup::R160);
    EXPECT_TRUE(b.on(std::string("RCTRL.") + c.from + "_C5.B_ACTION"));
    EXPECT_TRUE(b.on(std::string("SPDC.") + c.from + "_STEP.TRAN_5"));
    EXPECT_EQ(active(b), c.enters);
  }
}

}  // namespace
