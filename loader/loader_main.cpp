// The loader program: plays the platform's part on a Linux host. It prepares the
// root folder, starts the kernel with the real clock, offers the platform's
// event list and logs every event and state message, starts the module with
// tRGStart from a platform process, and stops it with tRGEnd on SIGINT/SIGTERM/SIGHUP
// (whenever one comes: during the start or a reset it is taken once that has ended).
// Exit status: 0 after a stop, 1 when the start failed, 2 for bad arguments.
#include <malloc.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "executive/appmain.h"
#include "host/accounts.h"
#include "host/board_chips.h"
#include "host/console.h"
#include "host/kernel.h"
#include "loader/app_link.h"
#include "loader/loader_settings.h"
#include "loader/module_bindings.h"
#include "loader/platform_events.h"
#include "loader/platform_substitute.h"
#include "loader/tick_recorder.h"
#include "host/platform_services.h"

namespace {

// Priorities of the platform's own processes: the reader of the event list and
// the process from which the module is started and stopped.
constexpr int kEventReaderPriority = 30;
constexpr int kPlatformCallPriority = 50;
constexpr int kPermissiveWatchPriority = 60;

void usage() {
  std::fprintf(stderr,
               "usage: controller [--root DIR] [--port-offset N] [--sim]\n"
               "                  [--map ADDRESS[:PORT]=LOOPBACK_PORT]... [--part-number TEXT]\n"
               "                  [--accounts FILE] [--strict] [--listing FILE] [--listen ADDRESS]\n"
               "                  [--operator-password-file FILE] [--tick-record FILE]\n");
}

void state_line(const std::string& text) {
  std::printf("%s loader: %s\n", host::time_stamp().c_str(), text.c_str());
  std::fflush(stdout);
}

bool make_dirs(const std::string& path) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Runs an entry of the module in a platform process and waits for its answer.
std::uint32_t call_in_platform_process(const char* name, std::uint32_t (*entry)()) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::uint32_t result = 0;
  const host::TaskId id = host::task_spawn(name, kPlatformCallPriority, 0, 0, [&] {
    const std::uint32_t r = entry();
    std::lock_guard<std::mutex> lk(m);
    result = r;
    done = true;
    cv.notify_all();
  });
  if (!id) return kAppRefused;
  std::unique_lock<std::mutex> lk(m);
  cv.wait(lk, [&] { return done; });
  return result;
}

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// The platform's reset of the application: the module's stop (every stop
// step), then a new start in this process. What survives is what the save file
// holds; the start releases the I/O lock, the stop has closed every session.
void reset_application() {
  state_line("reset requested: stopping the application");
  const std::uint32_t stopped = call_in_platform_process("tPlatformStop", tRGEnd);
  if (stopped != kAppStartOK) {
    state_line("reset: stop refused (" + hex(stopped) + ")");
    return;
  }
  state_line("reset: starting the application again");
  const std::uint32_t started = call_in_platform_process("tPlatformStart", tRGStart);
  state_line(started == kAppStartOK ? "reset: started" : "reset: start failed (" + hex(started) + ")");
}

// Takes the stop signals pending now out, without waiting (a pending reset
// request stays).
void discard_pending_stop_signals() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  const timespec now{};
  while (sigtimedwait(&stops, nullptr, &now) > 0) {
  }
}

