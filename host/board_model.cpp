// The host's board model.
#include "host/board_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "host/kernel.h"

namespace host {
namespace {

enum Access : std::uint8_t { R = 1, W = 2, RW = 3 };

struct RegRange {
  std::uint32_t first;  // board address
  std::uint32_t last;   // board address of the last register of the range
  std::uint32_t step;
  int width;
  Access access;
};

// The register map as the drivers and the executive use it.
constexpr RegRange kRegisterMap[] = {
    {0x80805554u, 0x80805554u, 2, 16, W},   // service pattern 1
    {0x8080A000u, 0x8080A000u, 2, 16, RW},  // watchdog control
    {0x8080AAAAu, 0x8080AAAAu, 2, 16, W},   // service pattern 2
    {0x8080F00Au, 0x8080F00Au, 2, 16, RW},  // debug LEDs
    {0x8080F024u, 0x8080F024u, 2, 16, W},
    {0x8080F028u, 0x8080F028u, 2, 16, R},
    {0x8080F030u, 0x8080F030u, 2, 16, RW},  // CPU request master enable
    {0x8080F032u, 0x8080F032u, 2, 16, R},   // CPU request causes
    {0x8080F034u, 0x8080F034u, 2, 16, RW},  // CPU request enables
    {0x8080F036u, 0x8080F036u, 2, 16, W},   // CPU request acknowledge
    {0x8080F040u, 0x8080F040u, 2, 16, RW},  // board control word
    {0x8080F042u, 0x8080F042u, 2, 16, R},   // board status word
    {0x8080F044u, 0x8080F044u, 2, 16, W},   // converter scan control
    {0x8080F080u, 0x8080F080u, 2, 16, RW},  // SPI engine control and status
    {0x8080F082u, 0x8080F08Au, 2, 16, W},   // SPI engine set-up, command, data
    {0x8080F0C2u, 0x8080F0C2u, 2, 16, W},   // readback converter set-up
    {0x8080F100u, 0x8080F11Cu, 4, 16, R},   // analog inputs
    {0x8080F120u, 0x8080F120u, 2, 16, RW},  // loop power
    {0x8080F130u, 0x8080F14Eu, 2, 16, R},   // output current readbacks
    {0x8080F150u, 0x8080F150u, 2, 16, RW},  // relays
    {0x8080F154u, 0x8080F166u, 2, 16, R},   // discrete-input samples
    {0x8080F170u, 0x8080F1C2u, 2, 16, W},   // analog outputs: duty, period (checked below)
    {0x8080F1D0u, 0x8080F1D2u, 2, 16, W},   // actuator 1
    {0x8080F1E0u, 0x8080F1E2u, 2, 16, W},   // actuator 2
    {0x8080F1F0u, 0x8080F1F2u, 2, 16, W},   // backlight
    {0x8080F200u, 0x8080F202u, 2, 16, W},   // proximity threshold, speed channel 1
    {0x8080F210u, 0x8080F212u, 2, 16, W},   // proximity threshold, speed channel 2
    {0x8080F240u, 0x8080F240u, 4, 32, R},   // phase between the speed channels
    {0x8080F2F0u, 0x8080F2F4u, 2, 16, R},   // keys
    {0x8080F300u, 0x8080F3C4u, 4, 32, R},   // speed channel 1 captures
    {0x8080F3F0u, 0x8080F3F0u, 2, 16, W},
    {0x8080F3F4u, 0x8080F3F4u, 2, 16, R},
    {0x8080F3F8u, 0x8080F3FCu, 4, 32, R},
    {0x8080F400u, 0x8080F4C4u, 4, 32, R},   // speed channel 2 captures
    {0x8080F4F0u, 0x8080F4F0u, 2, 16, W},
    {0x8080F4F4u, 0x8080F4F4u, 2, 16, R},
    {0x8080F4F8u, 0x8080F4FCu, 4, 32, R},
};

// Output registers: duty and period of each of the eight output channels.
constexpr std::uint32_t kDutyRegister[8] = {0x8080F170u, 0x8080F180u, 0x8080F190u, 0x8080F1A0u,
                                            0x8080F1B0u, 0x8080F1C0u, 0x8080F1D0u, 0x8080F1E0u};
constexpr std::uint32_t kSourceRegister[8] = {0x8080F130u, 0x8080F140u, 0x8080F132u, 0x8080F142u,
                                              0x8080F134u, 0x8080F144u, 0x8080F136u, 0x8080F146u};
constexpr std::uint32_t kReturnRegister[8] = {0x8080F138u, 0x8080F148u, 0x8080F13Au, 0x8080F14Au,
                                              0x8080F13Cu, 0x8080F14Cu, 0x8080F13Eu, 0x8080F14Eu};
constexpr float kFullPeriod = 14222.0f;
constexpr float kAnalogCountsPerMa = 568.89f;
constexpr float kActCountsPerMa25 = 517.86f;
constexpr float kActCountsPerMa200 = 67.546f;

struct ChannelFault {
  ReadbackFault fault = ReadbackFault::none;
  float offset_ma = 0.0f;
  int sides = 0;
};

std::mutex g_mutex;
int g_spi_done_after = 1;
int g_spi_polls = 0;
std::function<void()> g_ctrl_read_action;
std::array<ChannelFault, 8> g_faults;

std::uint32_t off(std::uint32_t address) { return address - kBoardRegBase; }

bool in_range(const RegRange& r, std::uint32_t address) {
  return address >= r.first && address <= r.last && (address - r.first) % r.step == 0;
}

// Raw converter value of a current, limited to the converter's 12 bits, placed
// in the register's upper 12 bits.
std::uint32_t readback_register(float raw) {
  const float limited = std::clamp(std::nearbyint(raw), 0.0f, 4095.0f);
  return static_cast<std::uint32_t>(limited) << 4;
}

std::uint32_t readback(int channel, bool source) {
  ChannelFault f;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    f = g_faults[static_cast<std::size_t>(channel)];
  }
  const bool faulted = (f.sides & (source ? kReadbackSource : kReadbackReturn)) != 0;
  if (faulted && f.fault == ReadbackFault::stuck_high) return 0xFFF0u;
  float ma = board_model_output_ma(channel);
  if (faulted && f.fault == ReadbackFault::open_load) ma = 0.0f;
  if (faulted && f.fault == ReadbackFault::offset) ma = std::max(0.0f, ma + f.offset_ma);
  // Inverse of the drivers' scaling of the raw readbacks.
  if (channel < 6) return readback_register(source ? (ma + 40.96048f) / 0.04002001f : ma / 0.01235f);
  const std::uint16_t ctrl = static_cast<std::uint16_t>(board_reg_peek(off(kBoardCtrlWord), 16));
  const bool range200 = (ctrl & (channel == 6 ? 0x0002u : 0x0008u)) != 0;
  if (!source) return readback_register(ma / 0.2001f);
  return readback_register(ma / (range200 ? 0.4002f : 0.0522f));
}

void install_hooks() {
  board_reg_set_read_hook(off(kSpiControl), [](std::uint32_t, int, std::uint32_t stored) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_spi_polls;
    const bool done = g_spi_done_after >= 0 && g_spi_polls >= g_spi_done_after;
    return done ? (stored | 0x10u) : (stored & ~0x10u);
  });
  board_reg_set_write_hook(off(kSpiControl), [](std::uint32_t, int, std::uint32_t) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_spi_polls = 0;
  });
  board_reg_set_read_hook(off(kBoardCtrlWord), [](std::uint32_t, int, std::uint32_t stored) {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      action = g_ctrl_read_action;
    }
    if (action) action();
    return stored;
  });
  for (int channel = 0; channel < 8; ++channel) {
    board_reg_set_read_hook(off(kSourceRegister[channel]),
                            [channel](std::uint32_t, int, std::uint32_t) { return readback(channel, true); });
    board_reg_set_read_hook(off(kReturnRegister[channel]),
                            [channel](std::uint32_t, int, std::uint32_t) { return readback(channel, false); });
  }
}

}  // namespace

