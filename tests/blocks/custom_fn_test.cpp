// Custom function wrappers: the calling contract (inputs copied and widened,
// output addresses of the first call kept, spare arrays, name and period), the
// instance and type tables, and the first boolean output of every instance on
// the bench.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/custom_fn.h"
#include "support/app_bench.h"

namespace {

// What the recording custom function saw in its last call.
struct Seen {
  std::string name;
  std::uint32_t* rpt = nullptr;
  std::vector<double> ai;
  std::vector<std::int32_t> ii;
  const std::int32_t* bi = nullptr;
  float* const* ao = nullptr;
  std::int32_t* const* io = nullptr;
  std::int32_t* const* bo = nullptr;
  double period = 0.0;
  int calls = 0;
};
Seen g_seen;

// Records its arguments for a block of 10 real and 1 integer inputs (the
// ratio-limiter feedback instance), counts its calls in the state word and
// writes every output like a custom function of this application would.
void recorder(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
              const std::int32_t* bi, float* const* ao, std::int32_t* const* io, std::int32_t* const* bo,
              double period) {
  g_seen.name = name;
  g_seen.rpt = rpt;
  g_seen.ai.assign(ai, ai + 10);
  g_seen.ii.assign(ii, ii + 1);
  g_seen.bi = bi;
  g_seen.ao = ao;
  g_seen.io = io;
  g_seen.bo = bo;
  g_seen.period = period;
  ++g_seen.calls;
  *rpt += 1;
  *ao[0] = static_cast<float>(ai[0] + ai[9]);
  *ao[1] = static_cast<float>(*rpt);
  *io[0] = ii[0] * 2;
  *bo[0] = 1;
}

TEST(CustomFn, WrapperKeepsTheFirstOutputAddresses) {
  CustomFnWrapper<2, 1, 0, 1, 1, 1> w;
  static float a1, a2;
  static std::int32_t i1, i2, b1, b2;
  w._szBlockName = "X";
  w.period = 0.08;
  w.fn = [](const char*, std::uint32_t* rpt, const double* ai, const std::int32_t* ii, const std::int32_t* bi,
            float* const* ao, std::int32_t* const* io, std::int32_t* const* bo, double period) {
    *ao[0] = static_cast<float>(ai[0] * ai[1] + period);
    *io[0] = ii[0] + static_cast<std::int32_t>(++*rpt);
    *bo[0] = bi[0] + 1;  // the spare boolean input reads 0
  };
  const double ai[2] = {2.0, 3.0};
  const std::int32_t ii[1] = {10};
  float* ao1[1] = {&a1};
  std::int32_t* io1[1] = {&i1};
  std::int32_t* bo1[1] = {&b1};
  w(ai, ii, std::span<const std::int32_t, 0>{}, ao1, io1, bo1);
  EXPECT_FLOAT_EQ(a1, 6.08f);
  EXPECT_EQ(i1, 11);
  EXPECT_EQ(b1, 1);
  EXPECT_EQ(w._init, 1);
  // Addresses passed on a later call are ignored.
  float* ao2[1] = {&a2};
  std::int32_t* io2[1] = {&i2};
  std::int32_t* bo2[1] = {&b2};
  w(ai, ii, std::span<const std::int32_t, 0>{}, ao2, io2, bo2);
  EXPECT_EQ(i1, 12);
  EXPECT_EQ(i2, 0);
  EXPECT_EQ(a2, 0.0f);
  EXPECT_EQ(w._rpt, 2u);
}

TEST(CustomFn, TablesOfTypesAndInstances) {
  ASSERT_EQ(custom_fn_types().size(), 8u);
  ASSERT_EQ(custom_fn_instances().size(), 8u);
  // The generic hooks C1 ... C8 in this order.
  const char* order[] = {"vqr3000_demux", "map_check",      "rev_map", "k_calc",
                         "ratio_lim_fdbk", "kb7_demux", "c_ub1",   "opti_ratio"};
  for (std::size_t k = 0; k < 8; ++k) {
    const CustomFnType& t = custom_fn_types()[k];
    EXPECT_STREQ(t.type, order[k]);
    // The hook's name is the entry without separators and trailing underscore.
    std::string hook = "_";
    for (const char* c = t.entry + 1; *c != '\0'; ++c)
      if (*c != '_') hook += *c;
    EXPECT_EQ(hook, t.hook) << t.type;
  }
  EXPECT_STREQ(custom_fn_types()[7].hook, "_efeb5802cc794b8499ca4df50a574719");
  for (const CustomFnInstance& i : custom_fn_instances()) EXPECT_NE(custom_fn_type(i.type), nullptr) << i.path;

  const CustomFnInstance* kb7 = custom_fn_instance("IFACE_KB7.KB7_UB.KB7_DATA");
  ASSERT_NE(kb7, nullptr);
  EXPECT_STREQ(kb7->wrapper, "_ub57");
  EXPECT_STREQ(kb7->name, "KB7_DATA");  // nested instances pass the inner name alone
  EXPECT_EQ(kb7->group, RateGroup::R20);
  EXPECT_EQ(kb7->n_io, 16);
  const CustomFnInstance* map = custom_fn_instance("CNFG_CHECK_MAP.MODE_D_CALCS");
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->name, "CNFG_CHECK_MAP.MODE_D_CALCS");
  EXPECT_EQ(map->n_ai, 6);
  EXPECT_EQ(map->n_ao, 30);
  EXPECT_EQ(custom_fn_instance("MAP.NONE"), nullptr);

