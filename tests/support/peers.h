// The peer programs the tests run come from Debian packages that the README's
// test command installs. A test whose peer is missing fails with a message
// naming the package; none skips.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/command.h"

namespace test_support {

// True when `check` (a shell command, for example "command -v mbpoll") exits 0.
inline bool peer_present(const std::string& check) { return run_command(check + " >/dev/null 2>&1").status == 0; }

inline std::string peer_missing_message(const std::string& what, const std::string& package) {
  return what + " is missing: install the Debian package '" + package +
         "' (./scripts/test_all.sh installs every peer the tests need)";
}

}  // namespace test_support

// Fails the current test (and returns from it) when the peer is missing.
#define REQUIRE_PEER(check, what, package)                                                \
  do {                                                                                    \
    if (!test_support::peer_present(check))                                               \
      FAIL() << test_support::peer_missing_message(what, package);                        \
  } while (0)
