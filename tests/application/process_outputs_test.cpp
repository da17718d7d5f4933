// Outputs of the process and auxiliary controllers, the map display's
// operating point and the extraction demand's PID tags that the service tool
// reads by name: each is served under its own name with its type, read-only.
// And the ratio tuner's restart, which reaches the extraction PID's record and
// no other.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "blocks/pid_opti_block.h"
#include "executive/link.h"
#include "tests/application/link_checks.h"
#include "tests/application/tuning_bench.h"

namespace {

TEST(ProcessOutputs, ServedByNameWithTypeAndNoWriteAccess) {
  const LinkReport& r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  std::map<std::string, const VarInfo*> served;
  for (const VarInfo& v : app->vars) served[v.full_name] = &v;

  constexpr VarType R = VarType::Real, I = VarType::Int, B = VarType::Bool;
  const struct {
    const char* pin;
    VarType type;
  } rows[] = {
      // The feedback lag's rate of change.
      {"EXT_CTRL.EXT_LAG.DERIV", R},
      {"INL_CTRL.INL_LAG.DERIV", R},
      {"EXH_CTRL.EXH_LAG.DERIV", R},
      {"AUX_CTRL.AUX_LAG.DERIV", R},
      // The tuner speed as a whole number, before its copy FAST_SLOW.
      {"EXT_CTRL.I_TO_AN.OUT_1", R},
      {"INL_CTRL.I_TO_AN.OUT_1", R},
      {"EXH_CTRL.I_TO_AN.OUT_1", R},
      {"AUX_CTRL.I_TO_AN.OUT_1", R},
      // Process-type codes and the code given to the PID.
      {"EXT_CTRL.FULL_DECUP.I_SW", I},
      {"EXT_CTRL.ON_RATIO.I_SW", I},
      {"EXT_CTRL.PROCTYP_SW.I_SW", I},
      {"INL_CTRL.SINGLE_VLV.I_SW", I},
      {"INL_CTRL.ON_RATIO.I_SW", I},
      {"INL_CTRL.PROCTYP_SW.I_SW", I},
      {"EXH_CTRL.SINGLE_VLV.I_SW", I},
      {"EXH_CTRL.ON_RATIO.I_SW", I},
      {"EXH_CTRL.PROCTYP_SW.I_SW", I},
      {"AUX_CTRL.SINGLE_VLV.I_SW", I},
      {"AUX_CTRL.ON_RATIO.I_SW", I},
      {"AUX_CTRL.PROCTYP_SW.I_SW", I},
      // The operating point of the map display.
      {"IFACE_OUT_RATIO.S_DSPLY.A_NAME", R},
      {"IFACE_OUT_RATIO.HP_DSPLY.A_NAME", R},
      // The extraction demand's PID tags, constant 0.
      {"IFACE_OUT_EXT_DMD.EXT_PID.A_NAME", R},
      {"IFACE_OUT_EXT_DMD.EXT_PID_LSS.A_NAME", R},
      // Auxiliary controller active in controller mode with a healthy input.
      {"IFACE_OUT_AUX.AUX_EN_N_FLD.B_NAME", B},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = served.find(row.pin);
    ASSERT_NE(it, served.end()) << "not served";
    const VarInfo& v = *it->second;
    EXPECT_EQ(v.type, row.type);
    ASSERT_NE(v.pin, nullptr);
    EXPECT_FALSE(v.pin->tunable || v.pin->written_outside) << "writable";
    EXPECT_EQ(v.pin->extra ? v.pin->extra->service.write_level : 0, 0);
  }
  // The old name of the tuner speed's whole number is gone.
  for (const char* old : {"EXT_CTRL.I_TO_AN.I_TO_AN", "INL_CTRL.I_TO_AN.I_TO_AN", "EXH_CTRL.I_TO_AN.I_TO_AN",
                          "AUX_CTRL.I_TO_AN.I_TO_AN"})
    EXPECT_EQ(served.count(old), 0u) << old;
}

const pid_opti_vars& record_of(const std::string& pid) {
  const auto& pins = loaded_app()->pins;
  const auto it = pins.find(pid + ".PID_OPTI");
  if (it == pins.end()) throw std::runtime_error("no " + pid);
  return block_object<PidOptiBlock>(*it->second.first)->vars;
}

TEST(ProcessOutputs, RatioTunerRestartReachesOnlyTheExtractionPid) {
  TuningBench b;
  b.pass(RateGroup::R10, 3);
  ASSERT_EQ(b.get("OPTI_RATIO.RUN_OPTI_RATIO.STATUS"), 1);  // the ratio tuner runs, ready
  const pid_opti_vars& ext = record_of("EXT_CTRL.EXT_PID");
  const pid_opti_vars& inl = record_of("INL_CTRL.INL_PID");
  const pid_opti_vars& exh = record_of("EXH_CTRL.EXH_PID");
  EXPECT_EQ(ext.RESTART, 0.0f);

  // The ratio tuner's restart of the extraction loop, as its unit delay
  // hands it on: the extraction PID's record takes it in the next pass.
  b.set("OPTI_RATIO.VAR1_P_Z.ZMINUS1", 1);
  b.pass(RateGroup::R10);
  EXPECT_EQ(ext.RESTART, 1.0f);
  EXPECT_EQ(inl.RESTART, 0.0f);
  EXPECT_EQ(exh.RESTART, 0.0f);
  // The block asks for no restart in a run: its 0 returns through the delay.
  EXPECT_EQ(b.get("OPTI_RATIO.RUN_OPTI_RATIO.OPID_TYPE_VAR1_P"), 0);
  EXPECT_EQ(b.get("OPTI_RATIO.VAR1_P_Z.ZMINUS1"), 0);
  b.pass(RateGroup::R10);
  EXPECT_EQ(ext.RESTART, 0.0f);
}

}  // namespace
