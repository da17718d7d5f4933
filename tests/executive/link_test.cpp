// Link step: errors with the names involved, stubs, and the bench on a linked
// set of sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>

#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "executive/runtime_pins.h"
#include "toy_app.h"

namespace {

LinkReport link(std::initializer_list<SheetFn> sheets, bool stubs = false) {
  auto decl = std::make_unique<AppDecl>();
  for (SheetFn f : sheets) f(*decl);
  return link_application(std::move(decl), {.allow_stubs = stubs});
}

// A message without the " (file:line)" places it quotes.
std::string unplaced(const std::string& text) {
  static const std::regex place(R"( \([^()]*\.(cpp|h):[0-9]+\))");
  return std::regex_replace(text, place, "");
}

bool has_error(const LinkReport& r, const std::string& text) {
  return std::any_of(r.errors.begin(), r.errors.end(),
                     [&](const std::string& e) { return unplaced(e).find(text) != std::string::npos; });
}

// Whether `address` is an element of array[0 .. n).
template <class T> bool in_array(const void* address, const T* array, std::int32_t n) {
  const auto* p = static_cast<const T*>(address);
  return std::less_equal<>()(array, p) && std::less<>()(p, array + n);
}

std::string all(const LinkReport& r) {
  std::string s;
  for (const auto& e : r.errors) s += e + "\n";
  return s;
}

TEST(Link, EveryUnresolvedNameListedAtOnce) {
  // ACCEL and SELF_PWR without MPU: three inputs read MPU pins.
  const LinkReport r = link({toy::declare_ACCEL, toy::declare_SELF_PWR});
  ASSERT_EQ(r.errors.size(), 3u) << all(r);
  EXPECT_TRUE(has_error(r, "unresolved: ACCEL.RST_HOLD.IN_2 reads MPU.SPD_OK.B_NAME")) << all(r);
  EXPECT_TRUE(has_error(r, "unresolved: ACCEL.ACCEL_HOLD.IN reads MPU.TURB_SPD.A_NAME")) << all(r);
  EXPECT_TRUE(has_error(r, "unresolved: SELF_PWR.SELFPWRACT_OK:IN_3!.IN reads MPU.SPD_OK.B_NAME")) << all(r);
}

void declare_wrong_type(AppDecl& app) {
  SheetDecl& s = app.sheet("BAD");
  auto& b = s.block<toy::BName>("READS_REAL", RateGroup::R40);
  s.wire(b.IN, "MPU.TURB_SPD.A_NAME");
}

TEST(Link, TypeMismatchNamesBothEnds) {
  const LinkReport r = link({toy::declare_MPU, declare_wrong_type});
  ASSERT_EQ(r.errors.size(), 1u) << all(r);
  EXPECT_EQ(unplaced(r.errors[0]), "type mismatch: BAD.READS_REAL.IN (B) reads MPU.TURB_SPD.A_NAME (A)");
}

void declare_second_block(AppDecl& app) {
  // A second declaration of MPU.SPD_OK in another function of the same sheet.
  SheetDecl& s = app.sheet("MPU");
  s.block<toy::And>("SPD_OK", RateGroup::R20);
}

void declare_outside_writers(AppDecl& app) {
  app.writer("MPU.TURB_SPD.A_NAME", "status exchange");  // a block output
  app.writer("MPU.SPD_OK.IN", "dispatcher R20");
  app.writer("MPU.SPD_OK.IN", "dispatcher R10");
}

TEST(Link, SecondWriterRejectedWithBothWriters) {
  const LinkReport r = link({toy::declare_MPU, declare_second_block, declare_outside_writers});
  EXPECT_EQ(r.errors.size(), 3u) << all(r);
  EXPECT_TRUE(has_error(r, "second writer: block MPU.SPD_OK declared twice (B_NAME and AND)")) << all(r);
  EXPECT_TRUE(has_error(r, "second writer of MPU.TURB_SPD.A_NAME: block MPU.TURB_SPD (A_NAME) and status exchange"))
      << all(r);
  EXPECT_TRUE(has_error(r, "second writer of MPU.SPD_OK.IN: dispatcher R20 and dispatcher R10")) << all(r);
}

void declare_pass_clash(AppDecl& app) {
  SheetDecl& s = app.sheet("CLASH");
  auto& b = s.block<toy::AName>("X", RateGroup::R10);
  s.run(b, 1, 1);  // MPU.TURB_SPD holds _R10_TASK_1 position 1
}

TEST(Link, PassPositionUsedTwice) {
  const LinkReport r = link({toy::declare_MPU, declare_pass_clash});
  ASSERT_EQ(r.errors.size(), 1u) << all(r);
  EXPECT_EQ(unplaced(r.errors[0]), "pass order: _R10_TASK_1 key 1 used twice: MPU.TURB_SPD and CLASH.X");
}

TEST(Link, FailedLinkKeepsTheLoadedApplication) {
  AppBench bench({toy::declare_MPU});
  const LoadedApp* before = loaded_app();
  EXPECT_FALSE(link({toy::declare_ACCEL}).ok());
  EXPECT_EQ(loaded_app(), before);
  EXPECT_NO_THROW(bench.get("MPU.TURB_SPD.IN"));
}

TEST(Link, BenchThrowsWithEveryError) {
  try {
    AppBench bench({toy::declare_ACCEL}, LinkOptions{.allow_stubs = false});
    FAIL() << "linked";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("MPU.SPD_OK.B_NAME"), std::string::npos) << text;
    EXPECT_NE(text.find("MPU.TURB_SPD.A_NAME"), std::string::npos) << text;
  }
}

