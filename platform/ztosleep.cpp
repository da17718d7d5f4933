#include "platform/ztosleep.h"

#include "host/kernel.h"

namespace {

std::int32_t delay(std::uint32_t ticks) { return host::task_delay(ticks) ? 0 : -1; }

std::uint32_t rate() { return static_cast<std::uint32_t>(host::clock_rate()); }

// Chunk sizes: a chunk of seconds is counted at 1000 ticks per second whatever
// the clock rate.
constexpr std::uint32_t kSecondsChunk = 2'000'000;
constexpr std::uint32_t kSecondsChunkTicks = 2'000'000'000;
constexpr std::uint32_t kMinutesChunk = 30'000'000;
constexpr std::uint32_t kHoursChunk = 30'000'000;

}  // namespace

std::int32_t ZTOS_SleepMillisec(std::uint32_t ms) {
  std::uint32_t ticks = ms * rate() / 1000;
  if (ticks == 0) ticks = 1;
  return delay(ticks);
}

std::int32_t ZTOS_SleepSeconds(std::uint32_t seconds) {
  while (seconds > kSecondsChunk) {
    delay(kSecondsChunkTicks);
    seconds -= kSecondsChunk;
  }
  return delay(seconds * rate());
}

std::int32_t ZTOS_SleepMinutes(std::uint32_t minutes) {
  while (minutes > kMinutesChunk) {
    ZTOS_SleepSeconds(kMinutesChunk * 60u);
    minutes -= kMinutesChunk;
  }
  return ZTOS_SleepSeconds(minutes * 60u);
}

std::int32_t ZTOS_SleepHours(std::uint32_t hours) {
  while (hours > kHoursChunk) {
    ZTOS_SleepMinutes(kHoursChunk * 60u);
    hours -= kHoursChunk;
  }
  return ZTOS_SleepMinutes(hours * 60u);
}
