#include "support/preempt_watch.h"

#include <algorithm>
#include <regex>

namespace test_support {

std::string preempt_lines_over_bound(const std::string& output, std::uint64_t bound_us) {
  // Never destroyed: a controller kept in a static (a suite's shared start)
  // is checked as the program exits, after statics made later are gone.
  static const std::regex& line = *new std::regex(R"(kernel: task "[^"\n]*" computed (\d+) us past [^\n]*)");
  const auto last = [&](const char* text, std::size_t before) {
    const std::size_t at = output.rfind(text, before);
    return at == std::string::npos ? -1 : static_cast<long long>(at);
  };
  std::string found;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
    const auto at = static_cast<std::size_t>(it->position());
    // Inside a stop or a reset (until the application runs again) the tasks
    // are torn down and started anew: those windows are exempt, the first
    // start is not.
    const long long running = last("Application is running", at);
    if (running < std::max(last("Application is stopping", at), last("reset requested", at))) continue;
    if (std::stoull((*it)[1].str()) > bound_us) found += it->str() + "\n";
  }
  return found;
}

std::string preempt_lines(const std::string& output) { return preempt_lines_over_bound(output, 0); }

}  // namespace test_support