TEST(Link, StubsAreSharedReportedAndDrivable) {
  // The stubs of these sheets' inputs alone.
  AppBench bench({toy::declare_ACCEL, toy::declare_SELF_PWR}, {.allow_stubs = true, .runtime_pins = false});
  const auto& stubs = bench.report().stubs;
  ASSERT_EQ(stubs.size(), 2u);
  EXPECT_EQ(stubs[0].source, "MPU.SPD_OK.B_NAME");
  EXPECT_EQ(stubs[0].type, VarType::Bool);
  ASSERT_EQ(stubs[0].readers.size(), 2u);
  EXPECT_EQ(unplaced(stubs[0].readers[0]), "ACCEL.RST_HOLD.IN_2");
  EXPECT_EQ(unplaced(stubs[0].readers[1]), "SELF_PWR.SELFPWRACT_OK:IN_3!.IN");
  EXPECT_EQ(stubs[1].source, "MPU.TURB_SPD.A_NAME");

  bench.start();
  EXPECT_EQ(bench.get("MPU.TURB_SPD.A_NAME"), 0.0);  // a stub reads 0
  bench.set("MPU.TURB_SPD.A_NAME", 1500.0);
  bench.set("MPU.SPD_OK.B_NAME", 1);
  EXPECT_TRUE(bench.run_task_function(RateGroup::R20, 2));
  EXPECT_FALSE(bench.run_task_function(RateGroup::R20, 3));
  EXPECT_EQ(bench.get("ACCEL.ACCEL_HOLD.A_NAME"), 1500.0);
  bench.run_pass(RateGroup::R160);
  EXPECT_EQ(bench.get("ACCEL.RST_HOLD.AND"), 1.0);
  // Stubs are not variables.
  char type = 0;
  void* address = nullptr;
  const char* rg = nullptr;
  EXPECT_EQ(get_dbug_address("MPU.TURB_SPD.A_NAME", &type, 0, &address, &rg), -2);
}