  // Every hook of this application is empty.
  float a = 1.5f;
  std::int32_t i = 3, b = 1;
  for (const CustomFnType& t : custom_fn_types()) t.hook_fn(&a, &i, &b);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(i, 3);
}

// The eight instances of the application, each with its stand-in.
void declare_CUSTOM(AppDecl& app) {
  auto at = [&](const char* sheet, const char* inst) -> SheetDecl& { return app.sheet(sheet).instance(inst); };
  auto run = [](SheetDecl& ub, auto& blk, int fn) { ub.run(blk, fn, 1); };
  SheetDecl& u148 = at("OPTI_RATIO", "RUN_OPTI_RATIO");
  run(u148, declare_custom_fn<16, 6, 3, 9, 4, 3>(u148), 1);
  SheetDecl& u149 = at("RATIO_LIM", "FDBK_CALC");
  auto& fdbk = declare_custom_fn<10, 1, 0, 2, 1, 1>(u149);
  fdbk.wrapper.fn = recorder;
  for (std::size_t k = 0; k < 10; ++k) u149.named(fdbk.A_IN[k]);
  u149.named(fdbk.I_IN[0]);
  run(u149, fdbk, 2);
  SheetDecl& u54 = at("EXTRACT_SIM", "REV_MAP_SIM");
  run(u54, declare_custom_fn<8, 1, 0, 4, 1, 1>(u54), 3);
  SheetDecl& kb7 = app.sheet("IFACE_KB7").instance("KB7_UB").instance("KB7_DATA");
  run(kb7, declare_custom_fn<0, 3, 1, 1, 16, 1>(kb7), 1);
  SheetDecl& vqr = app.sheet("IFACE_VQR").instance("VQR300").instance("VQR300_TPDO3_DATA");
  run(vqr, declare_custom_fn<0, 3, 1, 1, 21, 1>(vqr), 1);
  SheetDecl& u145 = at("KORV_VIB", "WIZ_VIB_ENA");
  run(u145, declare_custom_fn<1, 1, 2, 1, 2, 9>(u145), 1);
  SheetDecl& u146 = at("MAP", "K_VALUES");
  run(u146, declare_custom_fn<7, 1, 0, 6, 1, 1>(u146), 2);
  SheetDecl& u52 = at("CNFG_CHECK_MAP", "MODE_D_CALCS");
  run(u52, declare_custom_fn<6, 0, 0, 30, 1, 1>(u52), 3);
}

TEST(CustomFn, EveryInstanceSetsItsFirstBooleanOutput) {
  AppBench bench({declare_CUSTOM});
  ASSERT_TRUE(bench.report().ok());
  bench.start();
  for (const CustomFnInstance& i : custom_fn_instances())
    EXPECT_EQ(bench.get(std::string(i.path) + "._C_FUNC.B_OUT_1"), 0) << i.path;
  for (RateGroup g : {RateGroup::R10, RateGroup::R20, RateGroup::R80, RateGroup::R160}) bench.run_pass(g);
  for (const CustomFnInstance& i : custom_fn_instances())
    EXPECT_EQ(bench.get(std::string(i.path) + "._C_FUNC.B_OUT_1"), 1) << i.path;
}

