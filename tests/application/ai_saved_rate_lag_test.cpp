// The rate lag of each analog-input channel takes its coefficient at start
// from its saved time constant (0 s as shipped), which no tool reaches: the
// value is kept in the save file without a variable entry.
#include <gtest/gtest.h>

#include <string>

#include "blocks/lags.h"
#include "tests/application/link_checks.h"

namespace {

TEST(AiSavedRateLag, CoefficientFollowsTheSavedTimeConstantAtStart) {
  test_support::link_whole_application();
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);

  // The 24 channels' time constants are saved, hidden, 0 s.
  std::vector<const SavedValue*> taus;
  for (const SavedValue& v : app->saved)
    if (v.name.ends_with(".SIG_DERIV.LAG_TAU")) taus.push_back(&v);
  ASSERT_EQ(taus.size(), 24u);
  for (const SavedValue* v : taus) {
    EXPECT_EQ(v->type, VarType::Real) << v->name;
    EXPECT_EQ(v->init, 0.0) << v->name;
    EXPECT_FALSE(v->pin->named) << v->name << " has a variable entry";
  }

  // Channel 1 of the board: its lag block and saved value.
  const std::string cat = app->instance_cats.at("CNFG_AI.AI_01");
  const auto it = app->pins.find(cat + ".SIG_DERIV.LAG");
  ASSERT_NE(it, app->pins.end());
  Lag* lag = block_object<Lag>(*it->second.first);
  ASSERT_NE(lag, nullptr);
  float* tau = nullptr;
  for (const SavedValue* v : taus)
    if (v->name == cat + ".SIG_DERIV.LAG_TAU") tau = static_cast<float*>(v->address);
  ASSERT_NE(tau, nullptr);

  // k = T / (2 max(tau, 2T/3.14) + T) with T = 0.02 s.
  const struct {
    float tau, k;
  } cases[] = {{0.0f, 0.43977594f}, {0.5f, 0.019607844f}};
  for (const auto& c : cases) {
    *tau = c.tau;  // as the save file would have restored it
    init_block_values();
    EXPECT_FLOAT_EQ(*lag->K, c.k) << "tau " << c.tau;
    EXPECT_EQ(*tau, c.tau) << "the start keeps the saved value";
  }
  *tau = 0.0f;
  init_block_values();
}

}  // namespace