TEST(Link, WiresFollowNamesAcrossSheetsInstancesAndInterfacePins) {
  AppBench bench({toy::declare_MPU, toy::declare_ACCEL, toy::declare_IFACE_KB7, toy::declare_SELF_PWR},
                 LinkOptions{.allow_stubs = false});
  bench.start();
  // A wired input of the source's group, or of a block of no group, reads its
  // source's element itself; one of another group reads a transfer slot.
  EXPECT_EQ(bench.address("ACCEL.LAG_1.IN"), bench.address("ACCEL.ACCEL_HOLD.A_NAME"));
  EXPECT_EQ(bench.address("SELF_PWR.SELFPWRACT_OK:IN_3!.IN"), bench.address("MPU.SPD_OK.B_NAME"));
  EXPECT_TRUE(in_array(bench.address("ACCEL.ACCEL_HOLD.IN"), dn_r, NUM_dn_r));
  EXPECT_TRUE(in_array(bench.address("IFACE_KB7.KB7_UB.LINK_OK.IN"), dn_b, NUM_dn_b));

  bench.run_pass(RateGroup::R10);  // TURB_SPD then SPD_OK
  EXPECT_EQ(bench.get("MPU.TURB_SPD.A_NAME"), 3000.0);
  EXPECT_EQ(bench.get("MPU.SPD_OK.B_NAME"), 1.0);
  R10_R20_move_vals();
  bench.run_pass(RateGroup::R20);
  EXPECT_EQ(bench.get("ACCEL.ACCEL_HOLD.A_NAME"), 3000.0);
  EXPECT_GT(bench.get("ACCEL.LAG_1.LAG"), 0.0);
  EXPECT_LT(bench.get("ACCEL.LAG_1.LAG"), 3000.0);
}

TEST(Link, BlockInitialisationAfterSavedValues) {
  AppBench bench({toy::declare_MPU, toy::declare_ACCEL, toy::declare_AI_EVENT});
  init_blk_ram();
  init_saved_values();
  EXPECT_EQ(bench.get("MPU.TURB_SPD.IN"), 3000.0);
  EXPECT_EQ(bench.get("AI_EVENT.PV1_SEL.IN"), 0.0);  // not saved: set by the block initialisation
  // As if loaded from a save file: values differing from the initial ones.
  bench.set("MPU.TURB_SPD.IN", 1234.0);
  bench.set("_ub1.ALM_SP1.TUNE", 42.0);
  init_block_values();
  EXPECT_EQ(bench.get("MPU.TURB_SPD.IN"), 1234.0);
  EXPECT_EQ(bench.get("AI_EVENT.PV1_SEL.IN"), 3.0);
  EXPECT_EQ(bench.get("ACCEL.RST_HOLD.IN_1"), 1.0);
  EXPECT_EQ(bench.get("MPU.SPD_OK.IN"), 1.0);
  // Sampled tunables start with the (saved) tunable on their output.
  EXPECT_EQ(bench.get("AI_EVENT.EXH_PRESS.ALM_SP1_OUT"), 42.0);
  EXPECT_EQ(bench.get("_ub2.ALM_SP1.SAMP_TUNE"), 80.0);
  // Hidden cells take their type's initial value; init() derives from tunables.
  const LoadedApp* app = loaded_app();
  float hold = 0, k = 0;
  for (const auto& c : app->decl->categories())
    for (const auto& b : c->blocks()) {
      if (auto* m = block_object<toy::Momentary>(*b)) hold = *m->hold_1;
      if (auto* l = block_object<toy::Lag>(*b)) k = *l->k;
    }
  EXPECT_EQ(hold, 60.0f);
  EXPECT_EQ(k, 0.02f / (2.0f * 0.5f + 0.02f));
}

}  // namespace

