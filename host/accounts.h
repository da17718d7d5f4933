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
// Every login derives every account's hash, so that its time tells nothing of
// which accounts exist: one account's cost is every login's. So the load
// judges each hash's cost from its method and cost parameters (never by
// deriving it: a busy host judges as a quiet one) and refuses a line whose
// check would cost more than kAccountCheckBound, and a file whose checks
// together would cost more than kAccountFileBound, at the reference speed.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

// The account function ("ZTPMGetAccountLevel"): "0" and *level for a known
// account with the right password, "7" for a wrong password, "8" for an
// unknown user (after the same work as a known one); nullptr when the check is
// given up (host::accounts_give_up) or its derivations cannot be made.
const char* ZTPMGetAccountLevel(const char* user, const char* password, std::int32_t* level);
// Writes the target's name (the host name, at most 31 characters); 0.
int ZTGetTargetName(char* text);

namespace host {

// The most one account's check may cost, and the most every login may cost
// (all the accounts' checks), at the reference speed.
inline constexpr std::chrono::seconds kAccountCheckBound{3};
inline constexpr std::chrono::seconds kAccountFileBound{10};
// The load derives each account once, to see that the system hashes with its
// method; that is given up past this time (a host so busy that the checks, of
// at most kAccountFileBound, take this long), and the load fails.
inline constexpr std::chrono::seconds kAccountLoadLimit{60};

// What one check of a stored hash costs: the time of its derivation at the
// reference speed (the speeds this program's reference host measured, constants
// of the code), judged from the hash's method and cost parameters alone.
// `judged` is false for a hash whose method or parameters this program cannot
// judge.
struct AccountCost {
  bool judged = false;
  std::chrono::microseconds time{0};
  std::string method;  // the method and its cost, as the file's refusal names them
};
AccountCost accounts_check_cost(const std::string& hash);

// Reads the account file and offers the account function under its name.
// A file that cannot be read (missing, unreadable, a directory) or holds a bad
// line (a malformed one, a hash too costly to check, a user named on an earlier
// line), or whose checks together cost too much, loads nothing: false, with the
// reason in *error (file and line numbers, never a hash). While its derivations
// take more than a second the console says "checking N accounts ...".
bool accounts_load(const std::string& path, std::string* error);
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
// `check` (a number never used before, not 0).
void accounts_check_begin(std::uint64_t check);
// Gives check `check` up, from any thread and without waiting: when it is
// running, its derivation in the derivation process ends at once (the process
// is ended, and another made for the next check) and the account function
// answers nullptr. A check that has ended, or derives in its own thread, is
// not affected.
void accounts_give_up(std::uint64_t check);
// The processor time the calling thread has used, its derivations in the
// derivation process included.
std::chrono::nanoseconds accounts_thread_cpu_time();

}  // namespace host
