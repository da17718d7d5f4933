// Bench of the board's speed channels: the board sheet, the probe settings
// and the speed sheets linked together, with the speed-sensor driver and the
// board model's capture registers behind the speed-sensor blocks. Each 5 ms
// tick filters both channels, as the scheduler does, before the groups run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "application/local_io/vantat92_tss.h"
#include "board/VantaTss.h"
#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "host/board_model.h"
#include "host/board_regs.h"

inline std::vector<SheetFn> io1_tss_sheets() {
  return sheets_named({"VANTAT92_IO", "CNFG_SPEED", "MPU", "MPU_OVRD", "S_MPU_OVRD", "ACCEL", "CRIT_SPD",
                       "ACCEL_CTRL", "ACCEL_SETPT", "IFACE_IN_ACCEL", "IFACE_OUT_ACCEL"});
}

class Io1TssBench : public SheetBench {
 public:
  Io1TssBench() : SheetBench(io1_tss_sheets(), Start::later) {
    AllRgExecutedwMMM = 0;
    host::board_model_reset();
    VantaTssReset();
    tss_calls = {reinterpret_cast<TssRecord*>(stVantaTssData), ConfigVantaTss, RunVantaTss,
                 ReadToothCount,  ReadVantaSpeedPhase, SetOpenWireTest};
    // The start-up: filter time constants of 10 ms, then the channels.
    for (int c = 0; c < VANTA_TSS_CHANNELS; ++c) {
      stVantaTssData[c].SpeedTauMs = 10;
      stVantaTssData[c].DerivTauMs = 10;
      InitVantaTss(c);
    }
    tooth_frequency(0, 0.0);
    tooth_frequency(1, 0.0);
    bench_.start();
  }
  ~Io1TssBench() {
    tss_calls_reset();
    VantaTssReset();
    AllRgExecutedwMMM = 0;
  }
  Io1TssBench(const Io1TssBench&) = delete;
  Io1TssBench& operator=(const Io1TssBench&) = delete;

  // Every tooth period capture of `channel` at `hz` teeth per second (one
  // tooth per capture); 0 Hz gives full-range captures (no signal).
  static void tooth_frequency(int channel, double hz) {
    const std::uint32_t counts = hz > 0.0 ? static_cast<std::uint32_t>(64000000.0 / hz + 0.5) : 0xFFFFFFFFu;
    const std::uint32_t base = 0x8080F300u + 0x100u * static_cast<std::uint32_t>(channel);
    for (std::uint32_t i = 0; i < 50; ++i) poke32(base + 4 * i, counts);
    poke32(base + 0xF8, counts);
    poke32(base + 0xFC, counts);
  }
  static void tooth_counter(int channel, std::uint16_t count) {
    host::board_reg_poke(0x8080F3F4u + 0x100u * static_cast<std::uint32_t>(channel) - host::kBoardRegBase, 16,
                         count);
  }

  void run_ms(int ms) {
    bench_.run_ms(0);
    for (int t = 0; t < ms; t += 5) {
      for (int c = 0; c < VANTA_TSS_CHANNELS; ++c)
        if (VantaTssUsed[c]) FilterVantaTss(c);
      bench_.tick();
      // The executive's flag: every group has run once more after the first frame.
      if (bench_.passes(RateGroup::R160) >= 2) AllRgExecutedwMMM = 1;
    }
  }

 private:
  static void poke32(std::uint32_t address, std::uint32_t value) {
    host::board_reg_poke(address - host::kBoardRegBase, 32, value);
  }
};
