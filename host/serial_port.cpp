#include "host/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/console.h"
#include "host/kernel.h"

namespace host {

namespace {

constexpr const char* kPortName = "/tyCo/0";

// The pseudo-terminal lives from the first open until serial_reset(): the
// application's last close (the stop of a service reset) ends its use of the
// port, and the next open (the restart) takes the same pseudo-terminal again,
// with the state of a power-up.
struct Port {
  int master = -1;
  int slave = -1;  // kept open so that the peer end survives tools coming and going
  int wake[2] = {-1, -1};
  std::string path;

  // Guarded by Serial::m.
  bool in_use = false;    // the application holds a descriptor
  std::uint64_t run = 0;  // numbers the uses: a use never takes bytes read during the one before
  bool ended = false;     // the receive thread has closed the descriptors
  SerialRdHook hook = nullptr;
  void* hook_arg = nullptr;
  std::deque<std::uint8_t> rx;
  std::uint32_t hw_options = kSerCs8;
  std::uint32_t options = 0;
  std::uint32_t baud = 9600;
};

struct Serial {
  std::mutex m;
  std::condition_variable threads_cv;
  int live_threads = 0;
  std::shared_ptr<Port> port;
  std::map<int, std::shared_ptr<Port>> handles;
  int next_handle = 3;
  std::uint64_t received = 0;
  int last_request = -1;
  std::intptr_t last_request_arg = 0;
  bool fail_option_reads = false;
  std::map<std::uint32_t, std::uint8_t> line_regs;
};

Serial& ser() {
  static Serial* s = new Serial;
  return *s;
}

std::shared_ptr<Port> port_of(int fd) {
  auto it = ser().handles.find(fd);
  return it == ser().handles.end() ? nullptr : it->second;
}

speed_t speed_of(std::uint32_t baud) {
  switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

// Puts the port's settings on the peer end, where serial tools and stty see
// them. Echo is the port's own business (it answers the peer), so the peer end
// itself stays raw apart from XON/XOFF.
void apply_termios(const Port& p) {
  if (p.ended) return;
  termios t{};
  if (tcgetattr(p.slave, &t) != 0) return;
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD);
  t.c_cflag |= ((p.hw_options & kSerCsizeMask) == kSerCs7) ? CS7 : CS8;
  if (p.hw_options & kSerStopb) t.c_cflag |= CSTOPB;
  if (p.hw_options & kSerParenb) t.c_cflag |= PARENB;
  if (p.hw_options & kSerParodd) t.c_cflag |= PARODD;
  t.c_cflag |= CREAD | CLOCAL;
  if (p.options & kSerOptTandem) t.c_iflag |= IXON;
  cfsetispeed(&t, speed_of(p.baud));
  cfsetospeed(&t, speed_of(p.baud));
  tcsetattr(p.slave, TCSANOW, &t);
}

// Whether the port is still in the use during which a chunk was read (ser().m held).
bool same_use(const Port& p, std::uint64_t run) { return p.in_use && p.run == run; }

// Hands one chunk, read during use `run`, to the hook, character by character,
// at interrupt level; answers the characters to echo. What is left of it once
// that use has ended is dropped.
std::vector<std::uint8_t> deliver(const std::shared_ptr<Port>& p, std::uint64_t run, const std::uint8_t* data,
                                  std::size_t n) {
  std::vector<std::uint8_t> echo;
  run_interrupt([&] {
    for (std::size_t i = 0; i < n; ++i) {
      SerialRdHook hook;
      void* arg;
      {
        std::lock_guard<std::mutex> lk(ser().m);
        if (!same_use(*p, run)) return;
        hook = p->hook;
        arg = p->hook_arg;
      }
      const bool drop = hook && hook(arg, data[i]) != 0;
      std::lock_guard<std::mutex> lk(ser().m);
      ++ser().received;
      if (drop || !same_use(*p, run)) continue;
      if (p->rx.size() < kSerRxBuffer) p->rx.push_back(data[i]);
      if (p->options & kSerOptEcho) echo.push_back(data[i]);
    }
  });
  return echo;
}

void receive_thread(std::shared_ptr<Port> p) {
  std::uint8_t buf[256];
  for (;;) {
    pollfd fds[2] = {{p->master, POLLIN, 0}, {p->wake[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // The chunk is read under the lock, so that it belongs to the use in which
    // it was read: an open clears what the peer sent before it.
    ssize_t n;
    std::uint64_t run;
    bool in_use;
    {
      std::lock_guard<std::mutex> lk(ser().m);
      n = ::read(p->master, buf, sizeof buf);
      run = p->run;
      in_use = p->in_use;
    }
    if (n <= 0) {
      if (n < 0 && errno != EAGAIN && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Between two uses nobody listens on the line: what the peer sends then is lost.
    if (!in_use) continue;
    const std::vector<std::uint8_t> echo = deliver(p, run, buf, static_cast<std::size_t>(n));
    if (!echo.empty()) (void)!::write(p->master, echo.data(), echo.size());
  }
  // The thread owns the descriptors; the others use them only under the lock
  // and only while the port has not ended.
  std::lock_guard<std::mutex> lk(ser().m);
  ::close(p->master);
  ::close(p->slave);
  ::close(p->wake[0]);
  ::close(p->wake[1]);
  p->in_use = false;
  p->ended = true;
  if (ser().port == p) ser().port = nullptr;  // a failed poll: the next open makes a new one
  --ser().live_threads;
  ser().threads_cv.notify_all();
}

std::shared_ptr<Port> create_port() {
  auto p = std::make_shared<Port>();
  p->master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (p->master < 0) return nullptr;
  char name[128];
  if (::grantpt(p->master) != 0 || ::unlockpt(p->master) != 0 || ::ptsname_r(p->master, name, sizeof name) != 0 ||
      ::pipe2(p->wake, O_CLOEXEC) != 0) {
    ::close(p->master);
    return nullptr;
  }
  p->path = name;
  p->slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (p->slave < 0) {
    ::close(p->master);
    ::close(p->wake[0]);
    ::close(p->wake[1]);
    return nullptr;
  }
  ::fcntl(p->master, F_SETFL, ::fcntl(p->master, F_GETFL) | O_NONBLOCK);
  apply_termios(*p);
  return p;
}

// The first open of a use (ser().m held): the port as at power-up, with no
// hook, nothing received and the default settings, and without what the peer
// sent before it; the peer end and what waits there for the peer stay.
void begin_use(Port& p) {
  p.hook = nullptr;
  p.hook_arg = nullptr;
  p.rx.clear();
  p.hw_options = kSerCs8;
  p.options = 0;
  p.baud = 9600;
  tcflush(p.master, TCIFLUSH);
  apply_termios(p);
  ++p.run;
  p.in_use = true;
}

// The last close of a use (ser().m held): the hook and the received bytes go,
// the pseudo-terminal stays.
void end_use(Port& p) {
  p.in_use = false;
  p.hook = nullptr;
  p.hook_arg = nullptr;
  p.rx.clear();
}

}  // namespace

int serial_open(const char* name) {
  if (!name || std::strcmp(name, kPortName) != 0) return -1;
  std::shared_ptr<Port> p;
  int fd;
  bool begun = false;
  {
    std::lock_guard<std::mutex> lk(ser().m);
    if (!ser().port) {
      p = create_port();
      if (!p) return -1;
      ser().port = p;
      ++ser().live_threads;
      std::thread(receive_thread, p).detach();
    }
    p = ser().port;
    if (!p->in_use) {
      begin_use(*p);
      begun = true;
    }
    fd = ser().next_handle++;
    ser().handles[fd] = p;
  }
  // Each start names the port, the same path as long as this process runs.
  if (begun) console_printf("Serial port %s is at %s\n", kPortName, p->path.c_str());
  return fd;
}

int serial_close(int fd) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  ser().handles.erase(fd);
  for (const auto& [h, q] : ser().handles)
    if (q == p) return 0;
  end_use(*p);
  return 0;
}

int serial_set_baud(int fd, std::uint32_t baud) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p || speed_of(baud) == B0) return -1;
  p->baud = baud;
  apply_termios(*p);
  return 0;
}

int serial_get_hw_options(int fd, std::uint32_t* options) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p || ser().fail_option_reads) return -1;
  *options = p->hw_options;
  return 0;
}

int serial_set_hw_options(int fd, std::uint32_t options) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  p->hw_options = options;
  apply_termios(*p);
  return 0;
}

