// The host's board model.
#include "host/board_model.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

#include "host/kernel.h"
#include "host/platform_services.h"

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

// Discrete inputs: register pairs of the current sample (k = 0) and the four
// earlier ones; the higher address holds inputs 0..15, the lower one inputs
// 16..19 and, in the current sample, the relay readbacks in bits 8..15.
constexpr std::uint32_t kDiHigh = 0x8080F166u;
constexpr std::uint32_t kDiLow = 0x8080F164u;
constexpr int kDiInputs = 20;
constexpr int kDiSamples = 5;
constexpr std::uint32_t kRelayRegister = 0x8080F150u;

// Speed channel registers (channel 1 at 0x100 higher addresses).
constexpr std::uint32_t kSpeedBase = 0x8080F300u;
constexpr int kSpeedCaptures = 50;
constexpr std::uint32_t kTeethRegister = 0xF0u;
constexpr std::uint32_t kToothCounter = 0xF4u;
constexpr std::uint32_t kNewestCapture = 0xF8u;
constexpr std::uint32_t kPreviousCapture = 0xFCu;
constexpr double kCaptureClockHz = 64000000.0;
constexpr double kCaptureSpacingUs = 100.0;  // a burst of 50 spans one 5 ms tick

constexpr std::uint32_t kCpuCause = 0x8080F032u;
constexpr std::uint32_t kCpuAck = 0x8080F036u;

struct DiWave {
  bool initial = false;
  std::vector<DiEdge> edges;
};

struct RelayWrite {
  std::uint64_t ms;
  std::uint16_t word;
};

struct SpeedChannel {
  std::vector<SpeedPoint> profile;
  bool change_pending = false;
  std::uint32_t change_value = 0;
};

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
std::array<DiWave, kDiInputs> g_di;
std::vector<RelayWrite> g_relay_writes;
std::uint32_t g_relay_delay_ms = 0;
std::array<RelayContact, 8> g_contacts{};
std::array<SpeedChannel, 2> g_speed;
// Whether a channel has a profile, readable without the mutex: the drivers read
// 2 x 51 capture registers every 5 ms, which answer their stored value at once
// while no profile is set.
std::array<std::atomic<bool>, 2> g_has_profile{};
// Whether any input has a waveform that is ever high, readable without the
// mutex: the inputs are read every pass, and all-low inputs answer 0 without a
// clock read.
std::atomic<bool> g_di_active{false};

std::uint32_t off(std::uint32_t address) { return address - kBoardRegBase; }

std::uint64_t now_ms() { return kernel_time_us() / 1000u; }

bool di_level(const DiWave& w, std::uint64_t ms) {
  bool level = w.initial;
  for (const DiEdge& e : w.edges) {
    if (e.ms > ms) break;
    level = e.level;
  }
  return level;
}

// Relay word in effect at a millisecond (the register before any write: 0).
std::uint16_t relay_word_at(std::uint64_t ms) {
  std::uint16_t word = 0;
  for (const RelayWrite& w : g_relay_writes) {
    if (w.ms > ms) break;
    word = w.word;
  }
  return word;
}

// 20-bit input word of sample k (k ms before the current millisecond).
std::uint32_t di_word(int k) {
  if (!g_di_active.load(std::memory_order_acquire)) return 0;
  const std::uint64_t now = now_ms();
  if (now < static_cast<std::uint64_t>(k)) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::uint32_t word = 0;
  for (int n = 0; n < kDiInputs; ++n) {
    if (di_level(g_di[static_cast<std::size_t>(n)], now - static_cast<std::uint64_t>(k))) word |= 1u << n;
  }
  return word;
}

std::uint32_t relay_readbacks() {
  const std::uint64_t now = now_ms();
  std::lock_guard<std::mutex> lock(g_mutex);
  const std::uint16_t word = now < g_relay_delay_ms ? 0 : relay_word_at(now - g_relay_delay_ms);
  std::uint32_t bits = 0;
  for (int n = 0; n < 8; ++n) {
    const RelayContact c = g_contacts[static_cast<std::size_t>(n)];
    const bool closed = c == RelayContact::stuck_closed || (c == RelayContact::follows && (word >> n) & 1u);
    if (closed) bits |= 1u << n;
  }
  return bits << 8;
}

