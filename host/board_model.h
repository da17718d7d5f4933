// The host's model of the controller board behind its register window.
//
// Built on the register file (host/board_regs.h): most registers are plain
// storage; the model adds what the drivers rely on:
// * the SPI engine's done bit, which reads 1 after a settable number of polls
//   following a start (or never);
// * the output current readbacks, computed from the duty and period that the
//   drivers command (only while the board's outputs are released and, for the
//   actuators, enabled), with faults injectable per channel;
// * a test action on reads of the board control word, so that a test can make
//   another task run in the middle of a driver's change of that word;
// * the register map, against which the access log is checked: an access to an
//   address the drivers do not use is an error in tests;
// * the analog inputs, set in milliamperes;
// * the discrete inputs: a 1 ms sample clock shifts each input's waveform
//   (described by tests at millisecond resolution) into the current sample and
//   the four earlier ones; the relay readbacks follow the relay register after a
//   settable delay, unless a contact is stuck;
// * the speed channels: tooth-period captures generated from a tooth frequency
//   profile per channel (steps, ramps, dropouts, no signal), the tooth counter,
//   and a newest capture that can change between two reads;
// * the CPU request interrupt: causes raised by tests, delivered to the
//   connected handler, cleared by the acknowledge register;
// * the front-panel keys as settable bitmaps.
// The sample clock and the captures follow the kernel's clock
// (host::kernel_time_us), so advance_ms moves them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "host/board_regs.h"

namespace host {

// Board addresses of the registers the model gives behaviour.
inline constexpr std::uint32_t kBoardCtrlWord = 0x8080F040u;
inline constexpr std::uint32_t kBoardStatusWord = 0x8080F042u;
inline constexpr std::uint32_t kSpiControl = 0x8080F080u;

// Resets the register file and installs the model (every register 0, the SPI
// engine done after one poll, no faults, no control-word action).
void board_model_reset();

// True when the board uses the register at the address with this width and
// direction.
bool board_model_known(std::uint32_t address, int width, bool write);
// The logged accesses that hit no register of the map (empty when all is well).
std::vector<BoardRegAccess> board_model_unknown_accesses();
// The logged writes, in order.
std::vector<BoardRegAccess> board_model_writes();

// Polls of the SPI control register after a start until the done bit reads 1;
// a negative count means never.
void board_model_set_spi_done_after(int reads);

// Runs on every read of the board control word, between the read and the value
// it answers (empty: none).
void board_model_set_ctrl_read_action(std::function<void()> action);

// Board status word (emergency stop, converter faults, backlight fault).
void board_model_set_status(std::uint16_t status);

// Readback faults of an output channel (0..7).
enum class ReadbackFault : std::uint8_t {
  none,
  open_load,   // no current flows: the readbacks read 0 mA
  stuck_high,  // the readback converter reads full scale
  offset,      // the readbacks read the current plus an offset in mA
};
inline constexpr int kReadbackSource = 1;
inline constexpr int kReadbackReturn = 2;
void board_model_set_readback_fault(int channel, ReadbackFault fault, float offset_ma = 0.0f,
                                    int sides = kReadbackSource | kReadbackReturn);

// Current in mA flowing in an output channel's load as the commanded duty and
// period give it (0 while the outputs are locked or the actuator is disabled).
float board_model_output_ma(int channel);

// ---- Analog inputs ----

// Analog input register of a channel (0..7) set to the converter value of the
// current in mA (nearest count, held within the signed 16-bit range).
void board_model_set_analog_in_ma(int channel, float ma);

// ---- Discrete inputs and relay readbacks ----

// From the whole millisecond `ms` of kernel time on, the input reads `level`.
struct DiEdge {
  std::uint64_t ms;
  bool level;
};
// Waveform of a discrete input (0..19): `initial` before the first edge, then
// each edge's level from its millisecond on (edges in time order).
void board_model_set_di_waveform(int input, bool initial, std::vector<DiEdge> edges);
// The relay readbacks show a relay write this many milliseconds later.
void board_model_set_relay_delay_ms(std::uint32_t ms);
enum class RelayContact : std::uint8_t { follows, stuck_open, stuck_closed };
void board_model_set_relay_contact(int relay, RelayContact contact);

// ---- Speed channels ----

// A point of a tooth frequency profile: `hz` at kernel time `ms`. Between points
// the frequency is interpolated linearly, before the first and after the last it
// holds; two points at the same time make a step. A frequency of 0 or less is no
// signal: every capture then reads full range (0xFFFFFFFF).
struct SpeedPoint {
  double ms;
  double hz;
};
// The profile of speed channel 0 or 1; an empty profile leaves the capture
// registers as they are stored (0 after a reset: nothing captured yet).
void board_model_set_tooth_profile(int channel, std::vector<SpeedPoint> profile);
// The next read of the channel's newest capture answers `value`; the reads after
// it answer the generated capture again.
void board_model_set_capture_change(int channel, std::uint32_t value);
// Phase between the two channels, in 64 MHz counts.
void board_model_set_speed_phase(std::uint32_t counts);
// The tooth frequency of the profile at kernel time `ms`.
double board_model_tooth_hz(int channel, double ms);

// ---- Front panel ----

// Pressed keys of the three key registers 0x8080F2F0, 0x8080F2F2, 0x8080F2F4.
void board_model_set_keys(std::uint16_t keys0, std::uint16_t keys1, std::uint16_t keys2);

// ---- CPU request interrupt ----

inline constexpr std::uint16_t kCpuRqstWatchdog = 0x1;
inline constexpr std::uint16_t kCpuRqstPowerFail = 0x2;
inline constexpr std::uint16_t kCpuRqstOneMs = 0x4;
// Raises the causes in the cause register and delivers the interrupt to the
// connected handler; answers whether a handler ran. Acknowledged causes leave
// the register.
bool board_model_cpu_request(std::uint16_t causes);

// Advances the kernel's manual clock by whole milliseconds (5 ms per tick at
// the default rate).
void advance_ms(std::uint32_t ms);

}  // namespace host