// The heap is set up for a real-time program before any task runs, so that
// no single step of the start-up (or of a reset) holds the emulated CPU for
// milliseconds on the allocator's account:
// - no fast bins: the allocator would keep the small blocks freed at start-up
//   unmerged and merge them all at once at the next large free; without them
//   each free merges its own block;
// - all memory from the one heap (the emulated CPU's thread included), never
//   handed back, and the heap's pages touched once now: a first touch of a
//   page costs a fault, and the link's indexes are megabytes zeroed in one
//   step.
// The sanitizers bring their own allocators: they are left as they are.
void prepare_heap() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  mallopt(M_MXFAST, 0);
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  constexpr std::size_t kHeapBytes = std::size_t{128} << 20;  // above the whole application's peak
  if (auto* p = static_cast<volatile char*>(std::malloc(kHeapBytes))) {
    for (std::size_t at = 0; at < kHeapBytes; at += 4096) p[at] = 0;
    std::free(const_cast<char*>(p));
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // The stop signals and the reset request are taken by this thread only, in
  // its sigwait below: blocked here, before any thread or process is made, so
  // that every thread inherits the blocked mask and none can be handed one (a
  // stop signal's default action would end the program wherever it stands).
  // One that comes while this thread is busy (the start, a reset, the stop)
  // stays pending until the loop below takes it.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGHUP);  // a closed terminal stops in order too
  sigaddset(&stop_signals, loader::kResetSignal);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // The logins' derivations run in a process of their own, made now so that it
  // is ready for the first login (it is this program run anew in a mode of its
  // own, so it may be made at any time).
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--accounts")) {
      host::accounts_start_derivation_process();
      break;
    }
  prepare_heap();
  loader::Settings settings;
  std::string part_number;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--root") && i + 1 < argc) {
      settings.root = argv[++i];
    } else if (!std::strcmp(argv[i], "--port-offset") && i + 1 < argc) {
      if (!loader::parse_port_offset(argv[++i], &settings.port_offset)) {
        std::fprintf(stderr, "controller: bad port offset '%s': give a whole number from 0 to %d\n", argv[i],
                     loader::kLargestPortOffset);
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--sim")) {
      settings.simulation_environment = true;
    } else if (!std::strcmp(argv[i], "--map") && i + 1 < argc) {
      loader::AddressRoute route;
      if (!loader::parse_address_route(argv[++i], &route)) {
        std::fprintf(stderr, "controller: bad address map entry '%s'\n", argv[i]);
        return 2;
      }
      settings.address_map.push_back(route);
    } else if (!std::strcmp(argv[i], "--part-number") && i + 1 < argc) {
      part_number = argv[++i];
    } else if (!std::strcmp(argv[i], "--accounts") && i + 1 < argc) {
      settings.accounts_file = argv[++i];
    } else if (!std::strcmp(argv[i], "--strict")) {
      settings.strict = true;
    } else if (!std::strcmp(argv[i], "--listing") && i + 1 < argc) {
      settings.listing_file = argv[++i];
    } else if (!std::strcmp(argv[i], "--operator-password-file") && i + 1 < argc) {
      if (!loader::read_operator_password(argv[++i], &settings.operator_password)) {
        std::fprintf(stderr, "controller: cannot read an operator password of at most 39 characters from '%s'\n",
                     argv[i]);
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--tick-record") && i + 1 < argc) {
      std::string error;
      if (!loader::tick_recorder_open(argv[++i], &error)) {
        std::fprintf(stderr, "controller: %s\n", error.c_str());
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--listen") && i + 1 < argc) {
      std::string why;
      if (!loader::parse_listen_address(argv[++i], &settings.listen_address, &why)) {
        std::fprintf(stderr, "controller: bad listen address '%s': %s\n", argv[i], why.c_str());
        return 2;
      }
    } else {
      usage();
      return 2;
    }
  }
  if (settings.root.empty() || !make_dirs(settings.root)) {
    std::fprintf(stderr, "controller: cannot create root folder '%s': %s\n", settings.root.c_str(),
                 std::strerror(errno));
    return 1;
  }
  loader::set_settings(settings);

  host::PlatformConfig config = host::platform_config();
  config.root = settings.root;
  if (!part_number.empty()) config.part_number = part_number;
  if (!settings.accounts_file.empty()) config.account_management = 1;
  host::set_platform_config(config);
  host::set_echo(true);
  host::set_clock_mode(host::ClockMode::real);
  state_line("root " + settings.root + ", port offset " + std::to_string(settings.port_offset) +
             (settings.simulation_environment ? ", simulation environment" : "") + ", " +
             std::to_string(settings.address_map.size()) + " address map entries");
  if (settings.listen_address != host::kLoopback) {
    in_addr a{};
    a.s_addr = htonl(settings.listen_address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    state_line(std::string("listening on ") + text +
               ": the service protocol, Modbus TCP and the UDP ports are reachable from the network");
  }
  state_line("kernel started, real clock at " + std::to_string(host::clock_rate()) + " ticks/s");

  if (host::cal_store_provide_factory()) state_line("board calibration store written as from the factory");

  static loader::PlatformEventList event_list;
  const auto on_event = [](const loader::PlatformEvent& e) {
    if (loader::is_reset_request(e)) loader::request_reset();
  };
  if (!loader::offer_event_list(event_list) ||
      !loader::start_event_reader(event_list, kEventReaderPriority, on_event) ||
      !loader::offer_stop_permissive(kPermissiveWatchPriority)) {
    state_line("cannot offer the platform's event list");
    host::kernel_reset();
    return 1;
  }

  // The subsystems linked into this controller take their places in each
  // other's ports.
  if (!loader::bind_module(settings)) {
    state_line("a port is not bound whole; not started");
    host::kernel_reset();
    return 1;
  }
  std::string accounts_error;
  if (!settings.accounts_file.empty() && !host::accounts_load(settings.accounts_file, &accounts_error)) {
    std::fprintf(stderr, "controller: %s\n", accounts_error.c_str());
    host::kernel_reset();
    return 2;
  }

  const std::uint32_t started = call_in_platform_process("tPlatformStart", tRGStart);
  if (started != kAppStartOK) {
    state_line(ListenersRefused.load() != 0
                   ? "start failed: the ports above need a privilege this user lacks; stopping"
                   : "start failed (" + hex(started) + "); stopping");
    call_in_platform_process("tPlatformStop", tRGEnd);
    host::kernel_reset();
    state_line("stopped");
    return 1;
  }
  loader::tick_recorder_start();
  state_line("started; stop with Ctrl-C");

  // A signal that came during the start or a reset is taken here once it has
  // ended; one that comes during the stop waits, blocked, and never cuts it.
  for (;;) {
    int sig = 0;
    if (sigwait(&stop_signals, &sig) != 0) continue;
    if (sig == loader::kResetSignal) {
      reset_application();
      continue;
    }
    state_line(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP"));
    const std::uint32_t stopped = call_in_platform_process("tPlatformStop", tRGEnd);
    if (stopped == kAppStartOK) break;
    // A stop signal given while the refused stop ran asked for that stop: the
    // retry is the next one given after this line.
    discard_pending_stop_signals();
    state_line("stop refused (" + hex(stopped) + "); signal again to retry");
  }
  loader::tick_recorder_write();
  host::kernel_reset();
  state_line("stopped");
  return 0;
}
