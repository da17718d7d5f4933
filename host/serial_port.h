// The board's serial port "/tyCo/0" as a pseudo-terminal of this host.
//
// The first open creates the pseudo-terminal; any serial tool can attach to
// its peer end. The port keeps the terminal settings (speed, character format,
// XON/XOFF) on the peer end, where `stty -F <path>` shows them, and keeps the
// peer end open itself so that tools may come and go.
//
// Like the board's port, the pseudo-terminal stays for the whole process: the
// application's last close (the stop of a service reset) ends its use of the
// port, not the port, so that a tool that holds the peer end open is answered
// by the next start without opening it again. Each use begins, at its first
// open, as at power-up: no hook, nothing received, 9600 baud, 8 data bits, one
// stop bit, no parity, no echo or XON/XOFF; what the peer sent before it is
// dropped, and so is what it sends while no descriptor is open. The first open
// of each use prints the path on the console ("Serial port /tyCo/0 is at
// /dev/pts/N"), the same one each time.
//
// A host receive thread reads what the peer sends and, for every chunk, runs
// the installed receive hook as an interrupt (host::run_interrupt, under the
// interrupt lock) once per character; the hook reads the microsecond timer to
// time-stamp the character. Characters the hook keeps go into the port's
// receive buffer, where reads take them without waiting. Writes never wait
// either: what the peer end cannot take now is not written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// Receive hook: called at interrupt level with its argument and the received
// character; a nonzero answer drops the character.
using SerialRdHook = int (*)(void* arg, int ch);

// Hardware option word (character format).
inline constexpr std::uint32_t kSerCsizeMask = 0x0C;
inline constexpr std::uint32_t kSerCs7 = 0x08;
inline constexpr std::uint32_t kSerCs8 = 0x0C;
inline constexpr std::uint32_t kSerStopb = 0x20;   // two stop bits
inline constexpr std::uint32_t kSerParenb = 0x40;  // parity enabled
inline constexpr std::uint32_t kSerParodd = 0x80;  // odd parity

// Terminal option word (line handling).
inline constexpr std::uint32_t kSerOptEcho = 0x01;    // echo received characters
inline constexpr std::uint32_t kSerOptTandem = 0x08;  // XON/XOFF flow control

// Receive buffer of the port, in bytes.
inline constexpr std::size_t kSerRxBuffer = 512;

// Opens a port by name ("/tyCo/0" is the only one): a descriptor (>= 0), or -1.
int serial_open(const char* name);
// Closes a descriptor; the last one ends the application's use of the port
// (its hook and received bytes go), the pseudo-terminal stays. 0 or -1.
int serial_close(int fd);

// Settings; each answers 0, or -1 for a bad descriptor or value.
int serial_set_baud(int fd, std::uint32_t baud);
int serial_get_hw_options(int fd, std::uint32_t* options);
int serial_set_hw_options(int fd, std::uint32_t options);
int serial_get_options(int fd, std::uint32_t* options);
int serial_set_options(int fd, std::uint32_t options);
// A request for the board's serial driver; recorded, answers 0.
int serial_driver_request(int fd, int request, std::intptr_t arg);
// Receive hook of the port (nullptr removes it).
int serial_install_rd_hook(int fd, SerialRdHook hook, void* arg);

// Data; reads and writes never wait.
int serial_bytes_waiting(int fd, std::int32_t* count);
// Takes up to len received bytes; the count.
int serial_read(int fd, void* buf, std::int32_t len);
// Writes up to len bytes to the peer; the count written (short when the peer
// end is full), -1 for a bad descriptor.
int serial_write(int fd, const void* buf, std::int32_t len);
// Discards the received bytes and what waits for the peer.
int serial_flush(int fd);

// Byte registers of the serial line interface (line driver mode, transmitter
// enable); other addresses read 0 and ignore writes.
std::uint8_t serial_line_reg_read(std::uint32_t address);
void serial_line_reg_write(std::uint32_t address, std::uint8_t value);

// ---- Host side (tests, loader) -------------------------------------------------

// Path of the peer end of the named port; "" while no descriptor is open.
std::string serial_peer_path(const char* name);
// Characters the receive thread has handed to the hook (or straight to the
// buffer), dropped ones included.
std::uint64_t serial_received_count();
// The speed last set (0 while the port is not open).
std::uint32_t serial_baud();
// The last driver request and its argument (-1 when none was made).
int serial_last_driver_request(std::intptr_t* arg);
// Makes reading the hardware options fail, as a broken driver would.
void serial_fail_option_reads(bool fail);
// The end of the process, for tests that begin anew in one: closes every
// descriptor, ends the pseudo-terminal and its receive thread, clears the line
// registers and the records above.
void serial_reset();

}  // namespace host