TEST(CustomFn, InstanceCallsItsFunctionWithNamePeriodAndArrays) {
  AppBench bench({declare_CUSTOM});
  bench.start();
  g_seen = {};
  for (int k = 1; k <= 10; ++k) bench.set("RATIO_LIM.FDBK_CALC._C_FUNC.A_IN_" + std::to_string(k), 0.1 * k);
  bench.set("RATIO_LIM.FDBK_CALC._C_FUNC.I_IN_1", 21);
  bench.run_pass(RateGroup::R10);
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(g_seen.calls, 2);
  EXPECT_EQ(g_seen.name, "RATIO_LIM.FDBK_CALC");
  EXPECT_DOUBLE_EQ(g_seen.period, static_cast<double>(0.01f));
  EXPECT_DOUBLE_EQ(g_seen.ai[0], static_cast<double>(0.1f));  // widened, not rounded again
  EXPECT_EQ(g_seen.ii[0], 21);
  EXPECT_NE(g_seen.bi, nullptr);  // a spare boolean array although the block has none
  EXPECT_EQ(g_seen.ao[0], bench.address("RATIO_LIM.FDBK_CALC._C_FUNC.A_OUT_1"));
  EXPECT_EQ(g_seen.io[0], bench.address("RATIO_LIM.FDBK_CALC._C_FUNC.I_OUT_1"));
  EXPECT_FLOAT_EQ(bench.get("RATIO_LIM.FDBK_CALC._C_FUNC.A_OUT_1"), 1.1f);
  EXPECT_EQ(bench.get("RATIO_LIM.FDBK_CALC._C_FUNC.A_OUT_2"), 2);  // the state word counts the calls
  EXPECT_EQ(bench.get("RATIO_LIM.FDBK_CALC._C_FUNC.I_OUT_1"), 42);
  // A new start of the module clears the state word and the first-call flag.
  bench.start();
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("RATIO_LIM.FDBK_CALC._C_FUNC.A_OUT_2"), 1);
}

TEST(CustomFn, GenericBlocksCallTheEmptyHooks) {
  AppBench bench({[](AppDecl& app) { declare_GENERIC(app, 3, 10); }});
  ASSERT_TRUE(bench.report().ok());
  bench.start();
  bench.run_pass(RateGroup::R160);
  for (int k = 1; k <= 8; ++k) {
    const std::string c = "_GENERIC.C" + std::to_string(k);
    EXPECT_EQ(bench.get(c + ".A_OUT_1"), 0) << c;
    EXPECT_EQ(bench.get(c + ".I_OUT_1"), 0) << c;
    EXPECT_EQ(bench.get(c + ".B_OUT_1"), 0) << c;
  }
  ASSERT_EQ(loaded_app()->tasks[static_cast<int>(RateGroup::R160)].size(), 1u);
  EXPECT_EQ(loaded_app()->tasks[static_cast<int>(RateGroup::R160)][0].steps.size(), 8u);
}

TEST(CustomFn, CountsMustMatchTheInstance) {
  AppDecl app;
  EXPECT_THROW((declare_custom_fn<10, 1, 1, 2, 1, 1>(app.sheet("RATIO_LIM").instance("FDBK_CALC"))),
               std::logic_error);
  EXPECT_THROW((declare_custom_fn<10, 1, 0, 2, 1, 1>(app.sheet("RATIO_LIM").instance("OTHER"))), std::logic_error);
}

}  // namespace

namespace {

int g_installed_calls = 0;
void installed_body(const char*, std::uint32_t*, const double*, const std::int32_t*, const std::int32_t*,
                    float* const* ao, std::int32_t* const*, std::int32_t* const*, double) {
  ++g_installed_calls;
  *ao[0] = 7.5f;
}

TEST(CustomFn, InstalledBodyReplacesTheStandIn) {
  EXPECT_FALSE(custom_fn_install("no_such_type", installed_body));
  ASSERT_TRUE(custom_fn_install("rev_map", installed_body));
  EXPECT_EQ(custom_fn_type("rev_map")->fn, installed_body);
  EXPECT_EQ(custom_fn_type("rev_map")->hook_fn, custom_fn_empty_hook);  // no hook given: kept
  AppBench bench({declare_CUSTOM});
  bench.start();
  g_installed_calls = 0;
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(g_installed_calls, 1);
  EXPECT_FLOAT_EQ(bench.get("EXTRACT_SIM.REV_MAP_SIM._C_FUNC.A_OUT_1"), 7.5f);
  EXPECT_EQ(bench.get("EXTRACT_SIM.REV_MAP_SIM._C_FUNC.B_OUT_1"), 0);  // the stand-in's mark is gone
  custom_fn_install("rev_map", custom_fn_stand_in);
}

}  // namespace
