// The loader program: plays the platform's part on a Linux host. It prepares the
// root folder, starts the kernel with the real clock, offers the platform's
// event list and logs every event and state message, starts the module with
// tRGStart from a platform process, and stops it with tRGEnd on SIGINT/SIGTERM/SIGHUP
// (whenever one comes: during the start or a reset it is taken once that has
// ended; one that comes while the loader prepares, before the start, ends it
// there).
// Exit status: 0 after a stop (and after --help), 1 when the start failed or
// the root folder cannot hold files, 2 for bad arguments.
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
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "executive/appmain.h"
#include "host/accounts.h"
#include "host/board_chips.h"
#include "host/console.h"
#include "host/kernel.h"
#include "loader/app_link.h"
#include "loader/loader_args.h"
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

void state_line(const std::string& text) {
  std::printf("%s loader: %s\n", host::time_stamp().c_str(), text.c_str());
  std::fflush(stdout);
}

// Makes the root folder and the folders above it that are missing, noting the
// ones it made in *made (the outermost first); false with errno set when a
// part cannot be made or is not a folder.
bool make_dirs(const std::string& path, std::vector<std::string>* made) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0755) == 0) {
      made->push_back(part);
      continue;
    }
    if (errno != EEXIST) return false;
    struct stat st {};
    if (stat(part.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
  }
  return true;
}

// Takes back the folders make_dirs made (empty still), innermost first.
void remove_dirs(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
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
  if (started == kAppStartOK) {
    loader::tick_recorder_start();  // the start put the scheduler's own hook back
    state_line("reset: started");
  } else {
    state_line("reset: start failed (" + hex(started) + ")");
  }
}

const char* signal_name(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// The stop signals only, without the reset request.
sigset_t stop_only() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  return stops;
}

// Takes the stop signals pending now out, without waiting (a pending reset
// request stays).
void discard_pending_stop_signals() {
  const sigset_t stops = stop_only();
  const timespec now{};
  while (sigtimedwait(&stops, nullptr, &now) > 0) {
  }
}

// A stop signal that has come while the loader prepared (before the start):
// taken now, its number; 0 when none has come.
int stop_signal_pending() {
  const sigset_t stops = stop_only();
  const timespec now{};
  const int sig = sigtimedwait(&stops, nullptr, &now);
  return sig > 0 ? sig : 0;
}

// Loads the account file on a thread of its own while this thread waits for
// a stop signal: the load derives accounts for up to seconds, and a stop
// given meanwhile ends the loader at once (the load's thread is ended with
// the process; nothing has been made yet). True when loaded; false with the
// reason in *error, or with *stop_sig set when a stop signal came first.
bool load_accounts_or_stop(const std::string& path, std::string* error, int* stop_sig) {
  struct Load {
    std::mutex m;
    bool done = false;
    bool ok = false;
    std::string error;
  };
  auto load = std::make_shared<Load>();
  std::thread([load, path] {
    std::string why;
    const bool ok = host::accounts_load(path, &why);
    std::lock_guard<std::mutex> lk(load->m);
    load->ok = ok;
    load->error = why;
    load->done = true;
  }).detach();
  const sigset_t stops = stop_only();
  for (;;) {
    {
      std::lock_guard<std::mutex> lk(load->m);
      if (load->done) {
        *error = load->error;
        return load->ok;
      }
    }
    const timespec tick{0, 20'000'000};
    const int sig = sigtimedwait(&stops, nullptr, &tick);
    if (sig > 0) {
      *stop_sig = sig;
      return false;
    }
  }
}

// An account file other users can read or write: it holds password hashes,
// which anyone who reads them may try passwords against, and a writer may add
// accounts. Loaded all the same, with a warning that says how to mend it
// (given before the load, which may refuse the file for other reasons).
void warn_if_others_reach(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const bool readable = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
  const bool writable = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (!readable && !writable) return;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  std::fprintf(stderr,
               "controller: warning: account file '%s' is %s by other users (mode %s); it holds password hashes: "
               "make it readable by its owner only (chmod 600)\n",
               path.c_str(), readable && writable ? "readable and writable" : readable ? "readable" : "writable",
               mode);
}

// The heap is set up for a real-time program before any task runs, so that
// no single step of the start-up (or of a reset) holds the emulated CPU for
// milliseconds on the allocator's account:
// - no fast bins: the allocator would keep the small blocks freed at start-up
//   unmerged and merge them all at once at the next large free; without them
//   each free merges its own block;
// - all memory from the one heap (the emulated CPU's thread included), never
//   handed back: set before the program makes its first thread, as the
//   allocator fixes its count of heaps at the first thread's first use;
// - the heap's pages touched once (prepare_heap): a first touch of a page
//   costs a fault, and the link's indexes are megabytes zeroed in one step.
// The sanitizers bring their own allocators: they are left as they are.
void set_heap_policy() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  mallopt(M_MXFAST, 0);
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
#endif
}

