// Process-local real-time clock and battery clock of the host platform.
#include "host/rtc.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "host/kernel.h"

namespace host {
namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;

using Source = std::function<timespec()>;

// The reading takes no lock while no source is replaced (the running
// controller): application blocks read the clock every pass.
struct RtcState {
  std::mutex lock;
  std::shared_ptr<const Source> source;  // null: machine clock
  std::atomic<bool> has_source{false};   // source is not null
  std::atomic<std::int64_t> offset_ns{0};  // clock = source + offset
  timespec resolution{};
  bool resolution_known = false;
  bool battery_written = false;
  std::time_t battery_utc = 0;
  int battery_calls = 0;
  int battery_failures = 0;
};

RtcState& state() {
  static RtcState s;
  return s;
}

std::int64_t to_ns(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * kNanosPerSecond + t.tv_nsec;
}

timespec from_ns(std::int64_t ns) {
  std::int64_t sec = ns / kNanosPerSecond;
  std::int64_t rem = ns % kNanosPerSecond;
  if (rem < 0) {
    rem += kNanosPerSecond;
    sec -= 1;
  }
  timespec t{};
  t.tv_sec = static_cast<std::time_t>(sec);
  t.tv_nsec = static_cast<long>(rem);
  return t;
}

// Reads the source outside the lock: a replaced source may take locks of its
// own (the kernel's clock) and must not nest inside ours.
// Without a replaced source the clock follows the kernel: in the real mode the
// machine's clock, in the manual mode the machine's time at the first reading
// plus the kernel time advanced since, so that tests stepping the manual clock
// see the calendar time step with it.
std::int64_t source_ns(const std::shared_ptr<const Source>& source) {
  if (source) return to_ns((*source)());
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  const std::int64_t machine = to_ns(t);
  if (clock_mode() == ClockMode::real) return machine;
  const std::int64_t kernel_ns = static_cast<std::int64_t>(kernel_time_us()) * 1000;
  static const std::int64_t start_ns = machine - kernel_ns;  // machine time at kernel time 0
  return start_ns + kernel_ns;
}

std::shared_ptr<const Source> current_source() {
  std::lock_guard<std::mutex> g(state().lock);
  return state().source;
}

}  // namespace

int rtc_gettime(timespec* now) {
  RtcState& s = state();
  std::shared_ptr<const Source> source;
  if (s.has_source.load(std::memory_order_acquire)) source = current_source();
  *now = from_ns(source_ns(source) + s.offset_ns.load(std::memory_order_relaxed));
  return 0;
}

int rtc_settime(const timespec* to) {
  if (to == nullptr || to->tv_nsec < 0 || to->tv_nsec >= kNanosPerSecond) return -1;
  RtcState& s = state();
  std::int64_t base = source_ns(current_source());
  s.offset_ns.store(to_ns(*to) - base, std::memory_order_relaxed);
  return 0;
}

int rtc_getres(timespec* res) {
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.resolution_known) {
    clock_getres(CLOCK_REALTIME, &s.resolution);
    s.resolution_known = true;
  }
  *res = s.resolution;
  return 0;
}

int rtc_setres(const timespec* res) {
  if (res == nullptr || res->tv_sec < 0 || res->tv_nsec < 0 || res->tv_nsec >= kNanosPerSecond ||
      (res->tv_sec == 0 && res->tv_nsec == 0)) {
    return -1;
  }
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.resolution = *res;
  s.resolution_known = true;
  return 0;
}

void rtc_set_source(std::function<timespec()> source) {
  std::shared_ptr<const Source> next;
  if (source) next = std::make_shared<const Source>(std::move(source));
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.has_source.store(next != nullptr, std::memory_order_release);
  s.source = std::move(next);
}

void rtc_reset() {
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.source.reset();
  s.has_source.store(false, std::memory_order_release);
  s.offset_ns.store(0, std::memory_order_relaxed);
  s.resolution_known = false;
  s.battery_written = false;
  s.battery_utc = 0;
  s.battery_calls = 0;
  s.battery_failures = 0;
}

bool rtc_battery_last(std::time_t* utc) {
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.battery_written && utc != nullptr) *utc = s.battery_utc;
  return s.battery_written;
}

int rtc_battery_calls() {
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.battery_calls;
}

void rtc_battery_fail_next(int count) {
  RtcState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.battery_failures = count > 0 ? count : 0;
}

}  // namespace host

int ZTRTCSetTime(const std::tm* time) {
  host::RtcState& s = host::state();
  std::lock_guard<std::mutex> g(s.lock);
  ++s.battery_calls;
  if (time == nullptr) return -1;
  if (s.battery_failures > 0) {
    --s.battery_failures;
    return -1;
  }
  // The battery clock keeps UTC; the broken-down time is taken as such.
  std::tm copy = *time;
  s.battery_utc = timegm(&copy);
  s.battery_written = true;
  return 0;
}