double profile_hz(const std::vector<SpeedPoint>& p, double ms) {
  if (p.empty()) return 0.0;
  if (ms < p.front().ms) return p.front().hz;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (ms < p[i].ms) {
      const double span = p[i].ms - p[i - 1].ms;
      return p[i - 1].hz + (p[i].hz - p[i - 1].hz) * (ms - p[i - 1].ms) / span;
    }
  }
  return p.back().hz;
}

// Teeth passed from time 0 to `ms` (no signal counts nothing).
double profile_teeth(const std::vector<SpeedPoint>& p, double ms) {
  if (p.empty()) return 0.0;
  double teeth = 0.0;
  double t = 0.0;
  auto add = [&](double until) {
    if (until <= t) return;
    const double a = std::max(0.0, profile_hz(p, t));
    const double b = std::max(0.0, profile_hz(p, until));
    teeth += (a + b) / 2.0 * (until - t) / 1000.0;
    t = until;
  };
  for (const SpeedPoint& point : p) add(std::min(point.ms, ms));
  add(ms);
  return teeth;
}

// Capture of `teeth` tooth periods at kernel time `us`, in 64 MHz counts.
std::uint32_t capture_at(const std::vector<SpeedPoint>& p, int teeth, double us) {
  const double hz = profile_hz(p, us / 1000.0);
  if (hz <= 0.0) return 0xFFFFFFFFu;
  const double counts = std::nearbyint(teeth * kCaptureClockHz / hz);
  return counts >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(counts);
}

std::uint32_t speed_base(int channel) { return kSpeedBase + 0x100u * static_cast<std::uint32_t>(channel); }

