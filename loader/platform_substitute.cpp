#include "loader/platform_substitute.h"

#include <signal.h>
#include <unistd.h>

#include <string>

#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"

namespace loader {

namespace {

// Written by the application's housekeeping task; read by the watcher. Both
// are kernel tasks, so only the holder of the run token touches it.
// kUnpublished until the application publishes its permissive.
constexpr std::int32_t kUnpublished = -1;
std::int32_t shutdown_permissive = kUnpublished;

}  // namespace

void request_reset() { ::kill(::getpid(), kResetSignal); }

bool offer_stop_permissive(int priority) {
  shutdown_permissive = kUnpublished;
  host::sym_register("ApplicationShutdownPermissive", &shutdown_permissive);
  return host::task_spawn("tPlatformPermissive", priority, 0, 0, [] {
           std::int32_t seen = shutdown_permissive;
           const std::uint32_t period = static_cast<std::uint32_t>(host::clock_rate() / 10 > 0 ? host::clock_rate() / 10 : 1);
           for (;;) {
             if (!host::task_delay(period)) return;
             const std::int32_t now = shutdown_permissive;
             if (now == seen) continue;
             host::event_line("loader: stop permissive " + std::to_string(now) +
                              (now ? " (the application may be stopped)" : " (a stop is refused)"));
             seen = now;
           }
         }) != 0;
}

}  // namespace loader
