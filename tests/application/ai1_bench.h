// Bench of the analog-input sheets: the board inputs (CNFG_AI) and the two
// analog I/O nodes' inputs (KO1_AIO, KO2_AIO), linked with stubs for every
// neighbour and run on the manual clock. The board calls of the board input
// blocks go to a recorder.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/analog_in.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> ai1_sheets() { return sheets_named({"CNFG_AI", "KO1_AIO", "KO2_AIO"}); }

// What the board input blocks handed to the loop-power switch, per input.
struct LoopPowerLog {
  static inline std::vector<std::int32_t> calls[8];
  static void record(std::int32_t input, std::int32_t type) {
    if (input >= 0 && input < 8) calls[input].push_back(type);
  }
  static void clear() {
    for (auto& c : calls) c.clear();
  }
};

class Ai1Bench : public SheetBench {
 public:
  Ai1Bench() : SheetBench(ai1_sheets(), Start::later) {
    LoopPowerLog::clear();
    ai_board_calls = {LoopPowerLog::record, nullptr};
    bench_.start();
  }
  ~Ai1Bench() { ai_board_calls_reset(); }
};

// A calibration record with gain g and offset o for pair `pair`, 1 / 0 elsewhere.
struct CalRecord {
  std::uint32_t words[89] = {};
  CalRecord() {
    for (int k = 0; k < 44; ++k) put(k, 1.0f, 0.0f);
  }
  void put(int pair, float gain, float offset) {
    std::memcpy(&words[2 * pair], &gain, 4);
    std::memcpy(&words[2 * pair + 1], &offset, 4);
  }
};
