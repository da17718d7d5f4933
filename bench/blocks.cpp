// One 10 ms pass over a mixed chain of 10,000 library blocks: each block reads
// the output of the block before it, the types cycling through arithmetic,
// selects, comparators, timers, latches, lags, rate limiters, ramps and curves.
#include <benchmark/benchmark.h>

#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/curves.h"
#include "blocks/lags.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/app_bench.h"

namespace {

constexpr int kBlocks = 10000;
constexpr int kKinds = 10;

void declare_CHAIN(AppDecl& app) {
  SheetDecl& s = app.sheet("CHAIN");
  std::string prev_real = "SRC.A_NAME";  // the chain's real signal
  std::string prev_bool = "SRC_B.B_NAME";
  auto& src = s.block<Add<2>>("SRC", RateGroup::R10);
  s.preset(src.IN[0], 40);
  s.preset(src.IN[1], 0.5);
  s.run(src, 1, 0);
  prev_real = "SRC.ADD";
  for (int i = 1; i < kBlocks; ++i) {
    const std::string name = "B" + std::to_string(i);
    const int pos = i;
    switch (i % kKinds) {
      case 0: {
        auto& b = s.block<Multiply<2>>(name, RateGroup::R10);
        s.wire(b.IN[0], prev_real);
        s.preset(b.IN[1], 1.0001);
        s.run(b, 1, pos);
        prev_real = name + ".MULTIPLY";
        break;
      }
      case 1: {
        auto& b = s.block<Lss<3>>(name, RateGroup::R10);
        s.wire(b.IN[0], prev_real);
        s.preset(b.IN[1], 101);
        s.preset(b.IN[2], 99);
        s.preset(b.HI_LIM, 100);
        s.run(b, 1, pos);
        prev_real = name + ".LSS_BUS";
        break;
      }
      case 2: {
        auto& b = s.block<ACompare>(name, RateGroup::R10);
        s.wire(b.IN_1, prev_real);
        s.preset(b.IN_2, 50);
        s.preset(b.HYSTER, 1);
        s.run(b, 1, pos);
        prev_bool = name + ".A_COMPARE";
        break;
      }
      case 3: {
        auto& b = s.block<Delay>(name, RateGroup::R10);
        s.wire(b.TRIGGER, prev_bool);
        s.preset(b.DLY_TIME, 0.5);
        s.run(b, 1, pos);
        prev_bool = name + ".DELAY";
        break;
      }
      case 4: {
        auto& b = s.block<LatchR>(name, RateGroup::R10);
        s.wire(b.SET, prev_bool);
        s.run(b, 1, pos);
        prev_bool = name + ".LATCH_R";
        break;
      }
      case 5: {
        auto& b = s.block<Lag>(name, RateGroup::R10);
        s.wire(b.IN, prev_real);
        s.preset(b.LAG_TAU, 0.2);
        s.run(b, 1, pos);
        prev_real = name + ".LAG";
        break;
      }
      case 6: {
        auto& b = s.block<RateLimit>(name, RateGroup::R10);
        s.wire(b.IN, prev_real);
        s.preset(b.UP_RATE, 100);
        s.preset(b.DN_RATE, 100);
        s.run(b, 1, pos);
        prev_real = name + ".RATE_LIMIT";
        break;
      }
      case 7: {
        auto& b = s.block<Ramp<2, 1>>(name, RateGroup::R10);
        s.wire(b.P_SEL[0], prev_bool);
        s.preset(b.P_SEL[1], 1);
        s.preset(b.P_SP[0], 100);
        s.preset(b.DFLT_RATE, 20);
        s.run(b, 1, pos);
        prev_real = name + ".RAMP";
        break;
      }
      case 8: {
        auto& b = s.block<Curves2<5>>(name, RateGroup::R10);
        s.wire(b.IN, prev_real);
        for (int k = 0; k < 5; ++k) {
          s.preset(b.X[k], 25.0 * k);
          s.preset(b.Y[k], 25.0 * k + (k % 2));
        }
        s.run(b, 1, pos);
        prev_real = name + ".CURVES_2";
        break;
      }
      case 9: {
        auto& b = s.block<Divide>(name, RateGroup::R10);
        s.wire(b.IN_1, prev_real);
        s.preset(b.IN_2, 1.0);
        s.run(b, 1, pos);
        prev_real = name + ".DIVIDE";
        break;
      }
    }
  }
}

void BM_MixedChainPass(benchmark::State& state) {
  AppBench bench({declare_CHAIN}, {.allow_stubs = false});
  bench.start();
  for (auto _ : state) {
    bench.run_pass(RateGroup::R10);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);  // block evaluations per second
}
BENCHMARK(BM_MixedChainPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
