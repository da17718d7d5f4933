// Session-level operations of the application descriptor: the connect reset of
// the access level, the session's level, the login by account of the
// platform's account manager, and the save of the tunables.
#pragma once
#include <cstdint>

// The session's access level becomes 0 (every connection starts at level 0).
void Connect();
// The served session's access level.
std::uint8_t GetSessionSecurityLevel();
// Level of an account: 0 and *level, 254 refused (wrong password or no such
// account), 1 failed, 255 when the platform has no account manager.
std::uint8_t QueryAccountSecurityLevel(const char* user, const char* password, std::uint8_t* level);
// Account queries made so far (each costs a key derivation).
extern std::uint32_t TwAccountQueries;
// The same query; on 0 the session takes the account's level.
std::uint8_t AccountSecurityLogin(const char* user, const char* password, std::uint8_t* level);
// Saves the tunables: 254 without the level or the change right, else 0.
std::uint8_t SaveValues();

// The platform's account function "ZTPMGetAccountLevel": (user, password,
// level word) -> result text ('0' found, '7' refused, '8' no such account).
using ZTPMGetAccountLevelFn = const char* (*)(const char* user, const char* password, std::int32_t* level);
// Forgets the account function found so far (a new platform registry).
void TwForgetAccountFunction();

// Account checks that complete at a later poll. The key derivation behind an
// account check takes a long time by design; a TCP session's check runs on a
// worker thread of that session that owns only the password check (it gets
// copies of the texts and touches no application memory), so that the service
// task goes on serving the other sessions. The session's own serving pauses
// until the result is there; the result is taken, and a login's level set, in
// the service task.
//
// While `slot` (0 ... TW_TCP_PORTS - 1) is set, the account operations start
// the check for that session instead of waiting for it; -1 checks at once.
void TwDeferAccountChecks(int slot);
// The request being served started a deferred check: its reply comes later.
bool TwAccountCheckStarted();
// The session has a check running whose result has not been taken.
bool TwAccountCheckPending(int slot);
// The result of the session's check once it is there: true with the reply's
// status and level; a login's level becomes the served session's level.
// False while the check runs or when none is pending.
bool TwAccountCheckResult(int slot, std::uint8_t* status, std::uint8_t* level);
// Drops the session's pending check: its result, when it comes, is discarded.
void TwDropAccountCheck(int slot);
// Drops every pending check (stop).
void TwDropAccountChecks();
