// One 10 ms pass over a mixed chain of 10,000 library blocks: each block reads
// the output of the block before it, the types cycling through arithmetic,
// selects, comparators, timers, latches, lags, rate limiters, ramps and curves.
#include <benchmark/benchmark.h>

#include <iterator>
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
#include "support/app_bench.h"

namespace {

constexpr int kBlocks = 10000;

// The chain's current real and boolean signals: the outputs the next block reads.
struct Signals {
  std::string real, boolean;
};

// Declares block `name` of type T at position `pos` of the 10 ms group's first
// task function; `setup` wires and presets its inputs. Answers the name of its
// output pin `out`.
template <class T, class Setup>
std::string chain_block(SheetDecl& s, const std::string& name, int pos, const char* out, Setup setup) {
  auto& b = s.block<T>(name, RateGroup::R10);
  setup(b);
  s.run(b, 1, pos);
  return name + "." + out;
}

using AddKind = void (*)(SheetDecl& s, const std::string& name, int pos, Signals& sig);

// One entry per kind of block of the chain, used in turn.
constexpr AddKind kKinds[] = {
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<Multiply<2>>(s, name, pos, "MULTIPLY", [&](auto& b) {
        s.wire(b.IN[0], sig.real);
        s.preset(b.IN[1], 1.0001);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<Lss<3>>(s, name, pos, "LSS_BUS", [&](auto& b) {
        s.wire(b.IN[0], sig.real);
        s.preset(b.IN[1], 101);
        s.preset(b.IN[2], 99);
        s.preset(b.HI_LIM, 100);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.boolean = chain_block<ACompare>(s, name, pos, "A_COMPARE", [&](auto& b) {
        s.wire(b.IN_1, sig.real);
        s.preset(b.IN_2, 50);
        s.preset(b.HYSTER, 1);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.boolean = chain_block<Delay>(s, name, pos, "DELAY", [&](auto& b) {
        s.wire(b.TRIGGER, sig.boolean);
        s.preset(b.DLY_TIME, 0.5);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.boolean = chain_block<LatchR>(s, name, pos, "LATCH_R", [&](auto& b) { s.wire(b.SET, sig.boolean); });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<Lag>(s, name, pos, "LAG", [&](auto& b) {
        s.wire(b.IN, sig.real);
        s.preset(b.LAG_TAU, 0.2);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<RateLimit>(s, name, pos, "RATE_LIMIT", [&](auto& b) {
        s.wire(b.IN, sig.real);
        s.preset(b.UP_RATE, 100);
        s.preset(b.DN_RATE, 100);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<Ramp<2, 1>>(s, name, pos, "RAMP", [&](auto& b) {
        s.wire(b.P_SEL[0], sig.boolean);
        s.preset(b.P_SEL[1], 1);
        s.preset(b.P_SP[0], 100);
        s.preset(b.DFLT_RATE, 20);
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<Curves2<5>>(s, name, pos, "CURVES_2", [&](auto& b) {
        s.wire(b.IN, sig.real);
        for (int k = 0; k < 5; ++k) {
          s.preset(b.X[k], 25.0 * k);
          s.preset(b.Y[k], 25.0 * k + (k % 2));
        }
      });
    },
    [](SheetDecl& s, const std::string& name, int pos, Signals& sig) {
      sig.real = chain_block<Divide>(s, name, pos, "DIVIDE", [&](auto& b) {
        s.wire(b.IN_1, sig.real);
        s.preset(b.IN_2, 1.0);
      });
    },
};

void declare_CHAIN(AppDecl& app) {
  SheetDecl& s = app.sheet("CHAIN");
  Signals sig{.real = "", .boolean = "SRC_B.B_NAME"};
  sig.real = chain_block<Add<2>>(s, "SRC", 0, "ADD", [&](auto& b) {
    s.preset(b.IN[0], 40);
    s.preset(b.IN[1], 0.5);
  });
  constexpr int kinds = static_cast<int>(std::size(kKinds));
  // Block i is of kind i mod 10.
  for (int i = 1; i < kBlocks; ++i) kKinds[i % kinds](s, "B" + std::to_string(i), i, sig);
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