namespace {

void declare_chain(AppDecl& app) {
  SheetDecl& s = app.sheet("CHAIN");
  auto& a = s.block<toy::AName>("A", RateGroup::R10);
  auto& b = s.block<toy::AName>("B", RateGroup::R10);
  auto& c = s.block<toy::AName>("C", RateGroup::R10);
  s.wire(a.IN, "MPU.TURB_SPD.A_NAME");
  s.wire(b.IN, "A.IN");  // an input read through another block's wired input
  s.wire(c.IN, "C.IN");  // reads itself
}

TEST(Link, WiredInputsFollowTheirSourceAndLoopsAreRejected) {
  const LinkReport r = link({toy::declare_MPU, declare_chain});
  ASSERT_EQ(r.errors.size(), 1u) << all(r);
  EXPECT_EQ(unplaced(r.errors[0]), "wiring loop: CHAIN.C.IN reads C.IN");
}

void declare_chain_ok(AppDecl& app) {
  SheetDecl& s = app.sheet("CHAIN");
  auto& a = s.block<toy::AName>("A", RateGroup::R10);
  auto& b = s.block<toy::AName>("B", RateGroup::R10);
  s.wire(a.IN, "MPU.TURB_SPD.A_NAME");
  s.wire(b.IN, "A.IN");
}

TEST(Link, InputReadThroughAWiredInputReadsTheFirstSource) {
  AppBench bench({toy::declare_MPU, declare_chain_ok}, LinkOptions{.allow_stubs = false});
  EXPECT_EQ(bench.address("CHAIN.B.IN"), bench.address("MPU.TURB_SPD.A_NAME"));
  const LoadedApp* app = loaded_app();
  ASSERT_EQ(app->connections.size(), 2u);
  EXPECT_EQ(app->connections[1].writer->name, "TURB_SPD");
}

}  // namespace

namespace {

void declare_gappy(AppDecl& app) {
  SheetDecl& s = app.sheet("GAPS");
  auto& a = s.block<toy::AName>("A", RateGroup::R20);
  auto& b = s.block<toy::AName>("B", RateGroup::R20);
  auto& c = s.block<toy::AName>("C", RateGroup::R20);
  s.run(a, 1, 1);
  s.run(b, 1, 4);  // keys are sparse: no gap
  s.run(c, 5, 1);  // task functions 2 to 4 missing
}

TEST(Link, PassOrderGapsAreWarningsOrErrors) {
  const std::vector<std::string> gaps = {"pass order: _R20: task functions 2 to 4 missing"};
  EXPECT_EQ(link({declare_gappy}).warnings, gaps);
  auto decl = std::make_unique<AppDecl>();
  declare_gappy(*decl);
  const LinkReport strict = link_application(std::move(decl), {.complete_pass_order = true});
  EXPECT_EQ(strict.errors, gaps);
}

}  // namespace