void board_model_reset() {
  board_regs_reset();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_spi_done_after = 1;
    g_spi_polls = 0;
    g_ctrl_read_action = nullptr;
    g_faults = {};
  }
  install_hooks();
}

bool board_model_known(std::uint32_t address, int width, bool write) {
  // The analog-output block holds duty and period of six outputs 0x10 apart.
  if (address >= 0x8080F170u && address <= 0x8080F1C2u) {
    const std::uint32_t within = (address - 0x8080F170u) % 0x10u;
    return width == 16 && write && (within == 0 || within == 2);
  }
  for (const RegRange& r : kRegisterMap) {
    if (in_range(r, address) && r.width == width) return (r.access & (write ? W : R)) != 0;
  }
  return false;
}

std::vector<BoardRegAccess> board_model_unknown_accesses() {
  std::vector<BoardRegAccess> unknown;
  for (const BoardRegAccess& a : board_reg_log()) {
    if (a.kind == BoardRegAccessKind::int_lock) continue;
    if (!board_model_known(kBoardRegBase + a.offset, a.width, a.kind == BoardRegAccessKind::write)) {
      unknown.push_back(a);
    }
  }
  return unknown;
}

std::vector<BoardRegAccess> board_model_writes() {
  std::vector<BoardRegAccess> writes;
  for (const BoardRegAccess& a : board_reg_log()) {
    if (a.kind == BoardRegAccessKind::write) writes.push_back(a);
  }
  return writes;
}

void board_model_set_spi_done_after(int reads) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_spi_done_after = reads;
}

void board_model_set_ctrl_read_action(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_ctrl_read_action = std::move(action);
}

void board_model_set_status(std::uint16_t status) { board_reg_poke(off(kBoardStatusWord), 16, status); }

void board_model_set_readback_fault(int channel, ReadbackFault fault, float offset_ma, int sides) {
  if (channel < 0 || channel > 7) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_faults[static_cast<std::size_t>(channel)] = ChannelFault{fault, offset_ma, sides};
}

float board_model_output_ma(int channel) {
  if (channel < 0 || channel > 7) return 0.0f;
  const auto ctrl = static_cast<std::uint16_t>(board_reg_peek(off(kBoardCtrlWord), 16));
  if ((ctrl & 0x8000u) == 0) return 0.0f;  // outputs locked by the hardware
  const float duty = static_cast<float>(board_reg_peek(off(kDutyRegister[channel]), 16));
  const float period = static_cast<float>(board_reg_peek(off(kDutyRegister[channel] + 2), 16));
  if (period <= 0.0f) return 0.0f;
  const float counts = duty * (kFullPeriod / period);
  if (channel < 6) return counts / kAnalogCountsPerMa;
  const std::uint16_t enable = channel == 6 ? 0x0001u : 0x0004u;
  const std::uint16_t range = channel == 6 ? 0x0002u : 0x0008u;
  if ((ctrl & enable) == 0) return 0.0f;
  return counts / ((ctrl & range) != 0 ? kActCountsPerMa200 : kActCountsPerMa25);
}

void advance_ms(std::uint32_t ms) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(clock_rate()) / 1000u;
  advance_ticks(ticks);
}

}  // namespace host
