#include "service/TwSecurity.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/ztosfile.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwSessions.h"

namespace {

ZTPMGetAccountLevelFn account_level = nullptr;

constexpr std::size_t kTextBytes = 128;

// The password check of one TCP session, on a thread of its own. The service
// task hands it copies of the texts under the mutex and reads the result once
// `answered` shows the job's ticket; the thread touches nothing else. Workers
// live as long as the process: a stop only discards what they answer.
struct CheckWorker {
  std::mutex m;
  std::condition_variable cv;
  std::uint32_t asked = 0;  // ticket of the latest job handed over (under m)
  ZTPMGetAccountLevelFn fn = nullptr;
  char user[kTextBytes] = {};
  char password[kTextBytes] = {};
  // Written by the worker before `answered` takes the job's ticket.
  char code = 0;  // first character of the account function's answer, 0 for none
  std::int32_t word = 0;
  std::atomic<std::uint32_t> answered{0};

  void run() {
    std::uint32_t taken = 0;
    for (;;) {
      char u[kTextBytes];
      char p[kTextBytes];
      ZTPMGetAccountLevelFn check = nullptr;
      {
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [&] { return asked != taken; });
        taken = asked;
        check = fn;
        std::memcpy(u, user, sizeof u);
        std::memcpy(p, password, sizeof p);
        explicit_bzero(password, sizeof password);
      }
      std::int32_t w = 0;
      const char* result = check(u, p, &w);
      explicit_bzero(p, sizeof p);
      code = result ? result[0] : 0;
      word = w;
      answered.store(taken, std::memory_order_release);
    }
  }
};

enum class CheckKind : std::uint8_t { none, query, login };

// The service task's side, one entry per TCP session.
struct PendingCheck {
  CheckWorker* worker = nullptr;
  std::uint32_t ticket = 0;
  CheckKind kind = CheckKind::none;
};
PendingCheck pending[TW_TCP_PORTS];
int defer_slot = -1;
bool check_started = false;

bool valid_slot(int slot) { return slot >= 0 && slot < TW_TCP_PORTS; }

// Copies at most kTextBytes - 1 characters and the terminator.
void copy_text(char* to, const char* from) {
  const std::size_t n = strnlen(from, kTextBytes - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

void start_check(int slot, ZTPMGetAccountLevelFn fn, const char* user, const char* password, CheckKind kind) {
  PendingCheck& c = pending[slot];
  if (!c.worker) {
    c.worker = new CheckWorker;  // lives as long as the process, as its thread does
    std::thread([w = c.worker] { w->run(); }).detach();
  }
  {
    std::lock_guard<std::mutex> lk(c.worker->m);
    // A dropped job still running answers a lower ticket: its result is never taken.
    c.ticket = c.worker->asked + 1;
    c.worker->asked = c.ticket;
    c.worker->fn = fn;
    copy_text(c.worker->user, user);
    copy_text(c.worker->password, password);
  }
  c.worker->cv.notify_one();
  c.kind = kind;
  check_started = true;
}

// The reply status of the account function's answer.
std::uint8_t status_of(char code, std::int32_t word, std::uint8_t* level) {
  switch (code) {
    case '0': *level = static_cast<std::uint8_t>(word); return 0;
    // A wrong password and an unknown user answer alike, so that a login
    // never tells which accounts exist.
    case '7':
    case '8': return 254;
    default: return 1;
  }
}

std::uint8_t check_account(const char* user, const char* password, std::uint8_t* level, CheckKind kind) {
  *level = 0;
  if (!account_level) {
    account_level = reinterpret_cast<ZTPMGetAccountLevelFn>(ZTOS_FindSymbol("ZTPMGetAccountLevel"));
  }
  if (!account_level) return 255;
  ++TwAccountQueries;
  if (valid_slot(defer_slot)) {
    start_check(defer_slot, account_level, user, password, kind);
    return 0;
  }
  std::int32_t word = 0;
  const char* result = account_level(user, password, &word);
  const std::uint8_t status = status_of(result ? result[0] : 0, word, level);
  if (status == 0 && kind == CheckKind::login) TwSetSessionAccessLevel(*level);
  return status;
}

}  // namespace

std::uint32_t TwAccountQueries = 0;

void TwForgetAccountFunction() { account_level = nullptr; }

void TwDeferAccountChecks(int slot) {
  defer_slot = slot;
  check_started = false;
}

bool TwAccountCheckStarted() { return check_started; }

bool TwAccountCheckPending(int slot) { return valid_slot(slot) && pending[slot].kind != CheckKind::none; }

bool TwAccountCheckResult(int slot, std::uint8_t* status, std::uint8_t* level) {
  if (!TwAccountCheckPending(slot)) return false;
  PendingCheck& c = pending[slot];
  if (c.worker->answered.load(std::memory_order_acquire) != c.ticket) return false;
  *level = 0;
  *status = status_of(c.worker->code, c.worker->word, level);
  if (*status == 0 && c.kind == CheckKind::login) TwSetSessionAccessLevel(*level);
  c.kind = CheckKind::none;
  return true;
}

void TwDropAccountCheck(int slot) {
  if (valid_slot(slot)) pending[slot].kind = CheckKind::none;
}

void TwDropAccountChecks() {
  for (int slot = 0; slot < TW_TCP_PORTS; ++slot) TwDropAccountCheck(slot);
}

void Connect() { TwSetSessionAccessLevel(0); }

std::uint8_t GetSessionSecurityLevel() { return TwSessionAccessLevel(); }

std::uint8_t QueryAccountSecurityLevel(const char* user, const char* password, std::uint8_t* level) {
  return check_account(user, password, level, CheckKind::query);
}

std::uint8_t AccountSecurityLogin(const char* user, const char* password, std::uint8_t* level) {
  return check_account(user, password, level, CheckKind::login);
}

std::uint8_t SaveValues() {
  if (SecurityWriteControlInfo > TwSessionAccessLevel()) return 254;
  if (!TwSessionMayChange()) return 254;
  if (TwSendSysMessage(0x7710, 0x1211, 0, 0) && pTwUpdateEE) pTwUpdateEE();
  return 0;
}
