// Bench of the first 80 ms task's panel and reset pieces and of the network,
// serial and node settings: the sheets that hold them, stubs for every
// neighbour, on the manual clock. The keypad's board calls are played by the
// bench: raw keys by key-table entry, the brightness calls recorded.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "blocks/keypad.h"
#include "executive/app_bench.h"
#include "executive/registry.h"

struct PanelBoard {
  static inline std::array<std::int32_t, kPanelKeys> keys{};  // raw key by table entry
  static inline std::vector<std::int32_t> brightness_sent;
  static inline float backlight = 0.0f;
  static inline std::int32_t backlight_fault = 0;
  static inline int estop_resets = 0;
  static void bind() {
    keys = {};
    brightness_sent.clear();
    backlight = 0.0f;
    backlight_fault = 0;
    estop_resets = 0;
    keypad_calls = {
        [](std::int32_t percent) { brightness_sent.push_back(percent); },
        [] { return backlight; },
        [] { return backlight_fault; },
        [](std::int32_t* const* table) {
          for (int n = 0; n < kPanelKeys; ++n) *table[n] = keys[static_cast<std::size_t>(n)];
        },
        [](std::int32_t on) { estop_resets += on == 1; },
        nullptr,
    };
  }
};

class Links4Bench {
 public:
  explicit Links4Bench(std::initializer_list<std::string_view> sheets)
      : bench_((PanelBoard::bind(), sheets_named(sheets)), {.allow_stubs = true}) {
    bench_.start();
  }
  ~Links4Bench() { keypad_calls_reset(); }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  AppBench& bench() { return bench_; }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

 private:
  AppBench bench_;
};
