#include "host/accounts.h"

#include <crypt.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
// The system library's declarations of the process descriptor calls lack C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/kernel.h"
#include "host/platform_services.h"

namespace {

struct Account {
  std::string user;
  std::int32_t level = 0;
  std::string hash;
};

// Never destroyed: a password check still running on a worker thread when the
// process exits goes on reading them.
std::mutex& accounts_mutex = *new std::mutex;
std::vector<Account>& accounts = *new std::vector<Account>;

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

// Set by accounts_thread_low_priority while the process serves the thread.
thread_local bool derive_in_process = false;
// The processor time the process has spent on this thread's derivations.
thread_local std::chrono::nanoseconds derived_elsewhere{0};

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

std::int64_t process_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Sets the calling thread to the normal class at niceness 19.
void set_thread_low_priority() {
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_OTHER, &none);
  // The niceness of one thread: Linux keeps it per thread, named by its id.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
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

// The derivation mode, taken before the program's own initialisation (the
// system library hands the program's arguments to it): the process made by
// spawn_locked, its socket at descriptor 3. Any other start goes on as usual.
__attribute__((constructor(101))) void derivation_mode(int argc, char** argv, char**) {
  if (argc != 3 || std::strcmp(argv[1], kDerivationMode) != 0) return;
  // Ends with the thread that made it; the terminal's and a process group's
  // stop signals are the controller's to act on.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (std::to_string(getppid()) != argv[2]) _exit(0);
  prctl(PR_SET_NAME, kDerivationName);
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  std::signal(SIGHUP, SIG_IGN);
  std::signal(SIGUSR1, SIG_IGN);
  setpriority(PRIO_PROCESS, 0, 19);
  int type = 0;
  socklen_t size = sizeof type;
  if (getsockopt(3, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_SEQPACKET) _exit(1);
  deriver_main(3);
}

// A process spawned: its id, its descriptor and the controller's end of its
// socket.
struct Spawned {
  pid_t pid = -1;
  int pidfd = -1;
  int fd = -1;
};

// Runs this program anew in its derivation mode; false when it cannot. The
// process ends with the calling thread (the system's parent-death signal).
bool spawn_process(Spawned* out) {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return false;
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
  // Every signal at its default and none blocked, the normal class.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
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
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &files, &attributes, args, environ);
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
  setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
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
      derived_elsewhere += std::chrono::nanoseconds(answer.cpu_ns);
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

// Checks one account line; "" when good, else what is wrong with it.
std::string parse_line(const std::string& line, Account* a) {
  const std::vector<std::string> f = split(line);
  if (f.size() == 5 && !f[2].empty() && f[2].find_first_not_of("0123456789") == std::string::npos)
    return std::string("old account format (user:level:iterations:salt:key) is no longer read; ") + kHowToMake;
  if (f.size() != 3 || f[0].empty() || !to_level(f[1], &a->level))
    return std::string("expected user:level(0-255):hash; ") + kHowToMake;
  if (f[2].empty() || f[2][0] != '$' || crypt_checksalt(f[2].c_str()) == CRYPT_SALT_INVALID)
    return std::string("the hash is not in the crypt format; ") + kHowToMake;
  if (crypt_checksalt(f[2].c_str()) == CRYPT_SALT_METHOD_LEGACY)
    return std::string("the hash uses a weak legacy method; ") + kHowToMake;
  a->user = f[0];
  a->hash = f[2];
  return "";
}

}  // namespace

namespace host {

bool accounts_load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read account file '" + path + "'";
    return false;
  }
  std::vector<Account> loaded;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Account a;
    const std::string wrong = parse_line(line, &a);
    if (!wrong.empty()) {
      *error = "account file '" + path + "' line " + std::to_string(number) + ": " + wrong;
      return false;
    }
    loaded.push_back(std::move(a));
  }
  for (const Account& a : loaded) {
    std::string derived;
    if (hash_password("\x01no account\x01", a.hash, &derived) != Derived::hash || derived.empty()) {
      *error = "account file '" + path + "': the system cannot hash with the method of account '" + a.user + "'";
      return false;
    }
  }
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    accounts = std::move(loaded);
  }
  sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&ZTPMGetAccountLevel));
  return true;
}

void accounts_clear() {
  sym_unregister("ZTPMGetAccountLevel");
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    accounts.clear();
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

std::chrono::nanoseconds accounts_thread_cpu_time() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec) + derived_elsewhere;
}

bool accounts_start_derivation_process() {
  std::lock_guard<std::mutex> lk(deriver_mutex);
  if (give_up_fd.load() < 0) give_up_fd.store(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (give_up_fd.load() < 0) return false;
  if (deriver_fd < 0 && !spawn_locked()) return false;
  deriver_wanted = true;
  return true;
}

void accounts_check_begin(std::uint64_t check) { current_check = check; }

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
  std::vector<Account> all;
  {
    std::lock_guard<std::mutex> lk(accounts_mutex);
    all = accounts;
  }
  // Every attempt derives the key with every account's method, cost and salt
  // and compares only the named account's: the time a login takes tells
  // neither whether the user exists nor which account it is.
  bool known = false;
  bool match = false;
  std::int32_t found_level = 0;
  for (const Account& a : all) {
    std::string derived;
    // A check given up, or one whose derivation cannot be made, answers nothing.
    if (hash_password(password, a.hash, &derived) != Derived::hash) return nullptr;
    const bool same = same_text(derived, a.hash);
    if (a.user == user) {
      known = true;
      match = same;
      found_level = a.level;
    }
  }
  if (!known) return "8";
  if (!match) return "7";
  *level = found_level;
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
