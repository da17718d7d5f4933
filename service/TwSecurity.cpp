#include "service/TwSecurity.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
using CheckClock = std::chrono::steady_clock;

// ---- The checking thread ----------------------------------------------------
//
// A password check derives one key (the named account's, or a stand-in of the
// costliest account's cost for a user not in the file), by design slow and
// heavy on memory: a derivation running beside the control slows the control's
// own computation through the caches and memory they share, even on another
// processor. So one check runs at a time, whatever the number of sessions
// asking. Each check holds the thread for the same time, from its start to the
// next check's start: the costliest account's check (host::accounts_check_time,
// the larger of its estimate and the processor time the load measured), so
// that neither its own answer nor the next login's, on this session or
// another, tells by its time whether the user exists or which account it is.
// The derivations run at the lowest normal priority (the host runs them in a
// process of their own where it can, so that a stop never waits for one): the
// emulated CPU and the host's other work go first, yet a check progresses when
// the host is busy (a login stays possible during a compile or a backup). A
// check that takes too long is given up by the service task
// (TwAccountCheckTimeoutMs), as is a running check whose session ends (a TCP
// session ends as soon as its peer closes with nothing sent behind the check,
// see service/TwTcp.cpp; a new session that takes its record, or a stop, ends
// it too): the host ends its derivation, so that it never holds the thread from
// the next check.
//
// Every answer is held back to the time of the file's costliest check from its
// start (host::accounts_answer_time), so that its time tells nothing of the
// accounts: the thread hands the answer over with the time it is due and takes
// the next check meanwhile; the service task puts the reply once it is due. A
// failed login's reply waits besides until host::kAccountFailDelay has passed
// since its asking, so that a session guesses no faster than that.
//
// Each session that defers (the TCP sessions and the first serial port) has
// one mailbox and at most one check in it; the thread takes the waiting checks
// in the order they were asked. A session's next check is asked only once its
// last is answered, so no session, however many times it logs in or
// reconnects, holds back a check asked before its own: a login waits behind at
// most one check of every other session.
//
// A mailbox passes between the service task and the thread by its state: the
// service task fills an idle or answered mailbox and queues it; the thread
// takes a queued one (running), wipes the password it copied and answers it.
// The service task takes back a queued check it no longer wants, but never
// touches a running one: it gives it up (the host ends it where it can) and
// discards the answer. Neither side ever waits for the other.

// Checks in flight at once.
constexpr int kCheckThreads = 1;

enum : int { kIdle, kQueued, kRunning, kAnswered };

struct Mailbox {
  std::atomic<int> state{kIdle};
  // The order of asking: the smallest is taken first.
  std::atomic<std::uint64_t> rank{0};
  // Written by the service task while the mailbox is idle or answered, read by
  // a thread while it runs.
  std::uint64_t check = 0;  // the check's number, by which the host gives it up
  ZTPMGetAccountLevelFn fn = nullptr;
  char user[kTextBytes] = {};
  char password[kTextBytes] = {};
  // Written by the thread before the state becomes answered.
  char code = 0;  // first character of the account function's answer, 0 for none
  std::int32_t word = 0;
  CheckClock::time_point due{};  // the answer is not given before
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
  host::accounts_thread_low_priority();
  host::accounts_hold_answers_elsewhere();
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
    const CheckClock::time_point began = CheckClock::now();
    host::accounts_check_begin(m->check);
    const char* result = m->fn(u, p, &w);
    explicit_bzero(p, sizeof p);
    m->code = result ? result[0] : 0;
    m->word = w;
    m->due = host::accounts_answer_due();
    m->state.store(kAnswered, std::memory_order_release);
    // The same time for every check, whatever it derived (a check that
    // overran it on a busy host takes the next at once).
    std::this_thread::sleep_until(began + host::accounts_check_time());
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
  CheckClock::time_point asked_at{};  // when the pending check was asked
  std::uint32_t save_ticket = 0;
};
Pending pending[TW_REPLY_SLOTS];
std::uint64_t asked = 0;  // checks asked in all: the order of asking
// The last check's number: never restarts, as the host tells checks apart by
// it for as long as the process lives.
std::uint64_t check_number = 0;
int defer_slot = -1;
bool deferred = false;

bool valid_slot(int slot) { return slot >= 0 && slot < TW_REPLY_SLOTS; }

// A check still unanswered after the time-out is given up.
bool timed_out(const Pending& p) {
  return CheckClock::now() - p.asked_at >= std::chrono::milliseconds(TwAccountCheckTimeoutMs);
}

// Lets go of the session's check: a staged one is wiped, a queued one taken
// back; a running one is given up, and its result, if it comes, discarded.
void release_check(int slot) {
  Pending& p = pending[slot];
  if (p.staged) {
    explicit_bzero(p.password, sizeof p.password);
    p.staged = false;
  }
  Mailbox& m = threads.box[slot];
  int state = kQueued;
  if (m.state.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel)) {
    explicit_bzero(m.password, sizeof m.password);
  } else if (state == kRunning) {
    host::accounts_give_up(m.check);
  }
}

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
  m.check = ++check_number;
  m.fn = p.fn;
  copy_text(m.user, p.user);
  copy_text(m.password, p.password);
  explicit_bzero(p.password, sizeof p.password);
  p.staged = false;
  m.rank.store(++asked, std::memory_order_relaxed);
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
  p.asked_at = CheckClock::now();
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
  const CheckClock::time_point asked_at = CheckClock::now();
  const char* result = account_level(user, password, &word);
  const std::uint8_t status = status_of(result ? result[0] : 0, word, level);
  if (status != 0) host::accounts_wait_until(asked_at + host::kAccountFailDelay);
  if (status == 0 && kind == Deferred::login) TwSetSessionAccessLevel(*level);
  return status;
}

}  // namespace

std::uint32_t TwAccountQueries = 0;
std::uint32_t TwAccountCheckTimeoutMs = 30000;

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

bool TwAccountCheckPending(int slot) {
  return TwReplyPending(slot) && (pending[slot].kind == Deferred::query || pending[slot].kind == Deferred::login);
}

bool TwDeferredReplyReady(int slot) {
  if (!TwReplyPending(slot)) return false;
  Pending& p = pending[slot];
  if (p.kind == Deferred::save) return !tw_port.save_done || tw_port.save_done(p.save_ticket);
  if (p.staged) try_queue(slot);
  const Mailbox& m = threads.box[slot];
  const CheckClock::time_point now = CheckClock::now();
  // A failed login, or one given up, waits for the fail delay as well.
  const bool delayed = now - p.asked_at < host::kAccountFailDelay;
  if (!p.staged && m.state.load(std::memory_order_acquire) == kAnswered && now >= m.due)
    return m.code != '0' ? !delayed : true;
  return timed_out(p) && !delayed;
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
  std::uint8_t status = 1;  // timed out: a failed login, the level unchanged
  if (!p.staged && m.state.load(std::memory_order_acquire) == kAnswered) {
    status = status_of(m.code, m.word, &level);
    m.state.store(kIdle, std::memory_order_relaxed);
  } else {
    release_check(slot);
  }
  if (status == 0 && kind == Deferred::login) TwSetSessionAccessLevel(level);
  TwInsertUint8(status);
  if (status == 0) TwInsertUint8(level);
}

void TwDropDeferredReply(int slot) {
  if (!valid_slot(slot)) return;
  Pending& p = pending[slot];
  p.kind = Deferred::none;
  release_check(slot);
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