void prepare_heap() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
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

  // Every option is read and checked, and the root folder looked at, before
  // anything is prepared or written: a refusal costs nothing and leaves
  // nothing behind.
  loader::Arguments args;
  loader::ArgumentError bad;
  if (!loader::parse_arguments(argc, argv, &args, &bad)) {
    std::fprintf(stderr, "controller: %s\n%s", bad.text.c_str(), bad.show_usage ? loader::kUsage : "");
    return 2;
  }
  if (args.help) {
    std::fputs(loader::kUsage, stdout);
    return 0;
  }
  if (!loader::check_option_files(&args, &bad)) {
    std::fprintf(stderr, "controller: %s\n", bad.text.c_str());
    return 2;
  }
  const loader::Settings& settings = args.settings;
  std::string why;
  if (!loader::check_root(settings.root, &why)) {
    std::fprintf(stderr, "controller: %s\n", why.c_str());
    return 1;
  }

  // A stop signal while the loader prepares ends it here, in order: what it
  // made is taken back (the folders, still empty), a tick record opened says
  // that no start came, and the exit status is a stop's.
  std::vector<std::string> made;
  const auto stopped_before_start = [&](int sig) {
    state_line(std::string("stopping on ") + signal_name(sig) + " before the start");
    loader::tick_recorder_write(true);
    remove_dirs(made);
    state_line("stopped");
    return 0;
  };

  set_heap_policy();
  host::set_echo(true);
  // The account file is read before the root folder is made, so that one
  // refused leaves no folder behind.
  if (!settings.accounts_file.empty()) {
    warn_if_others_reach(settings.accounts_file);
    std::string accounts_error;
    int sig = 0;
    if (!load_accounts_or_stop(settings.accounts_file, &accounts_error, &sig)) {
      if (sig != 0) {
        state_line(std::string("stopping on ") + signal_name(sig) + " during the account file's load");
        state_line("stopped");
        std::fflush(stdout);
        std::_Exit(0);  // the load's thread may be deriving still: nothing to wait for
      }
      std::fprintf(stderr, "controller: %s\n", accounts_error.c_str());
      return 2;
    }
  }
  // The logins' derivations run in a process of their own, made now so that it
  // is ready for the first login (it is this program run anew in a mode of its
  // own, so it may be made at any time).
  if (!settings.accounts_file.empty()) host::accounts_start_derivation_process();
  prepare_heap();
  if (const int sig = stop_signal_pending()) return stopped_before_start(sig);

  if (!make_dirs(settings.root, &made)) {
    std::fprintf(stderr, "controller: cannot make the root folder '%s': %s\n", settings.root.c_str(),
                 std::strerror(errno));
    remove_dirs(made);
    return 1;
  }
  if (!args.tick_record.empty()) {
    std::string error;
    if (!loader::tick_recorder_open(args.tick_record, &error)) {
      std::fprintf(stderr, "controller: %s\n", error.c_str());
      remove_dirs(made);
      return 2;
    }
  }
  loader::set_settings(settings);

  host::PlatformConfig config = host::platform_config();
  config.root = settings.root;
  if (!args.part_number.empty()) config.part_number = args.part_number;
  if (!settings.accounts_file.empty()) config.account_management = 1;
  host::set_platform_config(config);
  host::keep_resident();
  host::set_clock_mode(host::ClockMode::real);
  state_line("root " + settings.root + ", port offset " + std::to_string(settings.port_offset) +
             (settings.simulation_environment ? ", simulation environment" : "") + ", " +
             std::to_string(settings.address_map.size()) + " address map entries");
  if (settings.listen_address != host::kLoopback) {
    in_addr a{};
    a.s_addr = htonl(settings.listen_address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    state_line(std::string("listening on ") + text + ": the service protocol, Modbus TCP and the UDP ports are " +
               (loader::reachable_from_network(settings.listen_address) ? "reachable from the network"
                                                                         : "reachable from this machine only"));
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
  if (const int sig = stop_signal_pending()) {
    host::kernel_reset();
    return stopped_before_start(sig);
  }
  const std::uint32_t started = call_in_platform_process("tPlatformStart", tRGStart);
  if (started != kAppStartOK) {
    state_line(ListenersRefused.load() != 0
                   ? "start failed: the ports above need a privilege this user lacks; stopping"
                   : "start failed (" + hex(started) + "); stopping");
    call_in_platform_process("tPlatformStop", tRGEnd);
    loader::tick_recorder_write();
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
    state_line(std::string("stopping on ") + signal_name(sig));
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
