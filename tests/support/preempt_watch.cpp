#include "support/preempt_watch.h"

#include <algorithm>
#include <regex>

namespace test_support {

namespace {

// The reports outside a stop or a reset with more than `bound_us` computed.
std::string reports_over(const std::string& output, std::uint64_t bound_us) {
  static const std::regex line(R"(kernel: task "[^"\n]*" computed (\d+) us past [^\n]*)");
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

}  // namespace

std::string preempt_lines(const std::string& output) { return reports_over(output, 0); }

std::string preempt_lines_over_bound(const std::string& output, std::uint64_t bound_us) {
  return reports_over(output, bound_us);
}

}  // namespace test_support
