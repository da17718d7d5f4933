/*
 * Provides the platform's service calls from values a test can set: identity and address texts, a
 * symbol table, the CPU request interrupt, the SPI semaphore and drive space. Configuration,
 * handler, symbols and the call record share one Services object under a mutex, while the
 * semaphore belongs to the simulated kernel and is protected by the interrupt lock. Calls without
 * an effect here are merely recorded. reset_all returns everything to its starting state between
 * runs.
 */
#include "host/platform_services.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "host/console.h"
#include "host/kernel.h"
#include "host/mempart.h"

namespace host {

namespace {

// m is not recursive, and record_call and platform_config take it themselves, so neither may be
// called while it is held.
struct Services {
  std::mutex m;
  PlatformConfig config;
  ZTIntRoutine cpu_handler = nullptr;
  std::intptr_t cpu_arg = 0;
  bool cpu_enabled = false;
  std::map<std::string, void*> symbols;
  std::vector<std::string> calls;
};

Services& svc() {
  static Services* s = new Services;
  return *s;
}

// Touched only by the token holder under the interrupt lock.
SemId g_spi_sem = 0;

// Creates the semaphore on first use, and again when the kernel no longer knows the stored id. The
// interrupt lock keeps two tasks from each creating one; it is released before the caller takes
// the semaphore, since that may wait.
SemId spi_sem() {
  const int key = int_lock();
  if (!sem_info(g_spi_sem, nullptr, nullptr)) g_spi_sem = sem_create(1);
  const SemId id = g_spi_sem;
  int_unlock(key);
  return id;
}

// Cuts the text to size - 1 characters and always terminates it; size must be at least 1, or the
// subtraction wraps.
void copy_text(char* dst, const std::string& src, std::size_t size) {
  const std::size_t n = std::min(src.size(), size - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

}  // namespace

void set_platform_config(const PlatformConfig& config) {
  std::lock_guard<std::mutex> lk(svc().m);
  svc().config = config;
}

PlatformConfig platform_config() {
  std::lock_guard<std::mutex> lk(svc().m);
  return svc().config;
}

std::string os_version() { return platform_config().os_version; }

// Fires only when a handler is connected and the interrupt has been enabled by ZTCpuRqstInit, in
// either order; otherwise answers false.
bool cpu_request_trigger() {
  ZTIntRoutine handler;
  std::intptr_t arg;
  {
    std::lock_guard<std::mutex> lk(svc().m);
    if (!svc().cpu_enabled || !svc().cpu_handler) return false;
    handler = svc().cpu_handler;
    arg = svc().cpu_arg;
  }
  // The handler runs on copies, with the mutex released, so it may itself make service calls that
  // lock it.
  run_interrupt([&] { handler(arg); });
  return true;
}

void sym_register(const std::string& name, void* address) {
  std::lock_guard<std::mutex> lk(svc().m);
  svc().symbols[name] = address;
}

void sym_unregister(const std::string& name) {
  std::lock_guard<std::mutex> lk(svc().m);
  svc().symbols.erase(name);
}

void record_call(const std::string& call) {
  std::lock_guard<std::mutex> lk(svc().m);
  svc().calls.push_back(call);
}

std::vector<std::string> recorded_calls() {
  std::lock_guard<std::mutex> lk(svc().m);
  return svc().calls;
}

// Symbols and recorded calls go too, so a test must register its symbols again afterwards. The SPI
// semaphore id is left to reset_all.
void services_reset() {
  std::lock_guard<std::mutex> lk(svc().m);
  Services& s = svc();
  s.config = PlatformConfig{};
  s.cpu_handler = nullptr;
  s.cpu_arg = 0;
  s.cpu_enabled = false;
  s.symbols.clear();
  s.calls.clear();
}

void reset_all() {
  kernel_reset();
  g_spi_sem = 0;  // no task runs now
  services_reset();
  console_reset();
  mem_reset();
}

}  // namespace host

using namespace host;

// The hook is not kept in Services, so services_reset alone does not remove it.
int ZTClkConnect(ZTIntRoutine routine, std::intptr_t arg) {
  set_clock_hook(routine, arg);
  record_call("ZTClkConnect");
  return 0;
}

int ZTClkDisconnect() {
  set_clock_hook(nullptr, 0);
  record_call("ZTClkDisconnect");
  return 0;
}

// The inner block releases the mutex before record_call locks it again; without it the call would
// deadlock.
int ZTCpuRqstConnect(ZTIntRoutine handler, std::intptr_t arg) {
  {
    std::lock_guard<std::mutex> lk(svc().m);
    svc().cpu_handler = handler;
    svc().cpu_arg = arg;
  }
  record_call("ZTCpuRqstConnect");
  return 0;
}

int ZTCpuRqstInit() {
  {
    std::lock_guard<std::mutex> lk(svc().m);
    svc().cpu_enabled = true;
  }
  record_call("ZTCpuRqstInit");
  return 0;
}

// Microseconds cut to 32 bits: the value wraps to 0 after about 71.6 minutes, so intervals should
// be taken as unsigned differences.
std::uint32_t ZTGetTimer() { return static_cast<std::uint32_t>(kernel_time_us()); }

int ZTGetFootprintPartNumber(char* text) {
  copy_text(text, platform_config().part_number, 40);
  return 0;
}

std::uint32_t ZTGetIdentityPartNumber() { return platform_config().identity_part_number; }
std::uint32_t ZTGetIdentityRevision() { return platform_config().identity_revision; }
std::uint32_t ZTGetIdentitySerialNumber() { return platform_config().identity_serial_number; }

int ZTGetAccountManagement() { return platform_config().account_management; }

int ZTGetModel(char* text) {
  copy_text(text, platform_config().model, 40);
  return 0;
}

int ZTIPGet(int interface_number, char* text) {
  const PlatformConfig c = platform_config();
  if (interface_number < 0 || static_cast<std::size_t>(interface_number) >= c.ip_addresses.size())
    return -1;
  copy_text(text, c.ip_addresses[static_cast<std::size_t>(interface_number)], 16);
  return 0;
}

int ZTCleanup() {
  record_call("ZTCleanup");
  return 0;
}

int YV_WaitSpi5Sem() {
  // Recorded before the wait, so the call shows up even while the task is still blocked.
  record_call("YV_WaitSpi5Sem");
  return sem_take(spi_sem(), kWaitForever) == SemResult::taken ? 0 : -1;
}

int YV_SignalSpi5Sem() {
  record_call("YV_SignalSpi5Sem");
  return sem_give(spi_sem()) ? 0 : -1;
}

void ZTCanLed1Off() { record_call("ZTCanLed1Off"); }
void ZTCanLed2Off() { record_call("ZTCanLed2Off"); }

// Only leaves a record; the routine passed in is ignored, as in the two calls below.
int MSCANADisconnect(ZTCanIsr) {
  record_call("MSCANADisconnect");
  return 0;
}

int MSCANBDisconnect(ZTCanIsr) {
  record_call("MSCANBDisconnect");
  return 0;
}

int MSCANCDisconnect(ZTCanIsr) {
  record_call("MSCANCDisconnect");
  return 0;
}

// An unknown name answers -1 and leaves *value unchanged.
int ZTSymFindByName(const char* name, void** value) {
  if (!name || !value) return -1;
  std::lock_guard<std::mutex> lk(svc().m);
  auto it = svc().symbols.find(name);
  if (it == svc().symbols.end()) return -1;
  *value = it->second;
  return 0;
}

// Answers 0 for enough room, 1 for too little and -1 when the file system cannot be queried. With
// 1000 configured free bytes, asking for 1000 gives 0 and for 1001 gives 1. A negative setting
// selects the real figure of the file system that holds root.
int ZTDriveSpaceAvailable(std::uint32_t bytes) {
  const PlatformConfig c = platform_config();
  std::uint64_t free_bytes;
  if (c.drive_free_bytes >= 0) {
    free_bytes = static_cast<std::uint64_t>(c.drive_free_bytes);
  } else {
    struct statvfs st{};
    if (statvfs(c.root.c_str(), &st) != 0) return -1;
    // Widened before multiplying so that large drives do not overflow; f_bavail counts the blocks
    // open to ordinary users, in units of f_frsize.
    free_bytes = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
  }
  return free_bytes >= bytes ? 0 : 1;
}