int serial_get_options(int fd, std::uint32_t* options) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  *options = p->options;
  return 0;
}

int serial_set_options(int fd, std::uint32_t options) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  p->options = options;
  apply_termios(*p);
  return 0;
}

int serial_driver_request(int fd, int request, std::intptr_t arg) {
  std::lock_guard<std::mutex> lk(ser().m);
  if (!port_of(fd)) return -1;
  ser().last_request = request;
  ser().last_request_arg = arg;
  return 0;
}

int serial_install_rd_hook(int fd, SerialRdHook hook, void* arg) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  p->hook = hook;
  p->hook_arg = arg;
  return 0;
}

int serial_bytes_waiting(int fd, std::int32_t* count) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  *count = static_cast<std::int32_t>(p->rx.size());
  return 0;
}

int serial_read(int fd, void* buf, std::int32_t len) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  auto* out = static_cast<std::uint8_t*>(buf);
  std::int32_t n = 0;
  while (n < len && !p->rx.empty()) {
    out[n++] = p->rx.front();
    p->rx.pop_front();
  }
  return n;
}

int serial_write(int fd, const void* buf, std::int32_t len) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p || p->ended) return -1;
  if (len <= 0) return 0;
  const ssize_t n = ::write(p->master, buf, static_cast<std::size_t>(len));
  return n < 0 ? 0 : static_cast<int>(n);
}

