#include "storage/ee_saver.h"

#include "platform/ztosproc.h"
#include "storage/eefile.h"

namespace {

constexpr std::int32_t kStackBytes = 16384;

// Only tasks touch these, one at a time on the emulated CPU.
std::uint32_t asked = 0;     // ticket of the latest save asked for
std::uint32_t ended = 0;     // every ticket up to this one has had its save
bool running = false;        // "EE_SAVER" exists and has not finished
std::int32_t saver_pid = 0;

void saver(std::intptr_t) {
  // Each pass saves what was live when it began: it covers every ticket asked
  // for until then.
  while (ended != asked) {
    const std::uint32_t covers = asked;
    update_ee();
    ended = covers;
  }
  running = false;
}

}  // namespace

std::uint32_t ee_save_start() {
  if (++asked == 0) ++asked;  // 0 is no ticket
  if (running && ZTOS_GetProcessStatus(saver_pid)) return asked;
  running = true;
  saver_pid = ZTOS_CreateProcess(saver, kStackBytes, EE_SAVER_PRIORITY, "EE_SAVER", 0);
  if (saver_pid == 0) {
    running = false;
    ended = asked;  // nothing will run: no ticket is left waiting
    return 0;
  }
  return asked;
}

bool ee_save_done(std::uint32_t ticket) {
  // Tickets count on (and wrap): one is done when it lies at or behind `ended`.
  return static_cast<std::int32_t>(ended - ticket) >= 0;
}
