#include "host/accounts.h"

#include <crypt.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
// The system library's declarations of the process descriptor calls lack C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <time.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/console.h"
#include "host/file_kind.h"
#include "host/kernel.h"
#include "host/platform_services.h"

namespace {

struct Account {
  std::string user;
  std::int32_t level = 0;
  std::string hash;
};

// The accounts a login checks, as one load took them.
struct AccountTable {
  std::vector<Account> accounts;
  // The setting an unknown user's password is derived with: the costliest
  // account's hash.
  std::string stand_in;
  // The costliest account's check (by estimate or measure, whichever is
  // longer), and twice that: the time each answer is held back to.
  std::chrono::microseconds check_time{0};
  std::chrono::microseconds answer_time{0};
  // The processor time the load measured for the costliest account's setting.
  std::chrono::microseconds measured{0};
};

// Never destroyed: a password check still running on a worker thread when the
// process exits goes on reading them. A login holds the table it started with.
std::mutex& accounts_mutex = *new std::mutex;
std::shared_ptr<const AccountTable>& table = *new std::shared_ptr<const AccountTable>;

const char* const kHowToMake =
    "make the account with: printf '%s:%s:%s\\n' USER LEVEL \"$(mkpasswd -m yescrypt)\" >> FILE";

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = line.find(':', start);
    f.push_back(line.substr(start, colon - start));
    if (colon == std::string::npos) return f;
    start = colon + 1;
  }
}

bool to_level(const std::string& text, std::int32_t* out) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int v = std::stoi(text);
  if (v > 255) return false;
  *out = v;
  return true;
}

// ---- The derivation process --------------------------------------------------
//
// The threads of lowest priority (accounts_thread_low_priority) hand their
// derivations to a process of their own at niceness 19 when the program has
// asked for one, and keep their own priority meanwhile. A stop then never waits
// for a derivation: the last thread of a process to end tears its address
// space down at its own priority, which at niceness 19 beside busy host work
// takes seconds.
//
// The process is this program's own file run anew in its derivation mode
// (posix_spawn of /proc/self/exe, which copies none of the controller's memory
// and runs nothing of it: the mode is taken before any of the program's own
// initialisation, and no lock another thread holds is inherited). It holds
// none of the program's descriptors but its socket, and it ends with the
// thread that made it, which watches it as long as it lives (and so with the
// program). So a process can be made at any time, not only at the program's
// start:
// - a check given up (accounts_give_up) ends its derivation by ending the
//   process, and another is made for the next derivation, so that a derivation
//   that takes longer than anyone waits never holds the next check;
// - a process that ends by itself (killed from outside, crashed) is reaped at
//   once by the thread that watches it, and made again; a derivation it had in
//   progress is run again in the new one.
// Only a process that cannot be made leaves the threads to derive themselves,
// at niceness 19, as without one.

// The argument that runs the program as the derivation process (then the
// controller's process id).
constexpr const char* kDerivationMode = "--derivation-process";
// Its name in the process list.
constexpr const char* kDerivationName = "derivation";
// A process that ended by itself sooner than this after it was made is made
// again at the next derivation rather than at once, so that one that cannot
// run is not made again and again.
constexpr auto kShortestLife = std::chrono::seconds(1);

// One exchange at a time with the process, which this mutex's holder owns:
// the socket, and the making and ending of processes.
std::mutex& deriver_mutex = *new std::mutex;
// Whether derivations run in a process: set by accounts_start_derivation_process,
// cleared when a process cannot be made.
bool deriver_wanted = false;
// The controller's end of the current process's socket, -1 when none.
int deriver_fd = -1;
// The current process's number of making (0: none yet).
std::uint64_t deriver_generation = 0;
// The current process's descriptor, by which it is ended: -1 once its watcher
// has reaped it. Under process_mutex, which nothing holds for long.
std::mutex& process_mutex = *new std::mutex;
int deriver_pidfd = -1;

// A check being given up: the number of the check (accounts_check_begin), and
// a counter that wakes the exchange waiting for the process's answer.
std::atomic<std::uint64_t> given_up_check{0};
std::atomic<int> give_up_fd{-1};
// The calling thread's check, 0 for none.
thread_local std::uint64_t current_check = 0;
// The calling thread holds its answers back itself (accounts_hold_answers_elsewhere),
// and when its last answer is due.
thread_local bool hold_elsewhere = false;
thread_local std::chrono::steady_clock::time_point answer_due{};

// Set by accounts_thread_low_priority while the process serves the thread.
thread_local bool derive_in_process = false;

struct DeriveRequest {
  char password[CRYPT_MAX_PASSPHRASE_SIZE];
  char setting[CRYPT_OUTPUT_SIZE];
};
struct DeriveAnswer {
  std::int64_t cpu_ns;  // the derivation's processor time
  char hash[CRYPT_OUTPUT_SIZE];
};
constexpr std::size_t kAnswerHead = offsetof(DeriveAnswer, hash);

// What a derivation came to; none when it was not made in the derivation
// process (there is none and none can be made: the caller derives itself).
enum class Derived { hash, given_up, failed, none };

// A clock's reading (the processor time of this process or thread).
std::chrono::nanoseconds clock_now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

std::int64_t process_cpu_ns() { return clock_now(CLOCK_PROCESS_CPUTIME_ID).count(); }

// Sets the calling thread to the normal class at niceness 19.
void set_thread_low_priority() {
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_OTHER, &none);
  // The niceness of one thread: Linux keeps it per thread, named by its id.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

