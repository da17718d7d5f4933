// The fixtures the tests of the analog out sheets share.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "blocks/act_channel.h"
#include "blocks/ao_channel.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "executive/transfers.h"
#include "support/sheet_bench.h"

// Bench of the board analog outputs: the sheet CNFG_AO alone, its neighbours
// (the function list, the configuration and calibration-mode flags, the
// wizard) as stubs the tests drive. The board output blocks call a recording
// driver unless a test binds the board's own.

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
    block_port.analog_out = {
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
  ~AoBench() { block_port_reset(); }
};

// Bench of the board actuator outputs: the sheet CNFG_ACT (with the board
// output blocks VANTAT92_IO.ACT_01/02) and the driver-shutdown sheets
// DRVR_REDUN and DRVR_LP; their neighbours (valve demands, calibration and
// configuration flags, the trip state) are stubs the tests drive. The board
// output blocks call a recording driver.

// A driver that answers set readbacks and keeps what the blocks write per
// actuator (index 0 = board channel 6), and the order of the calls.
struct ActRecord {
  std::uint16_t command = 0;
  float demand = 0.0f, slope = 0.0f, dither = 0.0f;
  std::uint32_t shutdown = 0;
  BoardAoReadbacks readbacks;
};
struct FakeActDriver {
  using Record = ActRecord;
  static inline std::array<Record, 2> rec{};
  static inline std::string calls;
  static Record& at(std::int32_t ch) { return rec[static_cast<std::size_t>(ch - 6)]; }
  static void bind() {
    rec = {};
    calls.clear();
    block_port.actuators = {
        [](std::int32_t) { calls += "calc "; },
        [](std::int32_t) { calls += "check "; },
        [](std::int32_t ch, BoardAoReadbacks* out) {
          calls += "readbacks ";
          *out = at(ch).readbacks;
        },
        [](std::int32_t ch, std::uint16_t stage) {
          calls += "command ";
          at(ch).command = stage;
        },
        [](std::int32_t ch, float ma, float slope, float dither, std::uint32_t sd) {
          calls += "demand ";
          at(ch) = {at(ch).command, ma, slope, dither, sd, at(ch).readbacks};
        },
        [](std::int32_t) { calls += "output "; },
    };
  }
};

class ActBench : public SheetBench {
 public:
  ActBench() : SheetBench(sheets_named({"CNFG_ACT", "DRVR_LP", "DRVR_REDUN"}), Start::later) {
    FakeActDriver::bind();
    bench_.start();
    // Not in calibration mode.
    set("CALMODE.NOTCALMODE.B_NAME", 1);
  }
  ~ActBench() {
    block_port_reset();
    AllRgExecutedwMMM = 0;
  }

  // A 160 ms pass and a 10 ms pass after it.
  void frame() {
    pass(RateGroup::R160);
    pass(RateGroup::R10);
  }
  // Configuration frames (I/O locked, the sample pulse every second pass),
  // then one frame outside configuration.
  void configure(int frames = 4) {
    for (int k = 0; k < frames; ++k) {
      set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
      set("CALMODE.CFG_SAMPL_OK.B_NAME", k % 2 == 0);
      frame();
    }
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
    set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
    frame();
  }
};
