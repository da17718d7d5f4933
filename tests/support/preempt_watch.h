// The preemption watchdog as the test programs check it: the bound a test may
// not exceed (the kernel's limit, times a factor the slower sanitizer builds
// set), and the controller's line when a task held the CPU too long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "host/kernel.h"

namespace test_support {

// The bound is the kernel's limit times TC_PREEMPT_LIMIT_FACTOR (see
// tests/CMakeLists.txt); the sanitizer presets, several times slower, set more.
// (Defined in preempt_watch_listener.cpp, which every test program links.)
std::uint64_t preempt_bound_us();

// The watchdog's lines in a controller's output that exceed the bound and came
// while the application ran (after its report that it is running, before a
// stop or reset), one a line ("" when none). The start-up's link and builds
// still hold the CPU for longer than the bound before the rate groups run.
inline std::string preempt_lines_over_bound(const std::string& output) {
  static const std::regex line(R"(kernel: task "[^"\n]*" computed (\d+) us past [^\n]*)");
  const auto last = [&](const char* text, std::size_t before) {
    const std::size_t at = output.rfind(text, before);
    return at == std::string::npos ? -1 : static_cast<long long>(at);
  };
  std::string found;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
    const auto at = static_cast<std::size_t>(it->position());
    const long long running = last("Application is running", at);
    if (running < 0 || running < last("Application is stopping", at) || running < last("reset requested", at))
      continue;
    if (std::stoull((*it)[1].str()) > preempt_bound_us()) found += it->str() + "\n";
  }
  return found;
}

}  // namespace test_support
