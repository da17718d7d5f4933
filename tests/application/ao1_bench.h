// Bench of the board analog outputs: the sheet CNFG_AO alone, its neighbours
// (the function list, the configuration and calibration-mode flags, the
// wizard) as stubs the tests drive. The board output blocks call a recording
// driver unless a test binds the board's own.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "blocks/ao_channel.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"
#include "executive/rederive.h"
#include "executive/transfers.h"

// A driver that answers set readbacks and calibration pairs and keeps the
// demand written per channel.
struct FakeAoDriver {
  static inline std::array<BoardAoReadbacks, 6> readbacks{};
  static inline std::array<float, 6> demand{};
  static inline std::array<std::uint32_t, 6> shutdown{};
  static inline std::array<float, 6> demand_at_check{};  // the demand the fault check saw
  static inline float cal_gain = 1.0f, cal_offset = 0.0f;
  static void bind() {
    readbacks = {};
    demand = {};
    shutdown = {};
    demand_at_check = {};
    cal_gain = 1.0f;
    cal_offset = 0.0f;
    board_ao_driver = {
        [](std::int32_t) {},
        [](std::int32_t ch) { demand_at_check[static_cast<std::size_t>(ch)] = demand[static_cast<std::size_t>(ch)]; },
        [](std::int32_t ch, BoardAoReadbacks* out) { *out = readbacks[static_cast<std::size_t>(ch)]; },
        [](std::int32_t ch, float ma, std::uint32_t sd) {
          demand[static_cast<std::size_t>(ch)] = ma;
          shutdown[static_cast<std::size_t>(ch)] = sd;
        },
        [](std::int32_t pair, float* g, float* o) {
          *g = pair >= 8 && pair <= 13 ? cal_gain : 0.0f;
          *o = pair >= 8 && pair <= 13 ? cal_offset : 0.0f;
        },
    };
  }
};

class AoBench : public SheetBench {
 public:
  AoBench() : SheetBench(sheets_named({"CNFG_AO"}), Start::later) {
    FakeAoDriver::bind();
    bench_.start();
  }
  ~AoBench() { board_ao_driver_reset(); }
};