namespace {

// Each kind of link error quotes the file and line of the declaration at fault.
int line_unresolved = 0, line_block_1 = 0, line_block_2 = 0, line_runtime = 0, line_misspelt = 0, line_key = 0;

void declare_faulty(AppDecl& app) {
  SheetDecl& s = app.sheet("FAULTY");
  auto& a = s.block<toy::AName>("A", RateGroup::R10);
  line_unresolved = __LINE__ + 1;
  s.wire(a.IN, "NOWHERE.X.A_NAME");
  line_block_1 = __LINE__ + 1;
  auto& b = s.block<toy::AName>("B", RateGroup::R10);
  s.wire(b.IN, 1.0);
  line_block_2 = __LINE__ + 1;
  s.block<toy::AName>("B", RateGroup::R10);
  line_runtime = __LINE__ + 1;
  app.writer("FAULTY.B.A_NAME", "gather");
  auto& c = s.block<toy::AName>("C", RateGroup::R10);
  line_misspelt = __LINE__ + 1;
  s.wire(c.IN, "B.A_NAM");
  s.run(a, 1, 1);
  line_key = __LINE__ + 1;
  s.run(c, 1, 1);
}

TEST(Link, ErrorsQuoteFileAndLine) {
  const std::string file = "tests/executive/link_test.cpp:";
  const LinkReport r = link({declare_faulty}, /*stubs=*/false);
  const auto quoted = [&](const std::string& what, int line) {
    return std::any_of(r.errors.begin(), r.errors.end(), [&](const std::string& e) {
      return e.find(what) != std::string::npos && e.find(file + std::to_string(line)) != std::string::npos;
    });
  };
  EXPECT_TRUE(quoted("unresolved: FAULTY.A.IN reads NOWHERE.X.A_NAME", line_unresolved)) << all(r);
  EXPECT_TRUE(quoted("block FAULTY.B declared twice", line_block_1)) << all(r);
  EXPECT_TRUE(quoted("block FAULTY.B declared twice", line_block_2)) << all(r);
  EXPECT_TRUE(quoted("second writer of FAULTY.B.A_NAME", line_runtime)) << all(r);
  EXPECT_TRUE(quoted("no such pin: FAULTY.C.IN reads B.A_NAM", line_misspelt)) << all(r);
  EXPECT_TRUE(quoted("_R10_TASK_1 key 1 used twice", line_key)) << all(r);
  // With stubs allowed, a misspelt pin of a declared block is still an error.
  EXPECT_TRUE(has_error(link({declare_faulty}, /*stubs=*/true), "no such pin: FAULTY.C.IN reads B.A_NAM"));
}

// Runtime pins resolve like inputs: to the pin, or to a stub the report lists.
TEST(Link, RuntimePinsBindToThePinOrAStub) {
  AppReader<VarType::Real> speed{"MPU.TURB_SPD.A_NAME", "test reader"};
  AppWriter<VarType::Bool> flag{"NOT_BUILT.FLAG.B_NAME", "test writer"};
  AppBench bench({toy::declare_MPU});
  EXPECT_EQ(static_cast<void*>(speed.get()), bench.address("MPU.TURB_SPD.A_NAME"));
  EXPECT_FALSE(speed.stubbed());
  EXPECT_TRUE(flag.stubbed());
  ASSERT_NE(flag.get(), nullptr);
  *flag.get() = 1;
  EXPECT_EQ(bench.get("NOT_BUILT.FLAG.B_NAME"), 1);
  const auto& stubs = bench.report().stubs;
  const auto stub = std::find_if(stubs.begin(), stubs.end(),
                                 [](const StubCell& c) { return c.source == "NOT_BUILT.FLAG.B_NAME"; });
  ASSERT_NE(stub, stubs.end());
  ASSERT_EQ(stub->readers.size(), 1u);
  EXPECT_NE(stub->readers[0].find("test writer (tests/executive/link_test.cpp:"), std::string::npos);
  // A link that refuses stubs for inputs still gives runtime pins theirs,
  // unless it refuses those too (the strict start of the whole application).
  EXPECT_TRUE(link({toy::declare_MPU}, false).ok());
  auto decl = std::make_unique<AppDecl>();
  toy::declare_MPU(*decl);
  EXPECT_TRUE(has_error(link_application(std::move(decl), {.allow_runtime_stubs = false}),
                        "unresolved: test writer"));
  // A second writer of the same stub is refused.
  AppWriter<VarType::Bool> again{"NOT_BUILT.FLAG.B_NAME", "second test writer"};
  EXPECT_TRUE(has_error(link({toy::declare_MPU}, true), "second writer of NOT_BUILT.FLAG.B_NAME: test writer"));
}

// A block whose state cell the runtime keeps: hidden, so neither listed nor
// served, but reached by the runtime by its name.
struct KeptState {
  static constexpr const char* type_name = "KEPT_STATE";
  PinI SETTING, APPLIED;
  void pins(PinList& p) {
    p.in(SETTING, "SETTING");
    p.hidden(APPLIED, "APPLIED");
  }
};
void declare_kept(AppDecl& app) { app.sheet("KEPT").block<KeptState>("PORT", RateGroup::None); }

TEST(Link, RuntimePinsReachAHiddenCellByItsName) {
  {
    AppWriter<VarType::Int> applied{"KEPT.PORT.APPLIED", "test state writer"};
    AppBench bench({declare_kept});
    ASSERT_TRUE(applied.bound());
    EXPECT_FALSE(applied.stubbed());
    *applied = 7;
    KeptState* port = nullptr;
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& b : c->blocks()) port = block_object<KeptState>(*b);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(*port->APPLIED, 7);
    EXPECT_EQ(bench.address("KEPT.PORT.APPLIED"), static_cast<void*>(applied.get()));
    EXPECT_EQ(link_listing_pins().find("APPLIED"), std::string::npos);
    // A second runtime writer of the cell is refused.
    AppWriter<VarType::Int> again{"KEPT.PORT.APPLIED", "second state writer"};
    EXPECT_TRUE(has_error(link({declare_kept}, true), "second writer of KEPT.PORT.APPLIED: test state writer"));
  }
  // A misspelt or mistyped hidden name is an error, as for any pin.
  {
    AppReader<VarType::Int> misspelt{"KEPT.PORT.APPLIED_1", "misspelt reader"};
    EXPECT_TRUE(has_error(link({declare_kept}, true), "no such pin: misspelt reader reads KEPT.PORT.APPLIED_1"));
  }
  AppReader<VarType::Real> mistyped{"KEPT.PORT.APPLIED", "mistyped reader"};
  EXPECT_TRUE(has_error(link({declare_kept}, true), "type mismatch: mistyped reader"));
}

