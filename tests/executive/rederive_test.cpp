// Re-derivation after a service write (special_case_tune, tune_lag) and the
// order of the block initialisation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/app_bench.h"
#include "executive/rederive.h"
#include "toy_app.h"

namespace {

// Lag whose coefficient K follows its tunable time constant (group period T).
template <int T_MS> struct TLag {
  static constexpr const char* type_name = "LAG";
  PinR LAG, LAG_TAU, K, IN;
  void pins(PinList& p) {
    p.out(LAG, "LAG");
    p.in(LAG_TAU, "LAG_TAU", PIN_REDERIVE);
    p.hidden(K, "K");
    p.in(IN, "IN");
  }
  void init() { rederive(); }
  void rederive() { tune_lag(K.get(), *LAG_TAU, static_cast<float>(T_MS) / 1000.0f); }
};

// Lag of the kind that derives its coefficient every pass: no re-derivation.
struct Lag2 {
  static constexpr const char* type_name = "LAG_2";
  PinR LAG_2, LAG_TAU;
  void pins(PinList& p) {
    p.out(LAG_2, "LAG_2");
    p.in(LAG_TAU, "LAG_TAU");
  }
};

const char* timer_name(int k) {
  static const char* const names[] = {"TIMER_1", "TIMER_2", "TIMER_3", "TIMER_4", "TIMER_5"};
  return names[k - 1];
}

// Momentary command with N inputs and a hold time in seconds.
template <int N, int HOLD> struct Hmi {
  static constexpr const char* type_name = "HMI_VAL";
  PinB HMI_VAL;
  std::array<PinB, N> IN, OUT;
  std::array<PinR, N> TIMER;
  void pins(PinList& p) {
    p.out(HMI_VAL, "HMI_VAL");
    for (int k = 0; k < N; ++k) {
      p.in(IN[k], toy::numbered("IN_", k + 1), PIN_REDERIVE);
      p.hidden(TIMER[k], timer_name(k + 1), HOLD);
    }
  }
  void rederive(const void* written) {
    for (int k = 0; k < N; ++k)
      if (IN[k].get() == written) *TIMER[k] = *IN[k] != 0 ? 0.0f : static_cast<float>(HOLD);
  }
};

void declare_TUNED(AppDecl& app) {
  SheetDecl& s = app.sheet("EXT_CTRL");
  auto& ext = s.block<TLag<10>>("EXT_LAG", RateGroup::R10);
  s.tune(ext.LAG_TAU, {.init = 1, .min = 0, .max = 100});
  SheetDecl& a = app.sheet("AUX_CTRL");
  auto& aux = a.block<TLag<20>>("AUX_LAG", RateGroup::R20);
  a.tune(aux.LAG_TAU, {.init = 1, .min = 0, .max = 1000});
  SheetDecl& c = app.sheet("ACCEL_CTRL");
  auto& l2 = c.block<Lag2>("SS_DERIV_FILT", RateGroup::R10);
  c.tune(l2.LAG_TAU, {.init = 0.3, .min = 0, .max = 10});
  SheetDecl& u = app.sheet("_ub49");
  auto& cmds = u.block<Hmi<5, 60>>("COMMANDS", RateGroup::R10);
  for (auto& in : cmds.IN) u.named(in);
  SheetDecl& al = app.sheet("ALARMS");
  auto& led = al.block<Hmi<1, 5>>("LED_TEST", RateGroup::R160);
  al.named(led.IN[0]);
}

TEST(TuneLag, CoefficientsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float tau, T;
    std::uint32_t bits;
  } cases[] = {
      // tau = 0: the floor 3.14/7.14 for every period, rounded in single precision.
      {0.0f, 0.01f, 0x3EE12A50u}, {0.0f, 0.02f, 0x3EE12A50u}, {0.0f, 0.04f, 0x3EE12A50u},
      {0.0f, 0.08f, 0x3EE12A50u}, {0.0f, 0.16f, 0x3EE12A50u},
      // below 2T/3.14, or negative: the floor as well
      {0.005f, 0.01f, 0x3EE12A50u}, {-1.0f, 0.04f, 0x3EE12A50u},
      {1.0f, 0.01f, 0x3BA3065Eu},    // 0.01 / 2.01
      {2.0f, 0.01f, 0x3B236E71u},    // 0.01 / 4.01
      {0.5f, 0.02f, 0x3CA0A0A1u},    // 20 ms
      {10.0f, 0.04f, 0x3B02CF74u},   // 40 ms
      {1000.0f, 0.08f, 0x3827C3F4u}, // 80 ms
      {2.0f, 0.16f, 0x3D1D89D9u},    // 160 ms
      {inf, 0.08f, 0x00000000u},     // the lag holds its output
  };
  for (const Case& c : cases) {
    float k = -1.0f;
    tune_lag(&k, c.tau, c.T);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(k), c.bits) << "tau " << c.tau << " T " << c.T;
  }
  float k = 0.0f;
  tune_lag(&k, std::numeric_limits<float>::quiet_NaN(), 0.02f);
  EXPECT_TRUE(std::isnan(k));
}

