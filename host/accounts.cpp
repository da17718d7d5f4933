#include "host/accounts.h"

#include <crypt.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

// Hashes the password with the method, cost and salt of `setting` (a stored
// hash). "" when the library cannot (unknown or malformed setting).
std::string hash_password(const char* password, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();  // zeroed: the library requires it the first time
  // The derivation takes tens of milliseconds by design: a calling task hands
  // it to a worker and gives the emulated CPU up meanwhile, as a real system
  // blocks only the caller, so the other tasks run. The library then touches
  // only this call's own copies, which are wiped before the task runs again.
  std::vector<char> secret(password, password + std::strlen(password) + 1);
  const std::string salt = setting;
  std::string result;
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
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_OTHER, &none);
  // The niceness of one thread: Linux keeps it per thread, named by its id.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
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