// The signals that stop or reset the controller: the terminal's and a process
// group's interrupt and hang-up, the termination signal and the loader's reset
// signal (SIGUSR1).
void stop_signals(sigset_t* set) {
  sigemptyset(set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(set, sig);
}

// The threads made here take no signal meant for the process: it goes to the
// thread that waits for it, whatever the mask of the thread that made them.
void block_process_signals() {
  sigset_t set;
  stop_signals(&set);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// The derivation process: one request and one answer ("" when the library
// cannot hash) at a time, until the controller's end closes.
[[noreturn]] void deriver_main(int fd) {
  static DeriveRequest request;
  static crypt_data data;  // zeroed: the library requires it the first time
  static DeriveAnswer answer;
  for (;;) {
    const ssize_t n = recv(fd, &request, sizeof request, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(0);
    answer.hash[0] = '\0';
    const std::int64_t t0 = process_cpu_ns();
    if (static_cast<std::size_t>(n) == sizeof request) {
      request.password[sizeof request.password - 1] = '\0';
      request.setting[sizeof request.setting - 1] = '\0';
      const char* out = crypt_rn(request.password, request.setting, &data, sizeof data);
      if (out && out[0] != '*' && std::strlen(out) < sizeof answer.hash) std::strcpy(answer.hash, out);
    }
    explicit_bzero(&request, sizeof request);
    explicit_bzero(&data, sizeof data);
    answer.cpu_ns = process_cpu_ns() - t0;
    while (send(fd, &answer, kAnswerHead + std::strlen(answer.hash) + 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
  }
}

// The proof that the loader itself made a process: a random token in the
// process's environment, and the same token as the first message on the
// socket it inherits at descriptor 3, with the niceness it is to derive at.
constexpr const char* kTokenVariable = "CONTROLLER_DERIVATION_TOKEN";
constexpr std::size_t kTokenChars = 32;
struct Hello {
  char token[kTokenChars + 1];
  std::int32_t niceness;
};

// The derivation mode, taken before the program's own initialisation (the
// system library hands the program's arguments to it): the process made by
// spawn_process, its socket at descriptor 3. Only a start that holds the
// loader's proof enters it; anyone else who names the mode on a command line
// is told so and the program ends with status 2. Any other start goes on as
// usual.
__attribute__((constructor(101))) void derivation_mode(int argc, char** argv, char**) {
  if (argc < 2 || std::strcmp(argv[1], kDerivationMode) != 0) return;
  // Ends with the thread that made it; the terminal's and a process group's
  // stop signals are the controller's to act on.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const char* token = std::getenv(kTokenVariable);
  Hello hello{};
  int type = 0;
  socklen_t size = sizeof type;
  const bool proven = argc == 3 && token && std::strlen(token) == kTokenChars &&
                      std::to_string(getppid()) == argv[2] &&
                      getsockopt(3, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_SEQPACKET &&
                      recv(3, &hello, sizeof hello, MSG_DONTWAIT) == static_cast<ssize_t>(sizeof hello) &&
                      hello.token[kTokenChars] == '\0' && std::memcmp(hello.token, token, kTokenChars) == 0;
  if (!proven) {
    std::fprintf(stderr,
                 "controller: %s is the mode in which the controller runs its own login derivations; only the "
                 "controller starts it: start the controller without it\n",
                 kDerivationMode);
    _exit(2);
  }
  unsetenv(kTokenVariable);
  prctl(PR_SET_NAME, kDerivationName);
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  std::signal(SIGHUP, SIG_IGN);
  std::signal(SIGUSR1, SIG_IGN);
  if (hello.niceness > 0) setpriority(PRIO_PROCESS, 0, std::min(hello.niceness, 19));
  deriver_main(3);
}

// A fresh token of kTokenChars hexadecimal digits; false when the system has
// no randomness to give.
bool make_token(char* out) {
  unsigned char bytes[kTokenChars / 2];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
  for (std::size_t k = 0; k < sizeof bytes; ++k) std::snprintf(out + 2 * k, 3, "%02x", bytes[k]);
  return true;
}

// A process spawned: its id, its descriptor and the controller's end of its
// socket.
struct Spawned {
  pid_t pid = -1;
  int pidfd = -1;
  int fd = -1;
};

// Runs this program anew in its derivation mode, at niceness 19 (`low`) or at
// the calling program's; false when it cannot. The process ends with the
// calling thread (the system's parent-death signal).
bool spawn_process(Spawned* out, bool low = true) {
  Hello hello{};
  if (!make_token(hello.token)) return false;
  hello.niceness = low ? 19 : 0;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return false;
  // The proof, waiting on the socket for the process's first read.
  if (send(sv[0], &hello, sizeof hello, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof hello)) {
    close(sv[0]);
    close(sv[1]);
    return false;
  }
  // The child's end above the descriptors the spawn sets, so that moving it to
  // 3 is always a real move (which clears its close-on-exec).
  const int child_end = fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
  close(sv[1]);
  if (child_end < 0) {
    close(sv[0]);
    return false;
  }
  // The socket at 3, the standard streams on /dev/null, nothing else: an
  // output pipe or a listening socket of the controller is never held there.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, child_end, 3);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&files, 0, 1);
  posix_spawn_file_actions_adddup2(&files, 0, 2);
  posix_spawn_file_actions_addclosefrom_np(&files, 4);
  // Its own signals, whatever the making thread's: every signal at its
  // default, and the stop signals blocked from its first instruction (the
  // derivation mode then ignores them), the normal class. A terminal's Ctrl-C
  // or hang-up reaches the whole process group: they are the controller's to
  // act on, and a check in progress goes on while the controller stops in
  // order. The process ends with the controller all the same: its socket
  // closes, or the parent-death signal (SIGKILL) comes.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  stop_signals(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  sched_param none{};
  posix_spawnattr_setschedpolicy(&attributes, SCHED_OTHER);
  posix_spawnattr_setschedparam(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSCHEDULER);
  std::string name = kDerivationName;
  std::string mode = kDerivationMode;
  std::string parent = std::to_string(getpid());
  char* args[] = {name.data(), mode.data(), parent.data(), nullptr};
  // This program's environment, with the token and without any other.
  const std::string token_entry = std::string(kTokenVariable) + "=" + hello.token;
  std::vector<char*> environment;
  const std::size_t prefix = std::strlen(kTokenVariable) + 1;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, token_entry.c_str(), prefix) != 0) environment.push_back(*e);
  environment.push_back(const_cast<char*>(token_entry.c_str()));
  environment.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &files, &attributes, args, environment.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  close(child_end);
  const int pidfd = spawned == 0 ? pidfd_open(pid, 0) : -1;
  if (pidfd < 0) {
    if (spawned == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(sv[0]);
    return false;
  }
  // Its priority is set from here too, so that it holds before the first request.
  if (low) setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
  *out = Spawned{pid, pidfd, sv[0]};
  return true;
}

// A process made, as its watcher knows it.
struct Made {
  int pidfd = -1;
  std::uint64_t generation = 0;
  std::chrono::steady_clock::time_point at{};
};

// Makes a spawned process the current one (deriver_mutex held, none current).
Made install_locked(const Spawned& spawned) {
  deriver_fd = spawned.fd;
  {
    std::lock_guard<std::mutex> lk(process_mutex);
    deriver_pidfd = spawned.pidfd;
  }
  return Made{spawned.pidfd, ++deriver_generation, std::chrono::steady_clock::now()};
}

// Waits for the process to end and reaps it. One that ended by itself while
// still current is made again at once and watched in turn, unless an exchange
// is under way, which sees the end itself, or it ended soon after it was made.
// Each process is made by the thread that watches it, so that it lives as long
// as that thread, which waits for it, and ends with this program.
void watch(Made made) {
  for (;;) {
    siginfo_t info{};
    while (waitid(P_PIDFD, static_cast<id_t>(made.pidfd), &info, WEXITED) != 0 && errno == EINTR) {
    }
    {
      std::lock_guard<std::mutex> lk(process_mutex);
      if (deriver_pidfd == made.pidfd) deriver_pidfd = -1;
      close(made.pidfd);
    }
    std::unique_lock<std::mutex> lk(deriver_mutex, std::try_to_lock);
    if (!lk.owns_lock() || !deriver_wanted || deriver_generation != made.generation) return;
    if (deriver_fd >= 0) close(deriver_fd);
    deriver_fd = -1;
    Spawned spawned;
    if (std::chrono::steady_clock::now() - made.at < kShortestLife || !spawn_process(&spawned)) return;
    made = install_locked(spawned);
  }
}

// Makes a process the current one (deriver_mutex held, none current), on a
// thread that then watches it. False when it cannot be made.
bool spawn_locked() {
  std::promise<Spawned> spawned;
  std::promise<Made> installed;
  std::future<Spawned> spawn_result = spawned.get_future();
  try {
    // The promises' shared states live as long as either end, so that neither
    // thread touches the other's after handing its value over.
    std::thread([spawned = std::move(spawned), made = installed.get_future()]() mutable {
      block_process_signals();
      Spawned s;
      const bool ok = spawn_process(&s);
      spawned.set_value(ok ? s : Spawned{});
      if (ok) watch(made.get());
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  const Spawned s = spawn_result.get();
  if (s.pid < 0) {
    installed.set_value(Made{});
    return false;
  }
  installed.set_value(install_locked(s));
  return true;
}

// Ends the current process (deriver_mutex held); its watcher reaps it.
void end_process_locked() {
  {
    std::lock_guard<std::mutex> lk(process_mutex);
    if (deriver_pidfd >= 0) pidfd_send_signal(deriver_pidfd, SIGKILL, nullptr, 0);
  }
  if (deriver_fd >= 0) close(deriver_fd);
  deriver_fd = -1;
}

bool check_given_up() { return current_check != 0 && given_up_check.load(std::memory_order_acquire) == current_check; }

// Sends the request and waits for the answer, or for the check to be given up.
// The answer's length, 0 when the process has ended, -1 when given up.
ssize_t exchange_locked(const DeriveRequest& request, DeriveAnswer* answer) {
  ssize_t sent;
  do {
    sent = send(deriver_fd, &request, sizeof request, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent != static_cast<ssize_t>(sizeof request)) return 0;
  for (;;) {
    pollfd wait[2] = {{deriver_fd, POLLIN, 0}, {give_up_fd.load(), POLLIN, 0}};
    if (poll(wait, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (wait[1].revents & POLLIN) {
      std::uint64_t count = 0;
      if (read(wait[1].fd, &count, sizeof count) < 0) count = 0;
    }
    if (check_given_up()) return -1;
    if (wait[0].revents == 0) continue;
    ssize_t got;
    do {
      got = recv(deriver_fd, answer, sizeof *answer, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && errno == EAGAIN) continue;
    return got < 0 ? 0 : got;
  }
}

Derived derive_elsewhere(const char* password, const std::string& setting, std::string* result) {
  std::lock_guard<std::mutex> lk(deriver_mutex);
  if (!deriver_wanted) return Derived::none;
  const std::size_t password_bytes = std::strlen(password);
  // The library refuses a longer password, and a stored hash as long as its
  // largest output can equal none of its outputs: no hash, for every user alike.
  if (password_bytes >= CRYPT_MAX_PASSPHRASE_SIZE || setting.size() >= CRYPT_OUTPUT_SIZE) {
    result->clear();
    return Derived::hash;
  }
  auto request = std::make_unique<DeriveRequest>();
  struct Wipe {
    DeriveRequest* r;
    ~Wipe() { explicit_bzero(r, sizeof *r); }
  } wipe{request.get()};
  std::memcpy(request->password, password, password_bytes);
  std::memcpy(request->setting, setting.data(), setting.size());
  // A process that ends during the derivation (killed from outside, crashed)
  // is made again and the derivation run there; one that ends again fails it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (check_given_up()) return Derived::given_up;
    if (deriver_fd < 0 && !spawn_locked()) {
      deriver_wanted = false;  // this program derives itself from now on
      return Derived::none;
    }
    DeriveAnswer answer{};
    const ssize_t got = exchange_locked(*request, &answer);
    if (got < 0) {
      // Given up: the process ends with its derivation, and the next one is
      // made now, ready for the next check.
      end_process_locked();
      spawn_locked();
      return Derived::given_up;
    }
    if (got > static_cast<ssize_t>(kAnswerHead)) {
      answer.hash[sizeof answer.hash - 1] = '\0';
      *result = answer.hash;
      return Derived::hash;
    }
    close(deriver_fd);  // ended: its watcher reaps it
    deriver_fd = -1;
  }
  return Derived::failed;
}

// Hashes the password with the method, cost and salt of `setting` (a stored
// hash) into *result: "" when the library cannot (unknown or malformed
// setting). Derived::given_up when the calling thread's check was given up,
// Derived::failed when the derivation process ended twice under it.
Derived hash_password(const char* password, const std::string& setting, std::string* result) {
  result->clear();
  if (derive_in_process) {
    Derived done = Derived::none;
    host::off_cpu([&] { done = derive_elsewhere(password, setting, result); });
    if (done != Derived::none) return done;
    derive_in_process = false;  // as without the process: this thread derives, at the lowest priority
    set_thread_low_priority();
  }
  auto data = std::make_unique<crypt_data>();  // zeroed: the library requires it the first time
  // The derivation takes tens of milliseconds by design: a calling task hands
  // it to a worker and gives the emulated CPU up meanwhile, as a real system
  // blocks only the caller, so the other tasks run. The library then touches
  // only this call's own copies, which are wiped before the task runs again.
  std::vector<char> secret(password, password + std::strlen(password) + 1);
  const std::string salt = setting;
  host::off_cpu([&] {
    const char* out = crypt_rn(secret.data(), salt.c_str(), data.get(), sizeof *data);
    *result = out && out[0] != '*' ? std::string(out) : std::string();
    explicit_bzero(secret.data(), secret.size());
    explicit_bzero(data.get(), sizeof *data);
  });
  return Derived::hash;
}

// Compares in a time that does not depend on where the texts differ.
bool same_text(const std::string& a, const std::string& b) {
  if (a.empty() || a.size() != b.size()) return false;
  unsigned diff = 0;
  for (std::size_t k = 0; k < a.size(); ++k) diff |= static_cast<unsigned char>(a[k] ^ b[k]);
  return diff == 0;
}

// ---- The cost of a check ------------------------------------------------------
//
// The reference speed: the time of each method's unit of work on this
// program's reference host (a 15-processor x86-64 at 2.4 GHz), as
// bench_account_costs measures it (BM_ReferenceSpeeds: the quickest of repeated
// derivations, which a busy host only lengthens), for the longest password a
// service login passes on (127 bytes), which costs SHA-512 and SHA-256 crypt
// the most: their rounds hash it again and again. The memory-hard methods'
// work grows with the memory they fill (N blocks of 128 r bytes) and their
// passes over it, the others' with their rounds.

// yescrypt's read-write flavours (yescrypt and gost-yescrypt as `mkpasswd`
// makes them): per N r, the pass that fills the memory, and each further
// pass's share (a third of one at t 0, two thirds at t 1, t - 1 passes from 2).
// Its p lanes share the N blocks, yet each lane sets up its own S-boxes (the
// write-once flavour's lanes too): kLaneNs a lane.
constexpr double kRwFillNs = 155.0;
constexpr double kRwLoopNs = 60.0;
constexpr double kLaneNs = 29'000.0;
// scrypt (`$7$`) and yescrypt's flavours 0 (scrypt's) and 1: per N r p, the
// pass that fills the memory, and each of the second pass's (one at t 0, 1.5
// at t 1, t from 2).
constexpr double kScryptFillNs = 195.0;
constexpr double kScryptLoopNs = 106.0;
// SHA-512 and SHA-256 crypt: per round.
constexpr double kSha512RoundNs = 850.0;
constexpr double kSha256RoundNs = 1130.0;
// bcrypt: per round (2 to the power of its cost).
constexpr double kBcryptRoundNs = 56'000.0;
// Every derivation's own part whatever the method: the library's set-up, and
// the exchange with the derivation process (BM_Login).
constexpr double kDerivationNs = 65'000.0;

// The crypt format's base-64 alphabet, as the memory-hard methods' parameters
// use it.
constexpr char kItoa64[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int atoi64(char c) {
  const char* at = c ? std::strchr(kItoa64, c) : nullptr;
  return at ? static_cast<int>(at - kItoa64) : -1;
}

// One of yescrypt's variable-length numbers (at least `min`) at *s, which moves
// past it; false when malformed.
bool decode_number(const char** s, std::uint64_t min, std::uint64_t* out) {
  int c = atoi64(*(*s)++);
  if (c < 0) return false;
  std::uint64_t value = min;
  unsigned start = 0, end = 47, chars = 1, bits = 0;
  while (static_cast<unsigned>(c) > end) {
    value += static_cast<std::uint64_t>(end + 1 - start) << bits;
    start = end + 1;
    end = start + (62 - end) / 2;
    ++chars;
    bits += 6;
  }
  value += static_cast<std::uint64_t>(static_cast<unsigned>(c) - start) << bits;
  while (--chars) {
    c = atoi64(*(*s)++);
    if (c < 0) return false;
    bits -= 6;
    value += static_cast<std::uint64_t>(c) << bits;
  }
  *out = value;
  return true;
}

// scrypt's fixed-width numbers: `chars` characters, the lowest six bits first.
bool decode_fixed(const char** s, int chars, std::uint64_t* out) {
  std::uint64_t value = 0;
  for (int k = 0; k < chars; ++k) {
    const int c = atoi64(*(*s)++);
    if (c < 0) return false;
    value |= static_cast<std::uint64_t>(c) << (6 * k);
  }
  *out = value;
  return true;
}

// The memory of scrypt's and yescrypt's core: the N blocks of 128 r bytes,
// each lane's block, the working pair of blocks and, with yescrypt's own
// flavours (1 up), each lane's S-boxes (3 x 4 KiB). A design constant of the
// methods, not a speed.
constexpr double kLaneSboxBytes = 12288.0;

// The cost of scrypt's and yescrypt's memory-hard core: flavour 0 is
// scrypt's, 1 yescrypt's write-once one, 2 up the read-write ones.
struct CoreCost {
  double ns;
  double bytes;
};
CoreCost memory_hard_cost(std::uint64_t flavour, double n, double r, double p, std::uint64_t t) {
  const double lanes = flavour >= 1 ? p : 0.0;  // those with S-boxes
  const double bytes = 128 * r * (n + p + 2) + lanes * kLaneSboxBytes;
  if (flavour >= 2) {
    const double passes = t == 0 ? 1.0 / 3 : t == 1 ? 2.0 / 3 : static_cast<double>(t - 1);
    return {n * r * (kRwFillNs + kRwLoopNs * passes) + p * kLaneNs, bytes};
  }
  const double passes = t == 0 ? 1.0 : t == 1 ? 1.5 : static_cast<double>(t);
  return {n * r * p * (kScryptFillNs + kScryptLoopNs * passes) + lanes * kLaneNs, bytes};
}

std::string yescrypt_cost_text(const char* name, std::uint64_t log2_n, std::uint64_t r, std::uint64_t p,
                               std::uint64_t t) {
  std::string text = std::string(name) + " N=2^" + std::to_string(log2_n) + " r=" + std::to_string(r);
  if (p != 1) text += " p=" + std::to_string(p);
  if (t != 0) text += " t=" + std::to_string(t);
  return text;
}

// yescrypt's parameters after "$y$" or "$gy$": flavour, N, r and those of
// p, t, g and the ROM that differ from their defaults, then '$'. The system's
// library derives with neither upgrades (g) nor a ROM: such a hash is not
// judged, as it never logs in.
bool yescrypt_cost(const char* s, const char* name, double* ns, double* bytes, std::string* method) {
  std::uint64_t flavour = 0, log2_n = 0, r = 0, p = 1, t = 0, g = 0, rom = 0;
  if (!decode_number(&s, 0, &flavour) || !decode_number(&s, 1, &log2_n) || !decode_number(&s, 1, &r)) return false;
  // Flavours 0 and 1 are scrypt's and its write-once variant, 2 up the
  // read-write ones.
  if (flavour > 2 + 0xff || log2_n > 63) return false;
  if (*s != '$') {
    std::uint64_t have = 0;
    if (!decode_number(&s, 1, &have) || have > 15) return false;
    if ((have & 1) && !decode_number(&s, 2, &p)) return false;
    if ((have & 2) && !decode_number(&s, 1, &t)) return false;
    if ((have & 4) && !decode_number(&s, 1, &g)) return false;
    if ((have & 8) && !decode_number(&s, 1, &rom)) return false;
  }
  if (*s != '$' || g != 0 || rom != 0) return false;
  const CoreCost core = memory_hard_cost(flavour, std::ldexp(1.0, static_cast<int>(log2_n)), static_cast<double>(r),
                                         static_cast<double>(p), t);
  *ns = core.ns;
  *bytes = core.bytes;
  *method = yescrypt_cost_text(name, log2_n, r, p, t);
  return true;
}

// scrypt's after "$7$": N's power of two, r and p, then the salt.
bool scrypt_cost(const char* s, double* ns, double* bytes, std::string* method) {
  const int log2_n = atoi64(*s++);
  std::uint64_t r = 0, p = 0;
  if (log2_n < 1 || !decode_fixed(&s, 5, &r) || !decode_fixed(&s, 5, &p) || r == 0 || p == 0) return false;
  const CoreCost core =
      memory_hard_cost(0, std::ldexp(1.0, log2_n), static_cast<double>(r), static_cast<double>(p), 0);
  *ns = core.ns;
  *bytes = core.bytes;
  *method = yescrypt_cost_text("scrypt", static_cast<std::uint64_t>(log2_n), r, p, 0);
  return true;
}

// SHA-512 and SHA-256 crypt after "$6$" or "$5$": "rounds=N$" unless the
// default 5000, N taken within 1000 ... 999999999 as the library does.
bool sha_crypt_cost(const char* s, double round_ns, const char* name, double* ns, std::string* method) {
  std::uint64_t rounds = 5000;
  if (std::strncmp(s, "rounds=", 7) == 0) {
    s += 7;
    if (*s < '0' || *s > '9') return false;
    rounds = 0;
    for (; *s >= '0' && *s <= '9'; ++s) rounds = std::min<std::uint64_t>(rounds * 10 + (*s - '0'), 999'999'999);
    if (*s != '$') return false;
    rounds = std::clamp<std::uint64_t>(rounds, 1000, 999'999'999);
  }
  *ns = static_cast<double>(rounds) * round_ns;
  *method = std::string(name) + " rounds=" + std::to_string(rounds);
  return true;
}

// bcrypt after "$2a$", "$2b$" or "$2y$": its cost, two digits, then '$'.
bool bcrypt_cost(const char* s, double* ns, std::string* method) {
  if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9' || s[2] != '$') return false;
  const int cost = (s[0] - '0') * 10 + (s[1] - '0');
  if (cost < 4 || cost > 31) return false;
  *ns = std::ldexp(kBcryptRoundNs, cost);
  *method = "bcrypt cost " + std::to_string(cost);
  return true;
}

// A user name as a refusal may show it: printable characters as they are,
// any other byte as \xNN.
std::string shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
  }
  return out;
}

// Checks one account line; "" when good, else what is wrong with it.
std::string parse_line(const std::string& line, Account* a) {
  const std::vector<std::string> f = split(line);
  if (f.size() == 5 && !f[2].empty() && f[2].find_first_not_of("0123456789") == std::string::npos)
    return std::string("old account format (user:level:iterations:salt:key) is no longer read; ") + kHowToMake;
  if (f.size() != 3 || f[0].empty() || !to_level(f[1], &a->level))
    return std::string("expected user:level(0-255):hash; ") + kHowToMake;
  if (f[0].size() > host::kAccountUserBytes)
    return "the user name is " + std::to_string(f[0].size()) + " bytes long, more than the " +
           std::to_string(host::kAccountUserBytes) + " a login passes on; " + kHowToMake;
  // A login names its user in printable characters: a blank, a control
  // character or another byte (a byte-order mark, a stray tab) would make a
  // name nobody logs in with.
  for (unsigned char c : f[0])
    if (c <= 0x20 || c >= 0x7f)
      return "the user name '" + shown(f[0]) +
             "' holds a blank or a character other than a printable one (A-Z, a-z, 0-9 and punctuation); write "
             "the name without it";
  // The library's outputs are all shorter: a longer hash equals none of them.
  if (f[2].size() >= CRYPT_OUTPUT_SIZE)
    return "the hash is " + std::to_string(f[2].size()) + " bytes long, longer than any the system makes; " +
           kHowToMake;
  if (f[2].empty() || f[2][0] != '$' || crypt_checksalt(f[2].c_str()) == CRYPT_SALT_INVALID)
    return std::string("the hash is not in the crypt format; ") + kHowToMake;
  if (crypt_checksalt(f[2].c_str()) == CRYPT_SALT_METHOD_LEGACY)
    return std::string("the hash uses a weak legacy method; ") + kHowToMake;
  a->user = f[0];
  a->hash = f[2];
  return "";
}

// ---- Whether the library can check a line ----------------------------------
//
// A stored hash logs in only when the library, given the right password and
// the hash as its setting, writes the hash again: its setting (method, cost
// parameters and salt) must be one the library derives with, written as the
// library writes it, and its digest as long as the method's. The load checks
// each line so: the method's cost parameters once by the derivation that
// measures them (which must write the line's own form), each line's salt and
// digest here, cheaply: the memory-hard methods' salt by a derivation of the
// line's own salt at the method's least cost (the library decodes their salt),
// the others' by its form.

constexpr const char* kCryptAlphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The password the load derives with: none a login passes on.
constexpr const char* kLoadPassword = "\x01no account\x01";

// Where the line's cost parameters end (the '$' before the salt, or the
// salt's first character for bcrypt), npos when the method is none of those
// the load judges.
std::size_t setting_end(const std::string& h) {
  if (h.rfind("$y$", 0) == 0 || h.rfind("$gy$", 0) == 0) return h.find('$', h.find('$', 1) + 1);
  if (h.rfind("$7$", 0) == 0) return h.size() >= 14 ? 13 : std::string::npos;
  if (h.rfind("$6$", 0) == 0 || h.rfind("$5$", 0) == 0) return h.rfind("$rounds=", 2) == 2 ? h.find('$', 3) : 2;
  if (h.rfind("$2", 0) == 0 && h.size() > 7 && h[6] == '$') return 6;
  return std::string::npos;
}

// A line's method and cost parameters, as written: lines of one setting cost
// the same, and the load measures each setting once.
std::string setting_of(const std::string& hash) {
  const std::size_t end = setting_end(hash);
  return end == std::string::npos ? hash : hash.substr(0, end + 1);
}

// The digest's length each method writes.
std::size_t digest_chars(const std::string& h) {
  if (h.rfind("$6$", 0) == 0) return 86;
  if (h.rfind("$2", 0) == 0) return 31;
  return 43;
}

std::string no_library_form(const std::string& what) {
  return "the hash's " + what + ", so the system's library can never write it again and its account could never "
         "log in; " + kHowToMake;
}

// "" when the library can check the line's salt and digest, else why not.
std::string library_form_refusal(const std::string& h, crypt_data* data) {
  const std::size_t end = setting_end(h);
  if (end == std::string::npos) return "";  // not judged: refused by its cost
  const bool bcrypt = h.rfind("$2", 0) == 0;
  const std::string rest = h.substr(end + 1);
  const std::size_t dollar = rest.find('$');
  if (!bcrypt && (dollar == std::string::npos || rest.find('$', dollar + 1) != std::string::npos))
    return no_library_form("salt and digest are not written as salt$digest");
  const std::string salt = bcrypt ? rest.substr(0, std::min<std::size_t>(rest.size(), 22)) : rest.substr(0, dollar);
  const std::string digest = bcrypt ? (rest.size() > 22 ? rest.substr(22) : "") : rest.substr(dollar + 1);
  if (digest.size() != digest_chars(h) || digest.find_first_not_of(kCryptAlphabet) != std::string::npos)
    return no_library_form("digest is " + std::to_string(digest.size()) + " characters of the method's alphabet, not " +
                           std::to_string(digest_chars(h)));
  if (bcrypt) {
    // The salt's 22 characters hold 128 bits: the last one's low bits are 0.
    if (salt.size() != 22 || salt.find_first_not_of(kCryptAlphabet) != std::string::npos ||
        std::strchr(".Oeu", salt[21]) == nullptr)
      return no_library_form("salt is not one the library writes");
    return "";
  }
  if (h.rfind("$6$", 0) == 0 || h.rfind("$5$", 0) == 0) {
    if (salt.size() > 16) return no_library_form("salt is longer than the 16 characters the library keeps");
    return "";
  }
  if (h.rfind("$7$", 0) == 0) return "";  // scrypt takes its salt as it stands
  // yescrypt and gost-yescrypt decode their salt: the least cost derives it.
  const std::string probe = (h[1] == 'g' ? "$gy$j0.$" : "$y$j0.$") + salt;
  const char* out = crypt_rn(kLoadPassword, probe.c_str(), data, sizeof *data);
  if (!out || out[0] == '*' || std::strncmp(out, (probe + "$").c_str(), probe.size() + 1) != 0)
    return no_library_form("salt is not one the library decodes and writes");
  return "";
}

}  // namespace

namespace host {

AccountCost accounts_check_cost(const std::string& hash) {
  const char* h = hash.c_str();
  double ns = 0;
  double bytes = 0;  // the memory-hard methods'; the others' is a few KiB
  std::string method;
  bool judged = false;
  if (std::strncmp(h, "$y$", 3) == 0) {
    judged = yescrypt_cost(h + 3, "yescrypt", &ns, &bytes, &method);
  } else if (std::strncmp(h, "$gy$", 4) == 0) {
    judged = yescrypt_cost(h + 4, "gost-yescrypt", &ns, &bytes, &method);
  } else if (std::strncmp(h, "$7$", 3) == 0) {
    judged = scrypt_cost(h + 3, &ns, &bytes, &method);
  } else if (std::strncmp(h, "$6$", 3) == 0) {
    judged = sha_crypt_cost(h + 3, kSha512RoundNs, "SHA-512 crypt", &ns, &method);
  } else if (std::strncmp(h, "$5$", 3) == 0) {
    judged = sha_crypt_cost(h + 3, kSha256RoundNs, "SHA-256 crypt", &ns, &method);
  } else if (h[0] == '$' && h[1] == '2' && (h[2] == 'a' || h[2] == 'b' || h[2] == 'y') && h[3] == '$') {
    judged = bcrypt_cost(h + 4, &ns, &method);
  }
  AccountCost cost;
  if (!judged) return cost;
  cost.judged = true;
  // Far beyond any bound: held where the count cannot overflow.
  const double us = std::min((ns + kDerivationNs) / 1000.0, 1e15);
  cost.time = std::chrono::microseconds(static_cast<std::int64_t>(std::ceil(us)));
  cost.memory = static_cast<std::uint64_t>(std::min(bytes, 1e18));
  cost.method = method;
  return cost;
}

namespace {

std::string seconds_text(std::chrono::microseconds t) {
  char text[32];
  const double s = static_cast<double>(t.count()) / 1e6;
  std::snprintf(text, sizeof text, s < 10 ? "%.2f s" : "%.1f s", s);
  return text;
}

std::string mib_text(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, bytes % (1 << 20) == 0 ? "%.0f MiB" : "%.1f MiB",
                static_cast<double>(bytes) / (1 << 20));
  return text;
}

const char* const kDefaultCost =
    "make it with the default cost: printf '%s:%s:%s\\n' USER LEVEL \"$(mkpasswd -m yescrypt)\" >> FILE "
    "(without -R)";

// What a file's mode makes it, for a refusal of anything but a regular file.
std::string size_refusal(const std::string& file, std::uint64_t bytes) {
  return file + " is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(host::kAccountFileBytes) +
         " bytes (1 MiB) an account file may hold; keep one line per account";
}

// Reads the whole account file into *text: "" when done, else the refusal. Only
// a regular file is opened, and without waiting (a FIFO or device put in its
// place meanwhile is refused, never waited on); its size is bounded before and
// while it is read, and a failed read is an error, never its end.
std::string read_account_file(const std::string& path, const std::string& file, std::string* text) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "cannot read " + file + ": " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return file + " is " + host::file_kind(st.st_mode) + ", not a file";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "cannot read " + file + ": " + std::strerror(errno);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  if (fstat(fd, &st) != 0) return "cannot read " + file + ": " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return file + " is " + host::file_kind(st.st_mode) + ", not a file";
  if (static_cast<std::uint64_t>(st.st_size) > host::kAccountFileBytes)
    return size_refusal(file, static_cast<std::uint64_t>(st.st_size));
  text->assign(host::kAccountFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text->size()) {
    const ssize_t n = read(fd, text->data() + got, text->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "cannot read " + file + ": " + std::strerror(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > host::kAccountFileBytes) return size_refusal(file, got);  // it grew while read
  text->resize(got);
  return "";
}

// The load's measures: each setting of the file derived once, timed by the
// processor time it takes. In a process of its own (this program in its
// derivation mode, at this program's priority) where one can be made, so that
// a derivation that passes the bound is ended there; else on a thread, which
// the load can only leave to its end, its result discarded. Shared with that
// thread.
struct LoadCheck {
  std::mutex m;
  std::condition_variable changed;
  std::vector<std::string> hashes;              // one line's hash of each setting
  std::vector<std::chrono::nanoseconds> took;   // each one's processor time
  std::vector<std::string> wrote;               // and the hash the library wrote
  bool finished = false;
  std::atomic<bool> given_up{false};
};

void derive_each(const std::shared_ptr<LoadCheck>& check) {
  auto data = std::make_unique<crypt_data>();  // zeroed: the library requires it the first time
  for (std::size_t k = 0; k < check->hashes.size() && !check->given_up.load(); ++k) {
    const std::chrono::nanoseconds t0 = clock_now(CLOCK_THREAD_CPUTIME_ID);
    const char* out = crypt_rn(kLoadPassword, check->hashes[k].c_str(), data.get(), sizeof *data);
    const std::chrono::nanoseconds took = clock_now(CLOCK_THREAD_CPUTIME_ID) - t0;
    std::lock_guard<std::mutex> lk(check->m);
    check->took.push_back(took);
    check->wrote.push_back(out && out[0] != '*' ? std::string(out) : std::string());
  }
  std::lock_guard<std::mutex> lk(check->m);
  check->finished = true;
  check->changed.notify_all();
}

// One measure in the load's process: what the library wrote ("" when it
// cannot derive) and the processor time it took. `over` when it passed
// `bound` of processor time, `late` when `deadline` passed first (the process
// is then ended), false for both when the process failed.
struct Measure {
  bool done = false, over = false, late = false;
  std::chrono::nanoseconds took{0};
  std::string wrote;
};

// `waiting` is called while it waits, every 10 ms.
template <typename Waiting>
Measure measure_in(const Spawned& p, const std::string& setting, std::chrono::nanoseconds bound,
                   std::chrono::steady_clock::time_point deadline, Waiting waiting) {
  Measure m;
  auto request = std::make_unique<DeriveRequest>();
  std::strncpy(request->password, kLoadPassword, sizeof request->password - 1);
  std::memcpy(request->setting, setting.data(), std::min(setting.size(), sizeof request->setting - 1));
  clockid_t clock{};
  const bool timed = clock_getcpuclockid(p.pid, &clock) == 0;
  const std::chrono::nanoseconds cpu0 = timed ? clock_now(clock) : std::chrono::nanoseconds{0};
  if (send(p.fd, request.get(), sizeof *request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof *request)) return m;
  for (;;) {
    pollfd wait{p.fd, POLLIN, 0};
    const int ready = poll(&wait, 1, 10);
    if (ready < 0 && errno != EINTR) return m;
    if (ready > 0) {
      auto answer = std::make_unique<DeriveAnswer>();
      const ssize_t got = recv(p.fd, answer.get(), sizeof *answer, 0);
      if (got <= static_cast<ssize_t>(kAnswerHead)) return m;
      answer->hash[sizeof answer->hash - 1] = '\0';
      m.done = true;
      m.took = std::chrono::nanoseconds(answer->cpu_ns);
      m.wrote = answer->hash;
      return m;
    }
    if (timed && clock_now(clock) - cpu0 > bound) {
      m.over = true;
      m.took = bound;
      return m;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      m.late = true;
      return m;
    }
    waiting();
  }
}

void end_load_process(Spawned* p) {
  if (p->pid < 0) return;
  pidfd_send_signal(p->pidfd, SIGKILL, nullptr, 0);
  close(p->fd);
  while (waitpid(p->pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(p->pidfd);
  *p = Spawned{};
}

}  // namespace

bool accounts_load(const std::string& path, std::string* error) {
  const std::string file = "account file '" + path + "'";
  std::string text;
  std::string wrong = read_account_file(path, file, &text);
  if (!wrong.empty()) {
    *error = wrong;
    return false;
  }
  // Written by some editors on their own: it would become part of the first
  // user's name.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    *error = file + " line 1: the file begins with a byte-order mark (bytes EF BB BF), which would become part of "
                    "the first user's name; save the file without it, e.g. sed -i '1s/^\\xEF\\xBB\\xBF//' FILE";
    return false;
  }
  auto loaded = std::make_shared<AccountTable>();
  std::vector<int> line_of;               // each account's line number
  std::vector<AccountCost> costs;         // each account's
  std::map<std::string, int> first_line;  // each user's line
  int number = 0;
  for (std::size_t start = 0; wrong.empty() && start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at_line = file + " line " + std::to_string(number) + ": ";
    if (line.find('\0') != std::string::npos) {
      wrong = at_line + "it holds a NUL character; " + kHowToMake;
      break;
    }
    if (line.empty() || line[0] == '#') continue;
    Account a;
    wrong = parse_line(line, &a);
    if (!wrong.empty()) {
      wrong = at_line + wrong;
      break;
    }
    const auto [named, first] = first_line.emplace(a.user, number);
    if (!first) {
      wrong = file + " lines " + std::to_string(named->second) + " and " + std::to_string(number) + ": user '" +
              a.user + "' is named twice; keep one line per user";
      break;
    }
    if (loaded->accounts.size() == kAccountMaxAccounts) {
      wrong = at_line + "more than the " + std::to_string(kAccountMaxAccounts) +
              " accounts an account file may hold; keep fewer accounts";
      break;
    }
    const AccountCost cost = accounts_check_cost(a.hash);
    const std::string account = at_line + "account '" + a.user + "': ";
    if (!cost.judged) {
      wrong = account + "the cost of its hash's method cannot be judged; " + kDefaultCost;
      break;
    }
    const bool slow = cost.time > kAccountCheckBound, large = cost.memory > kAccountMemoryBound;
    if (slow || large) {
      const std::string time = "take about " + seconds_text(cost.time);
      const std::string memory = "need about " + mib_text(cost.memory) + " of memory";
      const std::string time_bound = seconds_text(kAccountCheckBound), memory_bound = mib_text(kAccountMemoryBound);
      const std::string needs = slow && large ? time + " and " + memory : slow ? time : memory;
      const std::string bound = slow && large ? time_bound + " and " + memory_bound : slow ? time_bound : memory_bound;
      wrong = account + "its hash (" + cost.method + ") would " + needs + " to check at every login, more than the " +
              bound + " one account may take; " + kDefaultCost;
      break;
    }
    line_of.push_back(number);
    costs.push_back(cost);
    loaded->accounts.push_back(std::move(a));
  }
  if (wrong.empty() && loaded->accounts.empty())
    wrong = file + " holds no account (a login could never succeed); add one with: printf '%s:%s:%s\\n' USER "
            "LEVEL \"$(mkpasswd -m yescrypt)\" >> FILE, or start without --accounts";
  if (!wrong.empty()) {
    *error = wrong;
    return false;
  }
  const std::vector<Account>& all = loaded->accounts;
  const auto account_at = [&](std::size_t k) {
    return file + " line " + std::to_string(line_of[k]) + ": account '" + all[k].user + "': ";
  };

  // The settings, in the order the file first names them, each with its
  // first line; at most kAccountMaxSettings, each measured below.
  std::map<std::string, std::size_t> setting_index;
  std::vector<std::size_t> sample;      // each setting's first line
  std::vector<std::size_t> setting_at;  // each line's setting
  for (std::size_t k = 0; k < all.size(); ++k) {
    const auto [at, fresh] = setting_index.emplace(setting_of(all[k].hash), sample.size());
    if (fresh) {
      if (sample.size() == kAccountMaxSettings) {
        *error = account_at(k) + "its hash (" + costs[k].method + ", setting " + shown(at->first) +
                 ") is of a method or cost that no line before it has, more than the " +
                 std::to_string(kAccountMaxSettings) +
                 " methods and costs an account file may hold (the start measures each); make it with the method "
                 "and cost of another line, e.g. the default: printf '%s:%s:%s\\n' USER LEVEL \"$(mkpasswd -m "
                 "yescrypt)\" >> FILE";
        return false;
      }
      sample.push_back(k);
    }
    setting_at.push_back(at->second);
  }
  // Each line's salt and digest, as the library writes them.
  {
    auto data = std::make_unique<crypt_data>();
    for (std::size_t k = 0; k < all.size(); ++k) {
      const std::string refusal = library_form_refusal(all[k].hash, data.get());
      if (!refusal.empty()) {
        *error = account_at(k) + refusal;
        return false;
      }
    }
  }

  // Each setting derived once, timed by its processor time.
  const auto began = std::chrono::steady_clock::now();
  const auto deadline = began + kAccountLoadLimit;
  std::vector<std::chrono::nanoseconds> took(sample.size());
  std::vector<std::string> wrote(sample.size());
  std::vector<bool> over(sample.size(), false);
  bool measured = false, said = false;
  const auto say_checking = [&] {
    if (!said && std::chrono::steady_clock::now() - began > std::chrono::seconds(1)) {
      host::console_printf("checking %zu accounts ...\n", all.size());
      said = true;
    }
  };
  const auto too_long = [&](std::size_t k) {
    return file + ": checking its accounts took longer than " + seconds_text(kAccountLoadLimit) + " (line " +
           std::to_string(line_of[k]) + ", account '" + all[k].user +
           "', was being derived), too long for a login to be answered; start again when the host is less "
           "busy, or make the accounts with the default cost (mkpasswd -m yescrypt, without -R)";
  };
  std::size_t at = 0;  // the setting being measured
  Spawned process;
  if (spawn_process(&process, false)) {
    // A first, cheap derivation: the process's own start is not counted as
    // the first setting's work.
    const Measure warm = measure_in(process, "$5$rounds=1000$warm", std::chrono::seconds(5), deadline, say_checking);
    measured = warm.done;
    for (; measured && at < sample.size(); ++at) {
      const Measure m = measure_in(process, all[sample[at]].hash, kAccountCheckBound, deadline, say_checking);
      if (m.late) break;
      if (!m.done && !m.over) {
        measured = false;  // the process failed: the thread measures them all
        break;
      }
      took[at] = m.took;
      wrote[at] = m.wrote;
      if (m.over) {
        over[at] = true;
        break;
      }
    }
    end_load_process(&process);
  }
  if (!measured) {
    at = 0;
    auto check = std::make_shared<LoadCheck>();
    for (std::size_t k : sample) check->hashes.push_back(all[k].hash);
    try {
      std::thread([check] {
        block_process_signals();
        derive_each(check);
      }).detach();
    } catch (const std::system_error&) {
      derive_each(check);  // no thread to be had: derived here, without the time bound
    }
    std::unique_lock<std::mutex> lk(check->m);
    while (!check->finished && std::chrono::steady_clock::now() <= deadline) {
      check->changed.wait_for(lk, std::chrono::milliseconds(10));
      say_checking();
    }
    if (!check->finished) check->given_up = true;
    for (; at < check->took.size(); ++at) {
      took[at] = check->took[at];
      wrote[at] = check->wrote[at];
      if (took[at] > kAccountCheckBound) break;  // refused below by its measure
    }
  }
  if (at < sample.size() && !over[at] && took[at] <= kAccountCheckBound) {
    *error = too_long(sample[at]);
    return false;
  }

  // Each line judged by the larger of its estimate and its setting's measure.
  std::chrono::microseconds costliest_time{0};
  std::size_t costliest = 0;
  for (std::size_t s = 0; s < sample.size(); ++s) {
    const std::size_t k = sample[s];
    const std::chrono::microseconds measure = std::chrono::ceil<std::chrono::microseconds>(took[s]);
    if (over[s] || measure > kAccountCheckBound) {
      *error = account_at(k) + "its hash (" + costs[k].method + ") took " + (over[s] ? "more than " : "") +
               seconds_text(measure) + " of processor time to check at the start (judged about " +
               seconds_text(costs[k].time) + " from its parameters)" + (over[s] ? " and was ended there" : "") +
               ", more than the " + seconds_text(kAccountCheckBound) + " one account may take; " + kDefaultCost;
      return false;
    }
    // The library must write the line's own form again: its setting as the
    // line writes it, its digest as long.
    const std::string& h = all[k].hash;
    const std::string& out = wrote[s];
    const std::size_t digest = h.size() - digest_chars(h);
    if (out.empty()) {
      *error = account_at(k) + "the system cannot hash with its hash's method and cost; " + kDefaultCost;
      return false;
    }
    if (out.size() != h.size() || out.compare(0, digest, h, 0, digest) != 0) {
      *error = account_at(k) + no_library_form("method and cost are not written as the library writes them");
      return false;
    }
    for (std::size_t j = 0; j < all.size(); ++j)
      if (setting_at[j] == s && std::max(costs[j].time, measure) > costliest_time) {
        costliest_time = std::max(costs[j].time, measure);
        costliest = j;
        loaded->measured = measure;
      }
  }
  loaded->check_time = costliest_time;
  loaded->answer_time = 2 * costliest_time;
  loaded->stand_in = all[costliest].hash;
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    table = std::move(loaded);
  }
  sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&ZTPMGetAccountLevel));
  return true;
}

std::chrono::microseconds accounts_answer_time() {
  std::lock_guard<std::mutex> lk(accounts_mutex);
  return table ? table->answer_time : std::chrono::microseconds{0};
}

std::chrono::microseconds accounts_check_time() {
  std::lock_guard<std::mutex> lk(accounts_mutex);
  return table ? table->check_time : std::chrono::microseconds{0};
}

std::chrono::microseconds accounts_measured_time() {
  std::lock_guard<std::mutex> lk(accounts_mutex);
  return table ? table->measured : std::chrono::microseconds{0};
}

void accounts_wait_until(std::chrono::steady_clock::time_point when) {
  if (std::chrono::steady_clock::now() >= when) return;
  host::off_cpu([when] { std::this_thread::sleep_until(when); }, false);
}

void accounts_hold_answers_elsewhere() { hold_elsewhere = true; }

std::chrono::steady_clock::time_point accounts_answer_due() { return answer_due; }

void accounts_clear() {
  sym_unregister("ZTPMGetAccountLevel");
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    table.reset();
  }
  // Nothing left to derive: the derivation process ends too.
  std::lock_guard<std::mutex> lk(deriver_mutex);
  deriver_wanted = false;
  end_process_locked();
}

void accounts_thread_low_priority() {
  bool served = false;
  {
    std::lock_guard<std::mutex> lk(deriver_mutex);
    served = deriver_wanted;
  }
  if (served) {
    derive_in_process = true;
  } else {
    set_thread_low_priority();
  }
}

bool accounts_start_derivation_process() {
  std::lock_guard<std::mutex> lk(deriver_mutex);
  if (give_up_fd.load() < 0) give_up_fd.store(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (give_up_fd.load() < 0) return false;
  if (deriver_fd < 0 && !spawn_locked()) return false;
  deriver_wanted = true;
  return true;
}

void accounts_check_begin(std::uint64_t check) {
  current_check = check;
  answer_due = std::chrono::steady_clock::time_point{};
}

void accounts_give_up(std::uint64_t check) {
  if (check == 0) return;
  given_up_check.store(check, std::memory_order_release);
  const int fd = give_up_fd.load();
  const std::uint64_t one = 1;
  if (fd >= 0 && write(fd, &one, sizeof one) < 0) {
    // The counter is full only when nothing has read it for ages: a wake is due anyway.
  }
}

}  // namespace host

const char* ZTPMGetAccountLevel(const char* user, const char* password, std::int32_t* level) {
  if (!user || !password || !level) return nullptr;
  const auto began = std::chrono::steady_clock::now();
  std::shared_ptr<const AccountTable> accounts;
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    accounts = table;
  }
  if (!accounts) return nullptr;
  // One derivation: the named account's, or for a user not in the file the
  // stand-in's, of the costliest account's method and cost. The answer waits
  // until the costliest check's time has passed since the start, so that the
  // time tells neither whether the user exists nor which account it is.
  const Account* named = nullptr;
  for (const Account& a : accounts->accounts)
    if (a.user == user) named = &a;
  std::string derived;
  // A check given up, or one whose derivation cannot be made, answers nothing.
  if (hash_password(password, named ? named->hash : accounts->stand_in, &derived) != Derived::hash) return nullptr;
  const bool match = named && same_text(derived, named->hash);
  const auto due = began + accounts->answer_time;
  if (hold_elsewhere) {
    answer_due = due;
  } else {
    host::off_cpu([due] { std::this_thread::sleep_until(due); });
  }
  if (!named) return "8";
  if (!match) return "7";
  *level = named->level;
  return "0";
}

int ZTGetTargetName(char* text) {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') std::strcpy(name, "controller");
  // At most 31 characters and the terminator.
  const std::size_t n = std::min<std::size_t>(std::strlen(name), 31);
  std::memcpy(text, name, n);
  text[n] = '\0';
  return 0;
}
