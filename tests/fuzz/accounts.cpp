// Fuzz target: the loader's account file (lines of user, level and hash).
// The load judges each hash's cost from its own parameters and refuses a file
// with a costly one before deriving anything; of a file it takes it checks
// each line's salt and digest and derives each setting once (in a process of
// its own). Files whose derivations could take more than a few milliseconds
// are skipped, since that time and memory are the hashing library's, not the
// reader's: what the fuzzer explores is the reading, the judging of the costs,
// the checks of the lines' forms and the refusals.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_root.h"
#include "host/accounts.h"

namespace {

bool costly(const std::string& text) {
  std::chrono::microseconds total{0};
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const host::AccountCost cost = host::accounts_check_cost(line.substr(second + 1));
    // A line beyond the bounds is refused, and with it the file, before any derivation.
    if (cost.time > host::kAccountCheckBound || cost.memory > host::kAccountMemoryBound) return false;
    total += cost.time;
  }
  return total > std::chrono::milliseconds(50);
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
