// The host's model of the controller board's register window: a 64 KiB file of
// byte-addressed registers read and written 8, 16 or 32 bits at a time in
// big-endian order, as the board's processor sees them.
//
// Every access through the read/write calls is recorded in an access log while
// a test has turned logging on, and may be handled by a hook at its start offset: a read hook
// supplies the value answered, a write hook reacts after the value is stored.
// The board models use peek/poke to look at and change register contents
// without a log entry and without hooks. A counter records the interrupt-lock
// sections taken around register accesses. Accesses take no lock (the emulated
// CPU is the registers' only regular user) and are safe from several host
// threads; reading or clearing the log takes the interrupt lock. Hooks run on
// the accessing thread and may use any of these calls; a hook guards its own
// state when several threads access its register.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace host {

// Board address of the window's first byte and its size: the board's
// registers lie between 0x80800000 and 0x8080FFFF.
inline constexpr std::uint32_t kBoardRegBase = 0x80800000u;
inline constexpr std::uint32_t kBoardRegWindowSize = 0x10000u;

// Oldest entries are dropped beyond this many, so a long run stays bounded.
inline constexpr std::size_t kBoardRegLogCapacity = 1u << 18;

enum class BoardRegAccessKind : std::uint8_t { read, write, int_lock };

struct BoardRegAccess {
  BoardRegAccessKind kind;
  std::uint32_t offset;  // byte offset within the window (0 for int_lock)
  int width;             // 8, 16 or 32 bits (0 for int_lock)
  std::uint32_t value;   // value answered by a read or given to a write
  bool operator==(const BoardRegAccess&) const = default;
};

// A read hook answers the value of the read; stored is the register's content.
using BoardRegReadHook = std::function<std::uint32_t(std::uint32_t offset, int width, std::uint32_t stored)>;
// A write hook runs after the value has been stored.
using BoardRegWriteHook = std::function<void(std::uint32_t offset, int width, std::uint32_t value)>;

// True when width bits (8, 16 or 32) at offset lie wholly inside the window.
bool board_reg_in_window(std::uint32_t offset, int width);

// Accesses at byte offsets within the window. An access reaching outside the
// window, or of another width, throws std::out_of_range / std::invalid_argument
// and changes nothing.
std::uint8_t board_reg_read8(std::uint32_t offset);
std::uint16_t board_reg_read16(std::uint32_t offset);
std::uint32_t board_reg_read32(std::uint32_t offset);
void board_reg_write8(std::uint32_t offset, std::uint8_t value);
void board_reg_write16(std::uint32_t offset, std::uint16_t value);
void board_reg_write32(std::uint32_t offset, std::uint32_t value);

// Register contents without log entry or hook (for board models and tests).
std::uint32_t board_reg_peek(std::uint32_t offset, int width);
void board_reg_poke(std::uint32_t offset, int width, std::uint32_t value);

// Installs the hook for accesses starting at offset; an empty hook removes it.
void board_reg_set_read_hook(std::uint32_t offset, BoardRegReadHook hook);
void board_reg_set_write_hook(std::uint32_t offset, BoardRegWriteHook hook);

// The access log in order, and its clearing.
// Logging is off after a reset, so that the running controller's accesses cost
// no entry; a test that looks at the log turns it on.
void board_reg_set_logging(bool on);
std::vector<BoardRegAccess> board_reg_log();
void board_reg_clear_log();

// Counts one interrupt-lock section and marks it in the access log.
void board_reg_note_int_lock();
std::uint64_t board_reg_int_lock_count();

// All registers 0, no hooks, empty log with logging off, counter 0.
void board_regs_reset();

}  // namespace host
