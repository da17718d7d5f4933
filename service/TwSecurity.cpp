#include "service/TwSecurity.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <semaphore>
#include <thread>

#include "platform/accounts.h"
#include "platform/ztosfile.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwSessions.h"
#include "service/TwTrnspt.h"

namespace {

ZTPMGetAccountLevelFn account_level = nullptr;

constexpr std::size_t kTextBytes = 128;
// Password checks in flight in all, whatever the number of sessions asking.
constexpr int kCheckThreads = 2;

// ---- The checking threads --------------------------------------------------
//
// A password check derives a key for every account, by design slow and heavy
// on memory. The checks run on a few host threads of the host's idle
// scheduling class: they take only processor time that nothing else wants, so
// the emulated CPU, the other tasks and the host's own work are never delayed
// by them, however many sessions ask. Each session that defers (the TCP
// sessions and the first serial port) has one mailbox and at most one check in
// it; the threads take the waiting check of the session that has asked the
// fewest checks so far (first come, first served among equals), so that a
// session pipelining logins waits behind every newcomer.
//
// A mailbox passes between the service task and one thread by its state: the
// service task fills an idle or answered mailbox and queues it; a thread takes
// a queued one (running), wipes the password it copied and answers it. The
// service task takes back a queued check it no longer wants, but never touches
// a running one: it waits for the answer and discards it. Neither side ever
// waits for the other.

enum : int { kIdle, kQueued, kRunning, kAnswered };

struct Mailbox {
  std::atomic<int> state{kIdle};
  // Checks the session asked before this one (high word) and the order of
  // asking (low word): the smallest is taken first.
  std::atomic<std::uint64_t> rank{0};
  // Written by the service task while the mailbox is idle or answered, read by
  // a thread while it runs.
  ZTPMGetAccountLevelFn fn = nullptr;
  char user[kTextBytes] = {};
  char password[kTextBytes] = {};
  // Written by the thread before the state becomes answered.
  char code = 0;  // first character of the account function's answer, 0 for none
  std::int32_t word = 0;
};

struct CheckThreads {
  Mailbox box[TW_REPLY_SLOTS];
  std::counting_semaphore<TW_REPLY_SLOTS * 1024> queued{0};
  std::once_flag started;
};
// Lives as long as the process, as its threads do: a check still running at
// the exit goes on reading its mailbox.
CheckThreads& threads = *new CheckThreads;

Mailbox* take_next() {
  for (;;) {
    Mailbox* best = nullptr;
    std::uint64_t best_rank = std::numeric_limits<std::uint64_t>::max();
    for (Mailbox& m : threads.box) {
      if (m.state.load(std::memory_order_acquire) != kQueued) continue;
      const std::uint64_t r = m.rank.load(std::memory_order_relaxed);
      if (r < best_rank) {
        best = &m;
        best_rank = r;
      }
    }
    if (!best) return nullptr;
    int expected = kQueued;
    if (best->state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return best;
  }
}

void check_thread() {
  host::accounts_thread_idle_class();
  for (;;) {
    threads.queued.acquire();
    Mailbox* m = take_next();
    if (!m) continue;  // taken back by the service task
    char u[kTextBytes];
    char p[kTextBytes];
    std::memcpy(u, m->user, sizeof u);
    std::memcpy(p, m->password, sizeof p);
    explicit_bzero(m->password, sizeof m->password);
    std::int32_t w = 0;
    const char* result = m->fn(u, p, &w);
    explicit_bzero(p, sizeof p);
    m->code = result ? result[0] : 0;
    m->word = w;
    m->state.store(kAnswered, std::memory_order_release);
  }
}

// ---- The service task's side -------------------------------------------------

enum class Deferred : std::uint8_t { none, query, login, save };

// One entry per slot.
struct Pending {
  Deferred kind = Deferred::none;
  // A check whose mailbox is still busy with a dropped one: its texts wait here.
  bool staged = false;
  ZTPMGetAccountLevelFn fn = nullptr;
  char user[kTextBytes] = {};
  char password[kTextBytes] = {};
  std::uint32_t checks = 0;  // checks this session asked for
  std::uint32_t save_ticket = 0;
};
Pending pending[TW_REPLY_SLOTS];
std::uint32_t asked = 0;  // checks asked in all: the order of asking
int defer_slot = -1;
bool deferred = false;

bool valid_slot(int slot) { return slot >= 0 && slot < TW_REPLY_SLOTS; }

// Copies at most kTextBytes - 1 characters and the terminator.
void copy_text(char* to, const char* from) {
  const std::size_t n = strnlen(from, kTextBytes - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// Hands the session's staged check to the threads once its mailbox is free.
void try_queue(int slot) {
  Pending& p = pending[slot];
  Mailbox& m = threads.box[slot];
  int state = m.state.load(std::memory_order_acquire);
  if (state == kQueued) {  // a dropped check nobody has started: taken back
    if (!m.state.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel)) return;
    state = kIdle;
  }
  if (state == kRunning) return;
  m.fn = p.fn;
  copy_text(m.user, p.user);
  copy_text(m.password, p.password);
  explicit_bzero(p.password, sizeof p.password);
  p.staged = false;
  m.rank.store(static_cast<std::uint64_t>(p.checks) << 32 | ++asked, std::memory_order_relaxed);
  m.state.store(kQueued, std::memory_order_release);
  threads.queued.release();
}

void start_check(int slot, ZTPMGetAccountLevelFn fn, const char* user, const char* password, Deferred kind) {
  std::call_once(threads.started, [] {
    for (int k = 0; k < kCheckThreads; ++k) std::thread(check_thread).detach();
  });
  Pending& p = pending[slot];
  p.kind = kind;
  p.fn = fn;
  copy_text(p.user, user);
  copy_text(p.password, password);
  p.staged = true;
  ++p.checks;
  try_queue(slot);
  deferred = true;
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

std::uint8_t check_account(const char* user, const char* password, std::uint8_t* level, Deferred kind) {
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
  if (status == 0 && kind == Deferred::login) TwSetSessionAccessLevel(*level);
  return status;
}

}  // namespace

std::uint32_t TwAccountQueries = 0;

void TwForgetAccountFunction() { account_level = nullptr; }

int TwSerialReplySlot(int port) {
  return port >= 0 && port < TW_SERIAL_REPLY_SLOTS ? TW_TCP_PORTS + port : -1;
}

void TwDeferReplies(int slot) {
  defer_slot = slot;
  deferred = false;
}

bool TwReplyDeferred() { return deferred; }

bool TwReplyPending(int slot) { return valid_slot(slot) && pending[slot].kind != Deferred::none; }

bool TwDeferredReplyReady(int slot) {
  if (!TwReplyPending(slot)) return false;
  Pending& p = pending[slot];
  if (p.kind == Deferred::save) return !tw_port.save_done || tw_port.save_done(p.save_ticket);
  if (p.staged) {
    try_queue(slot);
    return false;
  }
  return threads.box[slot].state.load(std::memory_order_acquire) == kAnswered;
}

void TwPutDeferredReply(int slot) {
  if (!TwDeferredReplyReady(slot)) return;
  Pending& p = pending[slot];
  const Deferred kind = p.kind;
  p.kind = Deferred::none;
  if (kind == Deferred::save) {
    TwInsertUint8(0);
    return;
  }
  Mailbox& m = threads.box[slot];
  std::uint8_t level = 0;
  const std::uint8_t status = status_of(m.code, m.word, &level);
  m.state.store(kIdle, std::memory_order_relaxed);
  if (status == 0 && kind == Deferred::login) TwSetSessionAccessLevel(level);
  TwInsertUint8(status);
  if (status == 0) TwInsertUint8(level);
}

void TwDropDeferredReply(int slot) {
  if (!valid_slot(slot)) return;
  Pending& p = pending[slot];
  p.kind = Deferred::none;
  p.checks = 0;
  if (p.staged) {
    explicit_bzero(p.password, sizeof p.password);
    p.staged = false;
  }
  Mailbox& m = threads.box[slot];
  int state = kQueued;
  if (m.state.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel))
    explicit_bzero(m.password, sizeof m.password);
}

void TwDropDeferredReplies() {
  for (int slot = 0; slot < TW_REPLY_SLOTS; ++slot) TwDropDeferredReply(slot);
}

void Connect() { TwSetSessionAccessLevel(0); }

std::uint8_t GetSessionSecurityLevel() { return TwSessionAccessLevel(); }

std::uint8_t QueryAccountSecurityLevel(const char* user, const char* password, std::uint8_t* level) {
  return check_account(user, password, level, Deferred::query);
}

std::uint8_t AccountSecurityLogin(const char* user, const char* password, std::uint8_t* level) {
  return check_account(user, password, level, Deferred::login);
}

std::uint8_t SaveValues() {
  if (SecurityWriteControlInfo > TwSessionAccessLevel()) return 254;
  if (!TwSessionMayChange()) return 254;
  if (!TwSendSysMessage(0x7710, 0x1211, 0, 0)) return 0;
  // A session's save runs on the storage side; the session is answered when
  // it has ended, and the other sessions are served meanwhile.
  if (valid_slot(defer_slot) && tw_port.start_save) {
    if (const std::uint32_t ticket = tw_port.start_save()) {
      pending[defer_slot].kind = Deferred::save;
      pending[defer_slot].save_ticket = ticket;
      deferred = true;
      return 0;
    }
  }
  if (tw_port.update_ee) tw_port.update_ee();
  return 0;
}
