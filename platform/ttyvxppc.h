// Serial-port device: the driver behind device 1, the board's serial port
// "/tyCo/0". Line mode behaves like a terminal line; binary mode delivers whole
// frames delimited by line silence (Modbus RTU): the receive hook time-stamps
// every character and drops frames that do not begin with this unit's address,
// and a read completes only after the line has been quiet for the frame
// silence. Settings arrive as control codes.
#pragma once
#include <cstdint>

#include "platform/ztiodev.h"

// Serial control block (allocated by init).
struct SerialParams {
  std::int32_t ctl_mutex;        // control and open/close
  std::int32_t wr_mutex;         // write and putc
  std::int32_t rd_mutex;         // created and deleted only
  std::int32_t port_fd;          // control and reads
  std::int32_t write_fd;         // writes
  std::uint8_t baud_index;       // 1-12, index into BaudTable
  std::uint8_t data_bits;        // 1 = 7 bits, 2 = 8 bits
  std::uint8_t stop_bits;        // 1 = one, 2 = two, 3 = one and a half
  std::uint8_t parity;           // 1 none, 2 odd, 3-5 even
  std::uint8_t protocol;         // 1 line mode, 2 binary frame mode
  std::uint8_t read_end;         // 1 a line read ends at LF, 2 it returns what arrived
  std::uint8_t line_end;         // 1 unchanged, 2 CR, 3 CR LF
  std::uint8_t cr_handling;      // 1 received CR becomes LF, 2 it is dropped
  std::uint32_t timeout;         // 5 ms steps, 0 = for ever
  std::uint32_t last_char_time;  // microsecond timer at the last received character
  std::uint32_t frame_silence;   // microseconds of silence that end a frame
  std::uint32_t min_silence;     // microseconds
  std::uint32_t abort_flag;      // set by flush, seen and cleared by a waiting read
  std::uint32_t unit_address;    // first byte a received binary frame must have
  std::uint32_t buffered;        // bytes kept in line_buffer
  std::uint8_t line_buffer[256];
  std::uint32_t hook_verdict;    // 1: drop the characters of the current frame
};

inline constexpr std::uint8_t TTY_LINE_MODE = 1;
inline constexpr std::uint8_t TTY_BINARY_MODE = 2;

// Control codes.
inline constexpr std::int32_t TTY_BAUD = 0;
inline constexpr std::int32_t TTY_BITS = 1;
inline constexpr std::int32_t TTY_STOP = 2;
inline constexpr std::int32_t TTY_PARITY = 3;
inline constexpr std::int32_t TTY_MODE = 4;
inline constexpr std::int32_t TTY_FLOW = 5;
inline constexpr std::int32_t TTY_ECHO = 6;
inline constexpr std::int32_t TTY_ENDLINE = 7;
inline constexpr std::int32_t TTY_IGNCR = 8;
inline constexpr std::int32_t TTY_CURSOR = 11;
inline constexpr std::int32_t TTY_CLEAR_SCREEN = 12;
inline constexpr std::int32_t TTY_CLEAR_LINE = 13;
inline constexpr std::int32_t TTY_DRIVER = 14;
inline constexpr std::int32_t TTY_PROTOCOL = 15;
inline constexpr std::int32_t TTY_FLUSH = 16;
inline constexpr std::int32_t TTY_LONG_CURSOR = 19;
inline constexpr std::int32_t TTY_TIMEOUT = 20;
inline constexpr std::int32_t TTY_BYTES_WAITING = 23;
inline constexpr std::int32_t TTY_UNIT_ADDRESS = 26;
inline constexpr std::int32_t TTY_MIN_SILENCE = 27;

// Board byte registers of the serial line interface.
inline constexpr std::uint32_t TTY_LINE_MODE_REG = 0x80011004u;
inline constexpr std::uint32_t TTY_TX_ENABLE_REG = 0x80011048u;
inline constexpr std::uint32_t TTY_LINE_TERM_REG = 0x8001104Cu;

extern const std::uint32_t BaudTable[13];
extern const std::uint8_t ProtocolTable[2];
// Short writes since start.
extern std::uint32_t ttyWriteError;

// Inter-frame silence in microseconds for the settings: the largest of three and
// a half character times, one character time plus 1.75 ms, and the minimum.
std::uint32_t tty_frame_silence(std::uint8_t data_bits, std::uint8_t stop_bits, std::uint8_t parity,
                                std::uint8_t baud_index, std::uint32_t min_silence);

// Receive hook of the port (interrupt level); nonzero drops the character.
int tyIRdHookFunction(void* params, int ch);

// The board's RS-485 line-driver enable (set by the board layer; nullptr: not
// wired, nothing is called).
using Rs485EnableFn = std::int32_t (*)(std::int32_t value);
void tty_set_rs485_enable(Rs485EnableFn fn);

// Operations of the serial entry.
std::uint32_t xttyinit_VxCpu(const DeviceEntry* dev);
std::uint32_t xttyopen_VxCpu(const DeviceEntry* dev);
std::uint32_t xttyclose_VxCpu(const DeviceEntry* dev);
std::uint32_t xttyread_VxCpu(const DeviceEntry* dev, void* buf, std::int32_t len);
std::uint32_t xttywrite_VxCpu(const DeviceEntry* dev, const void* buf, std::int32_t len);
std::uint32_t xttygetc_VxCpu(const DeviceEntry* dev);
std::uint32_t xttyputc_VxCpu(const DeviceEntry* dev, std::int32_t ch);
std::uint32_t xttycntl_VxCpu(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                             std::intptr_t value2);
// Release at the stop: removes the receive hook, closes the port, deletes the
// semaphores that exist and frees the control block; 0.
std::uint32_t xttyKill_VxCpu(const DeviceEntry* dev);
