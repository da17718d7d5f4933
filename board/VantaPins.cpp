#include "board/VantaPins.h"

#include <deque>
#include <mutex>

#include "board/VantaSeams.h"
#include "executive/symbol_table.h"
#include "platform/app_running.h"
#include "platform/ztosleep.h"

namespace {

// Cells that stand in for missing pins; a deque keeps their addresses stable.
std::mutex spareMutex;
std::deque<std::int32_t> spareWords;
std::deque<float> spareReals;

void* lookup(const char* name, char type) {
  char found = 0;
  void* address = nullptr;
  const char* rate = nullptr;
  if (get_dbug_address(name, &found, 0, &address, &rate) == 1 && found == type) return address;
  return nullptr;
}

std::int32_t* word_pin(const char* name, char type) {
  if (void* address = lookup(name, type)) return static_cast<std::int32_t*>(address);
  std::lock_guard<std::mutex> lock(spareMutex);
  return &spareWords.emplace_back(0);
}

}  // namespace

float* VantaRealPin(const char* name) {
  if (void* address = lookup(name, 'A')) return static_cast<float*>(address);
  std::lock_guard<std::mutex> lock(spareMutex);
  return &spareReals.emplace_back(0.0f);
}

std::int32_t* VantaIntPin(const char* name) { return word_pin(name, 'I'); }
std::int32_t* VantaBoolPin(const char* name) { return word_pin(name, 'B'); }

bool VantaProcessStarted() {
  VantaWaitStartGate();
  ZTOS_SleepSeconds(1);
  return ApplicationRunning == 1;
}

bool VantaProcessNextPass(std::uint32_t ms) {
  ZTOS_SleepMillisec(ms);
  return ApplicationRunning == 1;
}