struct Tuned : ::testing::Test {
  AppBench bench{{declare_TUNED}, LinkOptions{.allow_stubs = false}};
  void SetUp() override { bench.start(); }
  // A pin by name, or a hidden cell as "SHEET.BLOCK.CELL".
  float& value(const std::string& name) {
    CellRef c{};
    if (find_cell(name, c)) return *static_cast<float*>(c.address);
    const std::size_t dot = name.find('.'), last = name.rfind('.');
    for (const auto& cat : loaded_app()->decl->categories())
      for (const auto& b : cat->blocks())
        if (cat->path() == name.substr(0, dot) && b->name == name.substr(dot + 1, last - dot - 1))
          for (const PinDecl& p : b->pins)
            if (name.substr(last + 1) == p.name) return *static_cast<float*>(p.handle->address());
    throw std::out_of_range(name);
  }
  std::int32_t& word(const char* name) { return *static_cast<std::int32_t*>(bench.address(name)); }
  // Service write: store the value, then re-derive, as the service protocol does.
  void write(const char* name, double v) {
    CellRef c{};
    ASSERT_TRUE(find_cell(name, c)) << name;
    bench.set(name, v);
    special_case_tune(&value(name), 0);
  }
  std::vector<float> hidden() {
    return {value("EXT_CTRL.EXT_LAG.K"), value("AUX_CTRL.AUX_LAG.K"), value("_ub49.COMMANDS.TIMER_1"),
            value("_ub49.COMMANDS.TIMER_3"), value("ALARMS.LED_TEST.TIMER_1")};
  }
};

TEST_F(Tuned, WritesReDeriveTheirOwnHiddenValue) {
  struct Case {
    const char* pin;
    double written;
    const char* derived;
    std::uint32_t bits;
  } cases[] = {
      {"AUX_CTRL.AUX_LAG.LAG_TAU", 0.0, "AUX_CTRL.AUX_LAG.K", 0x3EE12A50u},  // floor
      {"EXT_CTRL.EXT_LAG.LAG_TAU", 2.0, "EXT_CTRL.EXT_LAG.K", 0x3B236E71u},  // 0.01 / 4.01
      {"_ub49.COMMANDS.IN_1", 1, "_ub49.COMMANDS.TIMER_1", 0x00000000u},     // passes for 60 s
      {"_ub49.COMMANDS.IN_1", 1, "_ub49.COMMANDS.TIMER_1", 0x00000000u},     // restarts at 0
      {"_ub49.COMMANDS.IN_4", 0, "_ub49.COMMANDS.TIMER_4", std::bit_cast<std::uint32_t>(60.0f)},
      {"ALARMS.LED_TEST.IN_1", 0, "ALARMS.LED_TEST.TIMER_1", std::bit_cast<std::uint32_t>(5.0f)},
  };
  value("_ub49.COMMANDS.TIMER_4") = 12.0f;
  value("ALARMS.LED_TEST.TIMER_1") = 0.5f;
  for (const Case& c : cases) {
    value("_ub49.COMMANDS.TIMER_1") = 30.0f;  // a command half way through its hold time
    write(c.pin, c.written);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value(c.derived)), c.bits) << c.pin;
  }
}

TEST_F(Tuned, OtherAddressesChangeNothing) {
  value("_ub49.COMMANDS.TIMER_1") = 30.0f;
  const std::vector<float> before = hidden();
  write("ACCEL_CTRL.SS_DERIV_FILT.LAG_TAU", 0.0);  // a lag of the other kind
  special_case_tune(&value("EXT_CTRL.EXT_LAG.K"));  // a hidden value
  special_case_tune(nullptr);
  EXPECT_EQ(hidden(), before);
}

TEST_F(Tuned, RowsFollowTheReDerivedVariablesGroupByGroup) {
  const LoadedApp* app = loaded_app();
  int s_entries = 0;
  for (int k = 0; k < NUM_dbug_var; ++k) s_entries += _dbug_var[k].mode == 'S';
  ASSERT_EQ(app->rederive_rows.size(), static_cast<std::size_t>(s_entries));
  EXPECT_EQ(s_entries, 8);  // two lags, five and one command inputs
  for (std::size_t k = 1; k < app->rederive_rows.size(); ++k)
    EXPECT_LE(app->rederive_rows[k - 1].group, app->rederive_rows[k].group);
  EXPECT_EQ(app->rederive_rows.back().address, bench.address("ALARMS.LED_TEST.IN_1"));
  // Block initialisation derived the coefficients from the initial values.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(value("EXT_CTRL.EXT_LAG.K")), 0x3BA3065Eu);
}

// Block initialisation order: integer sampled tunables, real sampled tunables,
// then every other block by group in declaration order.
std::vector<std::string> init_log;

template <class Base> struct Logged : Base {
  void init() {
    init_log.push_back(Base::type_name);
    if constexpr (requires(Base b) { b.init(); }) Base::init();
  }
};

void declare_INIT_ORDER(AppDecl& app) {
  SheetDecl& s = app.sheet("INIT");
  s.block<Logged<toy::AName>>("FIRST", RateGroup::R10);
  auto& r = s.block<Logged<toy::SampTune>>("R_TUNE", RateGroup::R10);
  s.tune(r.TUNE, {.init = 2.5, .saved = true});
  s.block<Logged<toy::BName>>("SLOW", RateGroup::R160);
  auto& i = s.block<Logged<toy::SampITune>>("I_TUNE", RateGroup::R160);
  s.tune(i.TUNE, {.init = 9, .max = 100, .saved = true});
  s.block<Logged<toy::IName>>("MID", RateGroup::R40);
}

TEST(BlockInit, SampledTunablesFirstIntegersThenReals) {
  AppBench bench({declare_INIT_ORDER}, LinkOptions{.allow_stubs = false});
  init_log.clear();
  init_blk_ram();
  init_saved_values();
  bench.set("INIT.I_TUNE.TUNE", 11);  // as loaded from the save file
  init_block_values();
  EXPECT_EQ(init_log, (std::vector<std::string>{"SAMP_ITUNE", "SAMP_TUNE", "A_NAME", "I_NAME", "B_NAME"}));
  EXPECT_EQ(bench.get("INIT.I_TUNE.SAMP_ITUNE"), 11.0);
  EXPECT_EQ(bench.get("INIT.R_TUNE.SAMP_TUNE"), 2.5);
}

}  // namespace
