#include "host/accounts.h"

#include <crypt.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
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
// started one, and keep their own priority meanwhile. A stop then never waits
// for a derivation: the last thread of a process to end tears its address
// space down at its own priority, which at niceness 19 beside busy host work
// takes seconds. The process is forked before the program's heap grows and
// its threads start (no copy-on-write of the controller's memory, no lock held
// by another thread), holds none of the program's descriptors, and ends with
// the thread that started it.

// The controller's end of the socket pair, -1 without the process.
int deriver_fd = -1;
// One exchange at a time on the socket.
std::mutex& deriver_mutex = *new std::mutex;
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

// Derives in the process: false when it cannot (none, or it has ended), and
// the caller derives itself.
bool derive_elsewhere(const char* password, const std::string& setting, std::string* result) {
  std::lock_guard<std::mutex> lk(deriver_mutex);
  if (deriver_fd < 0) return false;
  const std::size_t password_bytes = std::strlen(password);
  // The library refuses a longer password, and a stored hash as long as its
  // largest output can equal none of its outputs: no hash, for every user alike.
  if (password_bytes >= CRYPT_MAX_PASSPHRASE_SIZE || setting.size() >= CRYPT_OUTPUT_SIZE) {
    result->clear();
    return true;
  }
  auto request = std::make_unique<DeriveRequest>();
  std::memcpy(request->password, password, password_bytes);
  std::memcpy(request->setting, setting.data(), setting.size());
  ssize_t sent;
  do {
    sent = send(deriver_fd, request.get(), sizeof *request, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  explicit_bzero(request.get(), sizeof *request);
  DeriveAnswer answer{};
  ssize_t got = -1;
  if (sent == static_cast<ssize_t>(sizeof *request)) {
    do {
      got = recv(deriver_fd, &answer, sizeof answer, 0);
    } while (got < 0 && errno == EINTR);
  }
  if (got <= static_cast<ssize_t>(kAnswerHead)) {  // the process has ended: this program derives itself from now on
    close(deriver_fd);
    deriver_fd = -1;
    return false;
  }
  answer.hash[sizeof answer.hash - 1] = '\0';
  derived_elsewhere += std::chrono::nanoseconds(answer.cpu_ns);
  *result = answer.hash;
  return true;
}

// Hashes the password with the method, cost and salt of `setting` (a stored
// hash). "" when the library cannot (unknown or malformed setting).
std::string hash_password(const char* password, const std::string& setting) {
  std::string result;
  if (derive_in_process) {
    bool done = false;
    host::off_cpu([&] { done = derive_elsewhere(password, setting, &result); });
    if (done) return result;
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
    result = out && out[0] != '*' ? std::string(out) : std::string();
    explicit_bzero(secret.data(), secret.size());
    explicit_bzero(data.get(), sizeof *data);
  });
  return result;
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
    if (hash_password("\x01no account\x01", a.hash).empty()) {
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
  std::lock_guard<std::mutex> lk(accounts_mutex);
  accounts.clear();
}

void accounts_thread_low_priority() {
  bool served = false;
  {
    std::lock_guard<std::mutex> lk(deriver_mutex);
    served = deriver_fd >= 0;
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
  if (deriver_fd >= 0) return true;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return false;
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    close(sv[0]);
    close(sv[1]);
    return false;
  }
  if (child == 0) {
    // Ends with the thread that started it; the terminal's and a process
    // group's stop signals are the controller's to act on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGUSR1, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The socket at 3, the standard streams on /dev/null, nothing else: an
    // output pipe or a listening socket of the controller is never held here.
    if (dup2(sv[1], 3) != 3) _exit(1);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) _exit(1);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    close_range(4, ~0U, 0);
    deriver_main(3);
  }
  // Its priority is set from here, so that it holds before the first request.
  sched_param none{};
  sched_setscheduler(child, SCHED_OTHER, &none);
  setpriority(PRIO_PROCESS, static_cast<id_t>(child), 19);
  close(sv[1]);
  deriver_fd = sv[0];
  return true;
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
    const bool same = same_text(hash_password(password, a.hash), a.hash);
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
