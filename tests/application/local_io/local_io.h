// The fixtures the tests of the local io sheets share.
#pragma once
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "application/local_io/vantat92_tss.h"
#include "blocks/analog_in.h"
#include "blocks/board_discrete.h"
#include "board/VantaDiscretes.h"
#include "board/VantaTss.h"
#include "executive/app_memory.h"
#include "executive/exec_port.h"
#include "platform/app_running.h"
#include "executive/io_gather.h"
#include "executive/registry.h"
#include "host/board_model.h"
#include "host/board_regs.h"
#include "host/platform_services.h"
#include "host/rtc.h"
#include "platform/TimeSupport.h"
#include "support/sheet_bench.h"

// Bench of the analog-input sheets: the board inputs (CNFG_AI) and the two
// analog I/O nodes' inputs (KO1_AIO, KO2_AIO), linked with stubs for every
// neighbour and run on the manual clock. The board calls of the board input
// blocks go to a recorder.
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
    block_port.analog_in = {LoopPowerLog::record, nullptr};
    bench_.start();
  }
  ~Ai1Bench() { block_port_reset(); }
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

// Bench of the analog-input configuration: the 24 channel instances (CNFG_AI,
// KO1_AIO, KO2_AIO) with the sheets whose pieces run between them (KORV_VIB,
// KORV_OUTS, AI_MUX, CNFG_WIZ, CNFG_DUP_CHK_AI), stubs for every other
// neighbour, run on the manual clock.
inline std::vector<SheetFn> ai2_sheets() {
  return sheets_named(
      {"CNFG_AI", "KO1_AIO", "KO2_AIO", "KORV_VIB", "KORV_OUTS", "AI_MUX", "CNFG_WIZ", "CNFG_DUP_CHK_AI"});
}

class Ai2Bench : public SheetBench {
 public:
  Ai2Bench() : SheetBench(ai2_sheets()) {}

  void run_passes(int n = 1) { bench_.run_passes(RateGroup::R160, n); }

  // Board configuration: enable and sample pulse as the calibration-mode
  // sheet gives them.
  void board_config(bool on, bool pulse) {
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", on);
    set("CALMODE.CFG_SAMPL_OK.B_NAME", on && pulse);
  }
  // Node configuration likewise, from the network-B settings sheet.
  void node_config(bool on, bool pulse) {
    set("CNFG_CAN2.CNFG_KORV.B_NAME", on);
    set("CNFG_CAN2.SAMPL_LIVE.AND", on && pulse);
  }
  // One configuration window: a pass with the pulse low, one with it high,
  // then configuration off again.
  void sample_board() {
    board_config(true, false);
    run_passes();
    board_config(true, true);
    run_passes();
    board_config(false, false);
    run_passes();
  }
  void sample_nodes() {
    node_config(true, false);
    run_passes();
    node_config(true, true);
    run_passes();
    node_config(false, false);
    run_passes();
  }
};

