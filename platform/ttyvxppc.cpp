/*
 * Drives a serial port through device entries. Init allocates a SerialParams block, hangs it in
 * the entry's control block and opens the port; the other calls find the block there, and kill
 * frees it. Reads poll the port and end either by line rules, through line_buffer, or by silence
 * after a binary frame. Writers share the write mutex and settings calls take the control mutex.
 * The receive hook stamps character times that the binary reader tests against frame_silence,
 * which is worked out again after a control code is applied.
 */
#include "platform/ttyvxppc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/console.h"
#include "host/platform_services.h"
#include "host/serial_port.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"

// Entry 0 means no speed: tty_frame_silence then answers the minimum silence, and the control call
// accepts only 1 to 12.
const std::uint32_t BaudTable[13] = {0, 110, 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// Indexed by the TTY_PROTOCOL value minus one.
const std::uint8_t ProtocolTable[2] = {TTY_LINE_MODE, TTY_BINARY_MODE};
// Counts short or failed writes of xttywrite_VxCpu; single characters from xttyputc_VxCpu are not
// counted.
std::uint32_t ttyWriteError = 0;

namespace {

constexpr const char* kPortName = "/tyCo/0";
constexpr int kDriverInitRequest = 0x1101;
constexpr std::uint32_t kInitSilenceUs = 1750;
constexpr std::uint8_t kCR = '\r';
constexpr std::uint8_t kLF = '\n';

// Null until one is registered; rs485_enable then does nothing.
Rs485EnableFn g_rs485_enable = nullptr;

// The entry holds a pointer to the slot that holds the block, and either may be null. Null here
// means the port was not initialised or has been killed.
SerialParams* params_of(const DeviceEntry* dev) {
  return dev->control_block ? static_cast<SerialParams*>(*dev->control_block) : nullptr;
}

bool own_slot(const DeviceEntry* dev) { return dev_slot(dev) == CpuSlot; }

// The control block when the entry is this slot's and has one.
SerialParams* usable(const DeviceEntry* dev) { return own_slot(dev) ? params_of(dev) : nullptr; }

bool in_range(std::intptr_t v, std::intptr_t lo, std::intptr_t hi) { return v >= lo && v <= hi; }

// A failed query counts as nothing waiting, so the readers go on polling until their timeout.
std::int32_t bytes_waiting(const SerialParams* p) {
  std::int32_t n = 0;
  return host::serial_bytes_waiting(p->port_fd, &n) == 0 ? n : 0;
}

// Timer and stamp are read within one disableTMR/restoreTMR pair: a stamp newer than the timer
// value would make the unsigned difference wrap to a huge silence.
std::uint32_t elapsed_since_last_char(const SerialParams* p) {
  std::int32_t key = 0;
  disableTMR(&key);
  const std::uint32_t elapsed = ZTGetTimer() - p->last_char_time;
  restoreTMR(key);
  return elapsed;
}

// After a 5 ms poll: an abort from the flush code ends the read (true).
bool aborted(SerialParams* p) {
  if (p->abort_flag != 1) return false;
  // Cleared on use, so one flush ends one read.
  p->abort_flag = 0;
  return true;
}

std::uint32_t read_binary(SerialParams* p, void* buf, std::int32_t len) {
  // The timeout is a number of 5 ms polls, and 0 waits without limit. A count of 3 looks at the
  // port three times, sleeps after each look and then gives up.
  std::int32_t counter = static_cast<std::int32_t>(p->timeout);
  for (;;) {
    if (p->timeout != 0 && counter <= 0) return ZTIO_TIMEOUT;
    // A frame is complete once the line has been quiet for the frame silence.
    if (bytes_waiting(p) > 0 && elapsed_since_last_char(p) > p->frame_silence)
      return static_cast<std::uint32_t>(host::serial_read(p->port_fd, buf, len));
    ZTOS_SleepMillisec(5);
    if (aborted(p)) return 0;
    if (p->timeout != 0) --counter;
  }
}

// Bytes pass from the port into line_buffer and from there, translated, to the caller. What
// follows a completed line stays buffered for the next call. Needs len of at least 1, because a
// byte is stored before the limit is tested.
std::uint32_t read_line(SerialParams* p, void* buf, std::int32_t len) {
  auto* out = static_cast<std::uint8_t*>(buf);
  std::int32_t counter = static_cast<std::int32_t>(p->timeout);
  std::int32_t collected = 0;
  for (;;) {
    if (p->timeout != 0 && counter <= 0) return ZTIO_TIMEOUT;
    if (bytes_waiting(p) > 0) {
      // Only the free tail of the buffer is offered, since bytes of an earlier call may still fill
      // the front.
      const std::int32_t room = static_cast<std::int32_t>(sizeof p->line_buffer - p->buffered);
      const int got = host::serial_read(p->port_fd, p->line_buffer + p->buffered, room);
      if (got > 0) p->buffered += static_cast<std::uint32_t>(got);
    }
    bool complete = false;
    std::uint32_t walked = 0;
    while (walked < p->buffered && !complete) {
      std::uint8_t b = p->line_buffer[walked++];
      if (b == kCR) {
        // A dropped carriage return still counts as walked but not as collected: O, K, CR, LF
        // walks 4 bytes and hands over 3.
        if (p->cr_handling == 2) continue;
        b = kLF;
      }
      out[collected++] = b;
      // With read_end 1 a line feed ends the read; a full caller buffer ends it in either mode.
      complete = (p->read_end == 1 && b == kLF) || collected >= len;
    }
    // The ranges can overlap, hence memmove.
    std::memmove(p->line_buffer, p->line_buffer + walked, p->buffered - walked);
    p->buffered -= walked;
    if (complete) return static_cast<std::uint32_t>(collected);
    // With read_end 2, whatever has arrived is handed over without waiting for a line end.
    if (p->read_end == 2 && collected > 0) return static_cast<std::uint32_t>(collected);
    ZTOS_SleepMillisec(5);
    if (aborted(p)) return 0;
    if (p->timeout != 0) --counter;
  }
}

// Reads, changes and writes back the port's hardware options; a failed read
// prints the setting's error line and changes nothing (false).
template <class Change>
bool change_hw_options(SerialParams* p, const char* error_line, Change change) {
  std::uint32_t options = 0;
  if (host::serial_get_hw_options(p->port_fd, &options) != 0) {
    host::console_printf("%s", error_line);
    return false;
  }
  host::serial_set_hw_options(p->port_fd, change(options));
  return true;
}

template <class Change>
void change_options(SerialParams* p, Change change) {
  std::uint32_t options = 0;
  // Unlike the hardware options, a failed read here is passed over without a message.
  if (host::serial_get_options(p->port_fd, &options) != 0) return;
  host::serial_set_options(p->port_fd, change(options));
}

void line_reg_update(std::uint32_t address, std::uint8_t clear, std::uint8_t set) {
  const std::uint8_t v = host::serial_line_reg_read(address);
  // Clearing comes before setting, so a bit named in both ends up set; the other bits keep their
  // value.
  host::serial_line_reg_write(address, static_cast<std::uint8_t>((v & ~clear) | set));
}

void rs485_enable(std::int32_t value) {
  if (g_rs485_enable) g_rs485_enable(value);
}

void put_byte(const DeviceEntry* dev, std::intptr_t byte) {
  // The character goes out under the write mutex. The control call holds only the control mutex at
  // this point, so the same lock is not taken twice.
  xttyputc_VxCpu(dev, static_cast<std::int32_t>(static_cast<std::uint8_t>(byte)));
}

// The settings codes 0-8 and 15 refuse a value outside their range (true).
bool refused(std::int32_t code, std::intptr_t v) {
  switch (code) {
    // These bounds keep BaudTable in range and shut out its zero entry.
    case TTY_BAUD: return !in_range(v, 1, 12);
    case TTY_BITS:
    case TTY_MODE:
    case TTY_ECHO:
    case TTY_IGNCR:
    case TTY_PROTOCOL: return !in_range(v, 1, 2);
    case TTY_STOP:
    case TTY_FLOW:
    case TTY_ENDLINE: return !in_range(v, 1, 3);
    case TTY_PARITY: return !in_range(v, 1, 5);
    // The remaining codes go to apply unchecked, which answers ZTIO_ERROR for those it does not
    // know.
    default: return false;
  }
}

// One control code with an accepted value; answers 0, or ZTIO_ERROR for a code
// the driver does not support.
std::uint32_t apply(const DeviceEntry* dev, SerialParams* p, std::int32_t code, std::intptr_t v,
                    std::intptr_t v2) {
  const auto u8 = static_cast<std::uint8_t>(v);
  switch (code) {
    case TTY_BAUD:
      p->baud_index = u8;
      host::serial_set_baud(p->port_fd, BaudTable[u8]);
      return 0;
    case TTY_BITS:
      // The field is stored only when the port's options could be read, so a failed read does not
      // change the frame silence. The stored value is the code 1 or 2, not the number of bits.
      if (change_hw_options(p, "ERROR in setting Bits for TTY Port\n", [&](std::uint32_t o) {
            return (o & ~host::kSerCsizeMask) | (v == 1 ? host::kSerCs7 : host::kSerCs8);
          }))
        p->data_bits = u8;
      return 0;
    case TTY_STOP:
      if (change_hw_options(p, "ERROR in setting Stop bits for TTY Port\n", [&](std::uint32_t o) {
            // Values 2 and 3 set the same port bit; they differ only in the frame silence, where 3
            // counts as 1.5 stop bits.
            return v == 1 ? (o & ~host::kSerStopb) : (o | host::kSerStopb);
          }))
        p->stop_bits = u8;
      return 0;
    case TTY_PARITY:
      if (change_hw_options(p, "ERROR in setting Parity for TTY Port\n", [&](std::uint32_t o) {
            if (v == 1) return o & ~(host::kSerParenb | host::kSerParodd);
            if (v == 2) return o | host::kSerParenb | host::kSerParodd;
            // Values 3, 4 and 5 all turn parity on with the odd bit clear.
            return (o | host::kSerParenb) & ~host::kSerParodd;
          }))
        p->parity = u8;
      return 0;
    case TTY_MODE: p->read_end = u8; return 0;
    case TTY_FLOW:
      change_options(p, [&](std::uint32_t o) {
        // Only 2 turns this option on; 1 and 3 both clear it.
        return v == 2 ? (o | host::kSerOptTandem) : (o & ~host::kSerOptTandem);
      });
      return 0;
    case TTY_ECHO:
      change_options(p, [&](std::uint32_t o) {
        o &= 0xFF & ~host::kSerOptEcho;
        return v == 2 ? (o | host::kSerOptEcho) : o;
      });
      return 0;
    case TTY_ENDLINE: p->line_end = u8; return 0;
    case TTY_IGNCR: p->cr_handling = u8; return 0;
    case TTY_CURSOR: put_byte(dev, 128 + v + 64 * v2); return 0;
    case TTY_CLEAR_SCREEN: put_byte(dev, 1); return 0;
    case TTY_CLEAR_LINE: put_byte(dev, 11 + v); return 0;
    case TTY_DRIVER:
      if (v == 1) {
        rs485_enable(0);
        line_reg_update(TTY_LINE_MODE_REG, 0x30, 0);
      } else {
        rs485_enable(1);
        line_reg_update(TTY_LINE_MODE_REG, 0, 0x20);
        line_reg_update(TTY_LINE_TERM_REG, 0, 0x01);
      }
      return 0;
    case TTY_PROTOCOL: p->protocol = ProtocolTable[v - 1]; return 0;
    case TTY_FLUSH:
      // A read that is polling sees the flag after its current 5 ms sleep and answers 0. With no
      // read under way, the flag waits for the next one that has to sleep.
      p->abort_flag = 1;
      host::serial_flush(p->port_fd);
      return 0;
    case TTY_LONG_CURSOR:
      // The row range is split at 50, and both bytes are shifted above it: v2 = 49, v = 5 sends
      // 177 and 133, while v2 = 50, v = 5 sends 192 and 197.
      if (v2 < 50) {
        put_byte(dev, 128 + v2);
        put_byte(dev, 128 + v);
      } else {
        put_byte(dev, 142 + v2);
        put_byte(dev, 192 + v);
      }
      return 0;
    case TTY_TIMEOUT:
      // Milliseconds become 5 ms polls, rounded up so that a short time does not turn into 0,
      // which means no limit: 1 gives 1, 12 gives 3.
      p->timeout = v == 0 ? 0 : static_cast<std::uint32_t>((v + 4) / 5);
      return 0;
    case TTY_BYTES_WAITING:
      // The value is the address of the caller's 32-bit result, so 0 is refused.
      if (v == 0) return ZTIO_ERROR;
      *reinterpret_cast<std::int32_t*>(v) = bytes_waiting(p);
      return 0;
    case TTY_UNIT_ADDRESS: p->unit_address = static_cast<std::uint32_t>(v); return 0;
    // Given in milliseconds and kept in microseconds: 5 becomes 5000.
    case TTY_MIN_SILENCE: p->min_silence = static_cast<std::uint32_t>(v * 1000); return 0;
    default: return ZTIO_ERROR;
  }
}

}  // namespace

// Takes the longest of 3.5 character times, one character time plus 1750 microseconds, and
// min_silence. With 10 bits at 9600 baud the first two are 3646 and 2792, so 3646 wins; at 115200
// baud they are 304 and 1837, so the fixed part wins.
std::uint32_t tty_frame_silence(std::uint8_t data_bits, std::uint8_t stop_bits, std::uint8_t parity,
                                std::uint8_t baud_index, std::uint32_t min_silence) {
  const double s = stop_bits == 3 ? 1.5 : static_cast<double>(stop_bits);
  // Bits per character: data_bits + 7 is the start bit plus 7 or 8 data bits, then come the stop
  // bits and a parity bit unless parity is 1.
  const double c = (data_bits + 7) + s + (parity == 1 ? 0 : 1);
  const double b = baud_index < 13 ? BaudTable[baud_index] : 0;
  if (b == 0) return min_silence;
  // Adding 0.999 before the cast rounds up, so the silence is not cut short.
  const auto a = static_cast<std::uint32_t>(c * 3.5 * 1000000.0 / b + 0.999);
  const auto one = static_cast<std::uint32_t>((c / b + 0.00175) * 1000000.0 + 0.999);
  std::uint32_t silence = a > one ? a : one;
  return silence > min_silence ? silence : min_silence;
}

// Answers 0 for a frame whose first character equals unit_address and 1 for another frame; later
// characters repeat that verdict. Line mode answers 0 and leaves the time stamp alone.
int tyIRdHookFunction(void* params, int ch) {
  auto* p = static_cast<SerialParams*>(params);
  if (!p || p->protocol == TTY_LINE_MODE) return 0;
  const std::uint32_t now = ZTGetTimer();
  // The first character after a silence decides for the whole frame.
  if (now - p->last_char_time > p->frame_silence)
    p->hook_verdict = static_cast<std::uint32_t>(ch & 0xFF) == p->unit_address ? 0 : 1;
  // Stamped after the comparison; stamped before it, the gap would be 0 and no new frame would be
  // noticed.
  p->last_char_time = now;
  return static_cast<int>(p->hook_verdict);
}

void tty_set_rs485_enable(Rs485EnableFn fn) { g_rs485_enable = fn; }

// A failure after the block is hung in the entry leaves it there, with the mutexes made so far,
// for xttyKill_VxCpu to release.
std::uint32_t xttyinit_VxCpu(const DeviceEntry* dev) {
  if (!own_slot(dev) || !dev->control_block) return ZTIO_ERROR;
  auto* p = static_cast<SerialParams*>(ZTOS_GetMem(sizeof(SerialParams)));
  if (!p) return ZTIO_ERROR;
  std::memset(p, 0, sizeof *p);
  *dev->control_block = p;
  ttyWriteError = 0;  // counted since this start
  // Zero would be a valid descriptor, so -1 marks the port as not open and kill then skips closing
  // it.
  p->port_fd = p->write_fd = -1;
  p->baud_index = 8;  // 9600 baud, 8 data bits, one stop bit, no parity
  p->data_bits = 2;
  p->stop_bits = 1;
  p->parity = 1;
  p->protocol = TTY_LINE_MODE;
  p->read_end = 2;
  p->line_end = 3;
  p->cr_handling = 1;
  p->frame_silence = kInitSilenceUs;

  const int n = dev_number(dev);
  char name[32];
  std::snprintf(name, sizeof name, "devMutex%d", n);
  p->ctl_mutex = ZTOS_CreateSemaphore(name, 1, 1);
  std::snprintf(name, sizeof name, "devWrMutex%d", n);
  p->wr_mutex = ZTOS_CreateSemaphore(name, 1, 1);
  std::snprintf(name, sizeof name, "devRdMutex%d", n);
  p->rd_mutex = ZTOS_CreateSemaphore(name, 1, 1);
  // Other device kinds keep their block and mutexes although the answer is an error.
  if (dev_kind(dev) != DEV_KIND_SERIAL) return ZTIO_ERROR;

  const int fd = host::serial_open(kPortName);
  if (fd < 0) return ZTIO_ERROR;
  p->port_fd = p->write_fd = fd;
  host::serial_set_baud(fd, 9600);
  host::serial_set_options(fd, 0);  // raw: no echo, no line editing, no XON/XOFF
  host::serial_driver_request(fd, kDriverInitRequest, 0);
  // The hook works on the block from here on, so its fields are filled in first. The result of
  // installing it is the answer of the whole call.
  const int rc = host::serial_install_rd_hook(fd, tyIRdHookFunction, p);
  p->frame_silence = kInitSilenceUs;
  return static_cast<std::uint32_t>(rc);
}

namespace {

// The null device ('0'): every transfer fails, after 100 ms.
bool null_device(const DeviceEntry* dev) {
  if (dev_kind(dev) != '0') return false;
  ZTOS_SleepMillisec(100);
  return true;
}

// The port's parameters with its write lock taken; null, with nothing taken,
// for the null device and for a port that cannot be written.
SerialParams* lock_writer(const DeviceEntry* dev) {
  // A non-null answer obliges the caller to signal wr_mutex when done.
  if (null_device(dev)) return nullptr;
  SerialParams* p = usable(dev);
  if (!p || !p->wr_mutex) return nullptr;
  ZTOS_WaitSemaphore(p->wr_mutex, -1);
  return p;
}

}  // namespace

std::uint32_t xttyopen_VxCpu(const DeviceEntry* dev) {
  SerialParams* p = usable(dev);
  if (!p || !p->ctl_mutex) return ZTIO_ERROR;
  // The control mutex stays taken on return; xttyclose_VxCpu gives it back.
  ZTOS_WaitSemaphore(p->ctl_mutex, -1);
  return 0;
}

std::uint32_t xttyclose_VxCpu(const DeviceEntry* dev) {
  SerialParams* p = usable(dev);
  if (!p || !p->ctl_mutex) return ZTIO_ERROR;
  ZTOS_SignalSemaphore(p->ctl_mutex);
  return 0;
}

std::uint32_t xttyread_VxCpu(const DeviceEntry* dev, void* buf, std::int32_t len) {
  if (null_device(dev)) return ZTIO_ERROR;
  SerialParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  if (!own_slot(dev)) ZTOS_SleepSeconds(1);
  // Stops here because both readers rely on a positive length.
  if (len <= 0) return 0;
  return p->protocol == TTY_BINARY_MODE ? read_binary(p, buf, len) : read_line(p, buf, len);
}

std::uint32_t xttywrite_VxCpu(const DeviceEntry* dev, const void* buf, std::int32_t len) {
  SerialParams* p = lock_writer(dev);
  if (!p) return ZTIO_ERROR;
  if (len > 0) {
    const auto* src = static_cast<const char*>(buf);
    // The line end is built in the driver's own copy: the caller's bytes stay
    // as they are and need no spare byte behind them.
    std::string line;
    const char* data = src;
    std::size_t n = static_cast<std::size_t>(len);
    if (p->protocol == TTY_LINE_MODE && (p->line_end == 2 || p->line_end == 3)) {
      // The caller's last byte is replaced, whatever it is: O, K, LF with line_end 3 goes out as
      // O, K, CR, LF. With line_end 1 the bytes are sent unchanged.
      line.assign(src, n - 1);
      line += p->line_end == 2 ? "\r" : "\r\n";
      data = line.data();
      n = line.size();
    }
    int written = 0;
    if (dev_kind(dev) != ' ') {
      host::serial_line_reg_write(TTY_TX_ENABLE_REG, 1);
      written = host::serial_write(p->write_fd, data, static_cast<std::int32_t>(n));
    }
    // The call still answers 0 after a short write; this counter is where it shows.
    if (written < static_cast<int>(n)) ++ttyWriteError;
  }
  ZTOS_SignalSemaphore(p->wr_mutex);
  return 0;
}

std::uint32_t xttygetc_VxCpu(const DeviceEntry* dev) {
  if (null_device(dev)) return ZTIO_ERROR;
  if (dev_kind(dev) == ' ') return 0;
  if (!own_slot(dev))
    for (;;) ZTOS_SleepSeconds(1);  // another board's port is never read here
  SerialParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  std::uint32_t steps = 0;
  for (;;) {
    if (bytes_waiting(p) >= 1) {
      std::uint8_t ch = 0;
      // A read that yields nothing falls through to the sleep and counts as a step.
      if (host::serial_read(p->port_fd, &ch, 1) == 1) return ch;
    }
    ZTOS_SleepMillisec(10);
    // The count is used up in 10 ms steps here, against 5 ms in the block reads: a count of 3
    // gives up after 30 ms.
    if (p->timeout != 0 && ++steps >= p->timeout) return ZTIO_TIMEOUT;
  }
}

std::uint32_t xttyputc_VxCpu(const DeviceEntry* dev, std::int32_t ch) {
  SerialParams* p = lock_writer(dev);
  if (!p) return ZTIO_ERROR;
  if (dev_kind(dev) != ' ') {
    // Only the low eight bits are sent, with no line end added.
    const auto byte = static_cast<std::uint8_t>(ch);
    host::serial_write(p->write_fd, &byte, 1);
  }
  ZTOS_SignalSemaphore(p->wr_mutex);
  return 0;
}

std::uint32_t xttycntl_VxCpu(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                             std::intptr_t value2) {
  SerialParams* p = usable(dev);
  if (!p || !p->ctl_mutex) return ZTIO_ERROR;
  ZTOS_WaitSemaphore(p->ctl_mutex, -1);
  // Tested under the mutex because a refused speed still changes the port; both ways out give the
  // mutex back.
  if (refused(code, value)) {
    if (code == TTY_BAUD) {  // a bad speed falls back to 38400 baud
      p->baud_index = 10;
      host::serial_set_baud(p->port_fd, BaudTable[10]);
    }
    ZTOS_SignalSemaphore(p->ctl_mutex);
    return ZTIO_ERROR;
  }
  const std::uint32_t result = apply(dev, p, code, value, value2);
  // Must follow apply, since speed, character format or minimum silence may just have changed and
  // the frame tests depend on the result.
  p->frame_silence = tty_frame_silence(p->data_bits, p->stop_bits, p->parity, p->baud_index, p->min_silence);
  ZTOS_SignalSemaphore(p->ctl_mutex);
  return result;
}

std::uint32_t xttyKill_VxCpu(const DeviceEntry* dev) {
  SerialParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  if (p->port_fd >= 0) {
    // The hook holds a pointer to this block, so it is taken out before the port is closed and the
    // memory freed.
    host::serial_install_rd_hook(p->port_fd, nullptr, nullptr);
    host::serial_close(p->port_fd);
  }
  // A handle of 0 was never created and is skipped.
  for (std::int32_t sem : {p->ctl_mutex, p->wr_mutex, p->rd_mutex})
    if (sem) ZTOS_CloseSemaphore(sem);
  ZTOS_FreeMem(p, sizeof *p);
  *dev->control_block = nullptr;
  return 0;
}