int serial_flush(int fd) {
  std::lock_guard<std::mutex> lk(ser().m);
  std::shared_ptr<Port> p = port_of(fd);
  if (!p) return -1;
  p->rx.clear();
  if (!p->ended) tcflush(p->master, TCIOFLUSH);
  return 0;
}

std::uint8_t serial_line_reg_read(std::uint32_t address) {
  std::lock_guard<std::mutex> lk(ser().m);
  auto it = ser().line_regs.find(address);
  return it == ser().line_regs.end() ? 0 : it->second;
}

void serial_line_reg_write(std::uint32_t address, std::uint8_t value) {
  std::lock_guard<std::mutex> lk(ser().m);
  ser().line_regs[address] = value;
}

std::string serial_peer_path(const char* name) {
  std::lock_guard<std::mutex> lk(ser().m);
  if (!name || std::strcmp(name, kPortName) != 0 || !ser().port || !ser().port->in_use) return "";
  return ser().port->path;
}

std::uint64_t serial_received_count() {
  std::lock_guard<std::mutex> lk(ser().m);
  return ser().received;
}

std::uint32_t serial_baud() {
  std::lock_guard<std::mutex> lk(ser().m);
  return ser().port && ser().port->in_use ? ser().port->baud : 0;
}

int serial_last_driver_request(std::intptr_t* arg) {
  std::lock_guard<std::mutex> lk(ser().m);
  if (arg) *arg = ser().last_request_arg;
  return ser().last_request;
}

void serial_fail_option_reads(bool fail) {
  std::lock_guard<std::mutex> lk(ser().m);
  ser().fail_option_reads = fail;
}

void serial_reset() {
  std::unique_lock<std::mutex> lk(ser().m);
  ser().handles.clear();
  if (std::shared_ptr<Port> p = ser().port) {
    end_use(*p);
    (void)!::write(p->wake[1], "x", 1);
    ser().port = nullptr;
  }
  // Call from a thread that does not hold the CPU: a receive thread may need it
  // once more before it sees its port ended.
  ser().threads_cv.wait(lk, [] { return ser().live_threads == 0; });
  ser().received = 0;
  ser().last_request = -1;
  ser().last_request_arg = 0;
  ser().fail_option_reads = false;
  ser().line_regs.clear();
}

}  // namespace host
