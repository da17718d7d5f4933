// The platform's account manager and target identity, as the host provides
// them.
//
// Accounts come from an account file given to the loader; without one the
// platform offers no account function. Each line of the file is one account:
//
//   user:level:iterations:salt:key
//
// with salt and key in hexadecimal: key = PBKDF2-HMAC-SHA-256(password, salt,
// iterations), 32 bytes. Blank lines and lines starting with '#' are skipped.
// Passwords are never kept: a login derives the key from the password it is
// given and compares it with the stored one.
#pragma once
#include <cstdint>
#include <string>

// The account function ("ZTPMGetAccountLevel"): "0" and *level for a known
// account with the right password, "7" for a wrong password, "8" for an
// unknown user (after the same work as a known one).
const char* ZTPMGetAccountLevel(const char* user, const char* password, std::int32_t* level);
// Writes the target's name (the host name, at most 31 characters); 0.
int ZTGetTargetName(char* text);

namespace host {

// Reads the account file and offers the account function under its name.
// A file that cannot be read or holds a bad line loads nothing: false, with
// the reason in *error (file and line number, never a key).
bool accounts_load(const std::string& path, std::string* error);
// No accounts, and no account function offered.
void accounts_clear();

// PBKDF2-HMAC-SHA-256 of a password and salt; `bytes` bytes of key.
std::string pbkdf2_sha256(const std::string& password, const std::string& salt, std::uint32_t iterations,
                          std::size_t bytes);
// SHA-256 of a byte string (32 bytes).
std::string sha256(const std::string& data);

}  // namespace host
