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
// Account queries made so far (each costs a key derivation): the session
// task serves no more of a session's requests in the poll that made one.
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