// A read of a pin written later in the same task function is reported unless
// marked as a previous-pass read; a sequence placed after a step follows it.
void declare_ordered(AppDecl& app) {
  SheetDecl& s = app.sheet("ORD");
  PassSeq q{RateGroup::R10, 1, 100};
  s.add<toy::AName>("EARLY", q, {"LATE.A_NAME"});
  s.add<toy::AName>("MARKED", q, {prev("LATE.A_NAME")});
  s.add<toy::AName>("LATE", q, {2.5});
  PassSeq after = PassSeq::after(RateGroup::R10, "ORD.EARLY");
  s.add<toy::AName>("AFTER_EARLY", after, {"EARLY.A_NAME"});
}

TEST(Link, ReadsBeforeWritesReportedAndAnchorsFollowed) {
  AppBench bench({declare_ordered});
  std::vector<std::string> reads;
  for (const std::string& w : bench.report().warnings)
    if (w.rfind("read before write", 0) == 0) reads.push_back(unplaced(w));
  EXPECT_EQ(reads, std::vector<std::string>{
                       "read before write: ORD.EARLY.IN reads ORD.LATE.A_NAME, written later in _R10_TASK_1"});
  const std::string listing = link_listing_pass_order();
  std::vector<std::string> order;
  for (std::size_t a = 0, b; (b = listing.find('\n', a)) != std::string::npos; a = b + 1) {
    const std::string line = listing.substr(a, b - a);
    const std::size_t t2 = line.find('\t', line.find('\t') + 1);
    order.push_back(line.substr(t2 + 1, line.find('\t', t2 + 1) - t2 - 1));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ORD.EARLY", "ORD.AFTER_EARLY", "ORD.MARKED", "ORD.LATE"}));
  EXPECT_NE(link_listing_pins().find("ORD.LATE.IN\tA\t_R10\ttests/executive/link_test.cpp:"), std::string::npos);
  bench.start();
  bench.run_pass(RateGroup::R10);
  EXPECT_FLOAT_EQ(bench.get("ORD.LATE.A_NAME"), 2.5f);
}

}  // namespace

namespace {

// A stub read inside a user-block instance is found by the instance path.
void declare_instance_reading_a_stub(AppDecl& app) {
  SheetDecl& ub = app.sheet("HOST").instance("INST");
  PassSeq q{RateGroup::R10, 1, 1};
  ub.add<toy::AName>("COPY", q, {"NOT_BUILT.A_NAME"});
}

TEST(Link, StubInsideAnInstanceFoundByItsPath) {
  AppBench bench({declare_instance_reading_a_stub});
  bench.start();
  bench.set("HOST.INST.NOT_BUILT.A_NAME", 4.5);
  bench.run_pass(RateGroup::R10);
  EXPECT_FLOAT_EQ(bench.get("HOST.INST.COPY.A_NAME"), 4.5f);
}

}  // namespace