// Bench of the board's speed channels: the board sheet, the probe settings
// and the speed sheets linked together, with the speed-sensor driver and the
// board model's capture registers behind the speed-sensor blocks. Each 5 ms
// tick filters both channels, as the scheduler does, before the groups run.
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
    block_port.speed_channels = {reinterpret_cast<TssRecord*>(stVantaTssData), ConfigVantaTss, RunVantaTss,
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
    block_port_reset();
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

// Bench of the board contact inputs, the contact multiplexer, the clock and the
// trip time stamps: sheets CNFG_BI, BI_MUX and VANTAT92_IO with stubs for every
// neighbour, on the manual clock in whole 5 ms scheduler ticks. The calendar
// clock runs on a time source the test sets (a fixed reading unless moved).
//
// With board(), each tick also runs the board as the controller does: the
// kernel clock advances 5 ms (the board model's millisecond samples shift in),
// the driver stamps the edges, and the 10 ms I/O gather copies the inputs and
// the latch words into the board input blocks before the pass.
inline std::vector<SheetFn> lio1_sheets() { return sheets_named({"BI_MUX", "CNFG_BI", "VANTAT92_IO"}); }

// 2026-03-10 12:00:00 UTC.
inline constexpr std::time_t kLio1Noon = 1773144000;

class Lio1Bench : public SheetBench {
 public:
  Lio1Bench() : SheetBench(lio1_sheets(), Start::later) {
    host::reset_all();
    host::rtc_reset();
    now_ = {kLio1Noon, 123000000};
    host::rtc_set_source([this] { return now_; });
    Global_Time_Zone = 0.0f;
    dst_mode = dst_is_active = 0;
    saved_io_ = exec_port.board;
    bench_.start();
  }
  ~Lio1Bench() {
    exec_port.board = saved_io_;
    block_port_reset();
    host::rtc_reset();
    Global_Time_Zone = 0.0f;
  }
  Lio1Bench(const Lio1Bench&) = delete;
  Lio1Bench& operator=(const Lio1Bench&) = delete;

  // The board model and driver run with the bench from now on.
  void board() {
    host::board_model_reset();
    VantaDiscretesReset();
    VantaTimeStampEn = 1;
    exec_port.board.ReadBooleanInput = ReadBooleanInput;
    exec_port.board.LoEventLatch = &LoEventLatch;
    exec_port.board.HiEventLatch = &HiEventLatch;
    block_port.edge_latches = {&LoEventLatch, &HiEventLatch, DinTimeStampLo, DinTimeStampHi};
    board_ = true;
  }

  // The calendar clock's UTC reading.
  void clock(std::time_t sec, long nsec) { now_ = {sec, nsec}; }

  void run_ms(int ms) {
    bench_.run_ms(0);
    for (int t = 0; t < ms; t += 5) tick();
  }
  // Ticks until group g has made n more passes.
  void run_passes(RateGroup g, int n = 1) {
    bench_.run_ms(0);
    const long target = bench_.passes(g) + n;
    while (bench_.passes(g) < target) tick();
  }

 private:
  void tick() {
    if (board_) {
      host::advance_ms(5);
      UpdateVantaDITimeStamp();
      R10_iogather();
    }
    bench_.tick();
  }

  ExecutivePort::Board saved_io_{};
  bool board_ = false;
  timespec now_{};
};

inline bool operator==(const TimerValue& a, const TimerValue& b) { return a.sec == b.sec && a.usec == b.usec; }
inline std::ostream& operator<<(std::ostream& o, const TimerValue& t) { return o << t.sec << "s+" << t.usec << "us"; }

// Bench of the analog-input routing: the function multiplexer with its named
// signals and source selections (AI_MUX), the PV selection (AI_EVENT), the
// compare points and latch resets (ANIM_LOGIC, ANIN_LOGIC) and the output-side
// pieces (AO_MUX, BO_MUX), with stubs for every neighbour (the board channels,
// the node lists, the device links, the configuration), on the manual clock.
inline std::vector<SheetFn> lio2_sheets() {
  return sheets_named({"AI_MUX", "AI_EVENT", "ANIM_LOGIC", "ANIN_LOGIC", "AO_MUX", "BO_MUX"});
}

inline std::string lio2_nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// A pin of board analog-input channel n (a stub here).
inline std::string lio2_ch(int n, const char* pin) { return "CNFG_AI.AI_" + lio2_nn(n) + "." + pin; }

class Lio2Bench : public SheetBench {
 public:
  Lio2Bench() : SheetBench(lio2_sheets()) {}

  // Board channel n serves function f.
  void function(int n, int f) { set(lio2_ch(n, "FORCE_NOT_CONFIG.I_SW"), f); }
  // Node list entry k serves function f with value v.
  void node(int k, int f, double v) {
    set("KORV_OUTS.KO_AI_FUNCT.LIST_" + std::to_string(k), f);
    set("KORV_OUTS.KO_AINS.LIST_" + std::to_string(k), v);
  }
  // Long enough for every group to have passed after a change of any input.
  void settle() { bench_.run_passes(RateGroup::R160, 2); }
};
