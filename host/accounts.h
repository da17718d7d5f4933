// The platform's account manager and target identity, as the host provides
// them.
//
// Accounts come from an account file given to the loader; without one the
// platform offers no account function. Each line of the file is one account:
//
//   user:level:hash
//
// level 0 to 255, hash in the system's crypt format, as `mkpasswd -m yescrypt`
// or `openssl passwd -6` prints it. Blank lines and lines starting with '#'
// are skipped. Passwords are never kept: a login hashes the password it is
// given with the stored hash's method, cost and salt (the system's password
// hashing library) and compares the results.
//
// A login derives one hash: the named account's, or for a user not in the
// file a stand-in of the costliest account's method and cost; its answer is
// held back to the time of the costliest check (accounts_answer_time), so that
// its time tells neither whether the user exists nor which account it is. So
// the load judges each hash's cost (time and memory) from its method and cost
// parameters at the reference speed, and refuses a line beyond kAccountCheckBound
// or kAccountMemoryBound before anything is derived; then it derives each
// setting of the file (method and cost parameters, at most kAccountMaxSettings)
// once, timed by its processor time, and judges each line by the larger of its
// estimate and its setting's measure. Each line's salt and digest are checked
// to be the library's, so that every line taken can log in.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// The account function ("ZTPMGetAccountLevel"): "0" and *level for a known
// account with the right password, "7" for a wrong password, "8" for an
// unknown user (after the same time as a known one); nullptr when the check is
// given up (host::accounts_give_up) or its derivations cannot be made.
const char* ZTPMGetAccountLevel(const char* user, const char* password, std::int32_t* level);
// Writes the target's name (the host name, at most 31 characters); 0.
int ZTGetTargetName(char* text);

namespace host {

// The most one account's check may cost, at the reference speed, and the
// most memory it may need.
inline constexpr std::chrono::milliseconds kAccountCheckBound{1000};
inline constexpr std::uint64_t kAccountMemoryBound = std::uint64_t{320} << 20;
// The account file: at most this size, and this many accounts.
inline constexpr std::size_t kAccountFileBytes = std::size_t{1} << 20;
inline constexpr std::size_t kAccountMaxAccounts = 10000;
// The distinct settings (method and cost parameters) a file may hold: the
// load derives each once, so that it stays short.
inline constexpr std::size_t kAccountMaxSettings = 4;
// A failed login is answered no sooner than this after its asking, so that
// nobody guesses faster; a right one keeps its time.
inline constexpr std::chrono::seconds kAccountFailDelay{2};
// The longest user name a login passes on; a longer one could never log in.
inline constexpr std::size_t kAccountUserBytes = 127;
// The load's derivations are given up past this time (a host so slow that a
// check of at most kAccountCheckBound takes this long cannot answer a login in
// time), and the load fails.
inline constexpr std::chrono::seconds kAccountLoadLimit{10};

// What one check of a stored hash costs: the time of its derivation at the
// reference speed (the speeds this program's reference host measured, constants
// of the code), judged from the hash's method and cost parameters alone.
// `judged` is false for a hash whose method or parameters this program cannot
// judge.
struct AccountCost {
  bool judged = false;
  std::chrono::microseconds time{0};
  std::uint64_t memory = 0;  // bytes
  std::string method;  // the method and its cost, as the file's refusal names them
};
AccountCost accounts_check_cost(const std::string& hash);

// Reads the account file and offers the account function under its name.
// Only a regular file of at most kAccountFileBytes is read (anything else is
// refused before it is opened in a way that can block). A file that cannot be
// read (missing, unreadable, a read error), that begins with a byte-order mark
// or holds a bad line (a malformed one, a NUL, a user name of other than
// printable characters without blanks, a user name or hash longer than a login
// can use, a hash the library cannot write again, a hash too costly to check by
// estimate or measure, a user named on an earlier line), more than
// kAccountMaxAccounts accounts, more than kAccountMaxSettings settings or none,
// loads nothing: false, with the reason in *error (file and line numbers,
// never a hash). While its derivations take more than a second the console
// says "checking N accounts ...".
bool accounts_load(const std::string& path, std::string* error);
// The time each login's answer is held back to, from the start of its check:
// twice the costliest account's check, by estimate or as the load measured it,
// whichever is longer (0 with no accounts).
std::chrono::microseconds accounts_answer_time();
// The costliest account's check by the same measure: the time a checking
// thread gives each check, from its start to the next one's, whatever the
// check (0 with no accounts).
std::chrono::microseconds accounts_check_time();
// The processor time the load measured for that account's setting (for the
// benchmarks: the measure beside the estimate).
std::chrono::microseconds accounts_measured_time();
// Waits until `when`, off the emulated CPU when called from a task.
void accounts_wait_until(std::chrono::steady_clock::time_point when);
// The account function's answers on the calling thread come as soon as they
// are known, and accounts_answer_due() tells when each may be given: for a
// thread that holds them back itself and meanwhile checks the next. Elsewhere
// the account function waits until then before it answers.
void accounts_hold_answers_elsewhere();
std::chrono::steady_clock::time_point accounts_answer_due();
// No accounts, no account function offered, and no derivation process (it
// ends once a derivation in progress there has).
void accounts_clear();
// Gives the calling host thread the lowest normal priority (the normal
// class at niceness 19): for the threads that run the account function's slow
// key derivations beside the emulated CPU. Every thread of normal priority
// goes before it, yet it keeps a small share of a processor that busy host
// work fills, so a check always progresses (the idle class would leave it
// waiting for as long as the host stays busy). While the program has asked for
// the derivation process, the thread keeps its priority and its derivations
// run there instead, at that priority.
void accounts_thread_low_priority();
// Starts the derivation process: the lowest priority's derivations run in a
// process of their own, so that the program's exit (and so a stop) never waits
// for one in progress, and a given-up check can be ended. It is this program
// run anew in a mode of its own (nothing of this process's memory or threads
// is copied, so it may be called at any time); one that ends by itself is
// reaped at once and made again. Without it, or once none can be made, those
// threads derive themselves. False when it cannot start.
bool accounts_start_derivation_process();
// The account function's calls on the calling thread from now on are check
// `check` (a number never used before, not 0); its answer is due at once until
// a call says otherwise.
void accounts_check_begin(std::uint64_t check);
// Gives check `check` up, from any thread and without waiting: when it is
// running, its derivation in the derivation process ends at once (the process
// is ended, and another made for the next check) and the account function
// answers nullptr. A check that has ended, or derives in its own thread, is
// not affected.
void accounts_give_up(std::uint64_t check);

}  // namespace host