// Answers a speed register read from the channel's profile; `stored` while the
// channel has none.
std::uint32_t speed_read(int channel, std::uint32_t reg, std::uint32_t stored) {
  if (!g_has_profile[static_cast<std::size_t>(channel)].load(std::memory_order_acquire)) return stored;
  const std::uint32_t base = speed_base(channel);
  const int teeth = static_cast<int>(board_reg_peek(off(base + kTeethRegister), 16) & 0xFFFFu) + 1;
  const double now = static_cast<double>(kernel_time_us());
  std::lock_guard<std::mutex> lock(g_mutex);
  SpeedChannel& ch = g_speed[static_cast<std::size_t>(channel)];
  if (ch.profile.empty()) return stored;
  if (reg == kToothCounter) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(profile_teeth(ch.profile, now / 1000.0)) & 0xFFFFu);
  }
  if (reg == kNewestCapture && ch.change_pending) {
    ch.change_pending = false;
    return ch.change_value;
  }
  if (reg == kNewestCapture) return capture_at(ch.profile, teeth, now);
  if (reg == kPreviousCapture) return capture_at(ch.profile, teeth, now - kCaptureSpacingUs);
  // Burst capture i: the newest (i = 49) at the current time.
  const double i = static_cast<double>(reg / 4u);
  return capture_at(ch.profile, teeth, now - (kSpeedCaptures - 1 - i) * kCaptureSpacingUs);
}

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
  for (int k = 0; k < kDiSamples; ++k) {
    const std::uint32_t shift = 4u * static_cast<std::uint32_t>(k);
    board_reg_set_read_hook(off(kDiHigh - shift),
                            [k](std::uint32_t, int, std::uint32_t) { return di_word(k) & 0xFFFFu; });
    board_reg_set_read_hook(off(kDiLow - shift), [k](std::uint32_t, int, std::uint32_t) {
      return ((di_word(k) >> 16) & 0xFu) | (k == 0 ? relay_readbacks() : 0u);
    });
  }
  board_reg_set_write_hook(off(kRelayRegister), [](std::uint32_t, int, std::uint32_t value) {
    const std::uint64_t now = now_ms();
    std::lock_guard<std::mutex> lock(g_mutex);
    // Writes older than the delay's reach are no longer needed, beyond the last one.
    while (g_relay_writes.size() > 1 && g_relay_writes[1].ms + g_relay_delay_ms <= now) {
      g_relay_writes.erase(g_relay_writes.begin());
    }
    g_relay_writes.push_back(RelayWrite{now, static_cast<std::uint16_t>(value)});
  });
  for (int channel = 0; channel < 2; ++channel) {
    const std::uint32_t base = speed_base(channel);
    for (int i = 0; i < kSpeedCaptures; ++i) {
      const std::uint32_t reg = 4u * static_cast<std::uint32_t>(i);
      board_reg_set_read_hook(off(base + reg), [channel, reg](std::uint32_t, int, std::uint32_t stored) {
        return speed_read(channel, reg, stored);
      });
    }
    for (std::uint32_t reg : {kToothCounter, kNewestCapture, kPreviousCapture}) {
      board_reg_set_read_hook(off(base + reg), [channel, reg](std::uint32_t, int, std::uint32_t stored) {
        return speed_read(channel, reg, stored);
      });
    }
  }
  board_reg_set_write_hook(off(kCpuAck), [](std::uint32_t, int, std::uint32_t value) {
    const std::uint32_t causes = board_reg_peek(off(kCpuCause), 16);
    board_reg_poke(off(kCpuCause), 16, causes & ~value);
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
    g_di = {};
    g_di_active.store(false, std::memory_order_release);
    g_relay_writes.clear();
    g_relay_delay_ms = 0;
    g_contacts = {};
    g_speed = {};
    for (auto& h : g_has_profile) h.store(false, std::memory_order_release);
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

void board_model_set_analog_in_ma(int channel, float ma) {
  if (channel < 0 || channel > 7) return;
  const double raw = std::nearbyint((static_cast<double>(ma) - 12.495655) / 0.000416127);
  const double held = std::clamp(raw, -32768.0, 32767.0);
  const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(held));
  board_reg_poke(off(0x8080F100u + 4u * static_cast<std::uint32_t>(channel)), 16, word);
}

void board_model_set_di_waveform(int input, bool initial, std::vector<DiEdge> edges) {
  if (input < 0 || input >= kDiInputs) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_di[static_cast<std::size_t>(input)] = DiWave{initial, std::move(edges)};
  bool active = false;
  for (const DiWave& w : g_di) {
    active = active || w.initial;
    for (const DiEdge& e : w.edges) active = active || e.level;
  }
  g_di_active.store(active, std::memory_order_release);
}

void board_model_set_relay_delay_ms(std::uint32_t ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_relay_delay_ms = ms;
}

void board_model_set_relay_contact(int relay, RelayContact contact) {
  if (relay < 0 || relay > 7) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_contacts[static_cast<std::size_t>(relay)] = contact;
}

void board_model_set_tooth_profile(int channel, std::vector<SpeedPoint> profile) {
  if (channel < 0 || channel > 1) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_speed[static_cast<std::size_t>(channel)].profile = std::move(profile);
  g_has_profile[static_cast<std::size_t>(channel)].store(!g_speed[static_cast<std::size_t>(channel)].profile.empty(),
                                                        std::memory_order_release);
}

void board_model_set_capture_change(int channel, std::uint32_t value) {
  if (channel < 0 || channel > 1) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_speed[static_cast<std::size_t>(channel)].change_pending = true;
  g_speed[static_cast<std::size_t>(channel)].change_value = value;
}

void board_model_set_speed_phase(std::uint32_t counts) { board_reg_poke(off(0x8080F240u), 32, counts); }

double board_model_tooth_hz(int channel, double ms) {
  if (channel < 0 || channel > 1) return 0.0;
  std::lock_guard<std::mutex> lock(g_mutex);
  return profile_hz(g_speed[static_cast<std::size_t>(channel)].profile, ms);
}

void board_model_set_keys(std::uint16_t keys0, std::uint16_t keys1, std::uint16_t keys2) {
  board_reg_poke(off(0x8080F2F0u), 16, keys0);
  board_reg_poke(off(0x8080F2F2u), 16, keys1);
  board_reg_poke(off(0x8080F2F4u), 16, keys2);
}

bool board_model_cpu_request(std::uint16_t causes) {
  board_reg_poke(off(kCpuCause), 16, board_reg_peek(off(kCpuCause), 16) | causes);
  return cpu_request_trigger();
}

void advance_ms(std::uint32_t ms) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(clock_rate()) / 1000u;
  advance_ticks(ticks);
}

}  // namespace host
