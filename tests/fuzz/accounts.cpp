// Fuzz target: the loader's account file (lines of user, level and hash).
// The load derives one key per account with the hash's own method and cost;
// files that ask for a cost above the methods' defaults are skipped, since
// their time and memory are the hashing library's, not the reader's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_root.h"
#include "host/accounts.h"

namespace {

bool costly(const std::string& text) {
  if (text.find("rounds=") != std::string::npos) return true;
  for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
    const std::string method = text.substr(at, 3);
    if (method == "$6$" || method == "$5$") continue;  // default cost unless rounds= says otherwise
    if (text.compare(at, 7, "$y$j9T$") == 0) {  // yescrypt at the tool's default cost
      at += 6;
      continue;
    }
    if (method.size() == 3 && method[2] == '$') return true;  // another method or cost
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (costly(text)) return 0;
  fuzzroot::put_file("accounts", data, size);
  std::string error;
  host::accounts_load(fuzzroot::app_dir() + "/accounts", &error);
  host::accounts_clear();
  return 0;
}
