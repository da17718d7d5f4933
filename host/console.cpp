/*
 * Formats text before locking, then appends it to one of three buffers in a single shared Sinks,
 * whose mutex also guards the echo flag. Echoing happens under that same lock, so stdout shows
 * lines in the order they were stored. Readers get copies, which later output cannot change. A
 * buffer that passes its limit loses its oldest part, even without a reset.
 */
#include "host/console.h"

#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace host {

namespace {

struct Sinks {
  std::mutex m;
  std::string console;
  std::vector<std::string> log;
  std::vector<std::string> events;
  bool echo = false;
};

// A long-running loader keeps only the recent part of what it captured.
constexpr std::size_t kMaxConsole = 1 << 20;
constexpr std::size_t kMaxLines = 10000;

// Drops the oldest 5000 lines at once, so 10001 become 5001 and the costly shift of the rest
// happens rarely.
void trim(std::vector<std::string>& v) {
  if (v.size() > kMaxLines) v.erase(v.begin(), v.begin() + kMaxLines / 2);
}

// Never freed, so code that runs during program exit can still write here.
Sinks& sinks() {
  static Sinks* s = new Sinks;
  return *s;
}

std::string vformat(const char* format, va_list ap) {
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and ap stays fresh for the
  // second pass.
  va_copy(copy, ap);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(s.data(), s.size(), format, ap);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// Empty lines inside the text are kept, but a final line feed adds none: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

}  // namespace

int console_printf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const std::string s = vformat(format, ap);
  va_end(ap);
  Sinks& k = sinks();
  std::lock_guard<std::mutex> lk(k.m);
  k.console += s;
  // Keeps the newest 512 KiB, so the text may then begin in the middle of a line.
  if (k.console.size() > kMaxConsole) k.console.erase(0, k.console.size() - kMaxConsole / 2);
  if (k.echo) {
    std::fputs(s.c_str(), stdout);
    std::fflush(stdout);
  }
  return static_cast<int>(s.size());
}

int log_msg(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  // Trailing line feeds are dropped, since the echo adds its own; the returned length leaves them
  // out.
  std::string s = vformat(format, ap);
  va_end(ap);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  Sinks& k = sinks();
  std::lock_guard<std::mutex> lk(k.m);
  if (k.echo) {
    std::printf("%s log: %s\n", time_stamp().c_str(), s.c_str());
    std::fflush(stdout);
  }
  k.log.push_back(s);
  trim(k.log);
  return static_cast<int>(s.size());
}

void event_line(const std::string& text) {
  Sinks& k = sinks();
  std::lock_guard<std::mutex> lk(k.m);
  if (k.echo) {
    std::printf("%s %s\n", time_stamp().c_str(), text.c_str());
    std::fflush(stdout);
  }
  k.events.push_back(text);
  trim(k.events);
}

std::string console_text() {
  std::lock_guard<std::mutex> lk(sinks().m);
  return sinks().console;
}

std::vector<std::string> console_lines() { return split_lines(console_text()); }

std::vector<std::string> log_lines() {
  std::lock_guard<std::mutex> lk(sinks().m);
  return sinks().log;
}

std::vector<std::string> event_lines() {
  std::lock_guard<std::mutex> lk(sinks().m);
  return sinks().events;
}

void set_echo(bool on) {
  std::lock_guard<std::mutex> lk(sinks().m);
  sinks().echo = on;
}

void console_reset() {
  Sinks& k = sinks();
  std::lock_guard<std::mutex> lk(k.m);
  k.console.clear();
  k.log.clear();
  k.events.clear();
  k.echo = false;
}

// Must not take the sinks' mutex: log_msg and event_line call this while holding that
// non-recursive lock.
std::string time_stamp() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  localtime_r(&tv.tv_sec, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(tv.tv_usec / 1000));
  return buf;
}

}  // namespace host
