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
//   address the drivers do not use is an error in tests.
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

// Advances the kernel's manual clock by whole milliseconds (5 ms per tick at
// the default rate).
void advance_ms(std::uint32_t ms);

}  // namespace host
