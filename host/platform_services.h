// The controller platform's services that the module calls, as the host provides
// them: the 5 ms clock hook, the CPU request interrupt, the microsecond timer,
// identity and status answers, the by-name registry of optional features, the
// drive-space query, and recorders for the calls whose effect lies outside the
// module (LEDs, CAN interrupt routines, clean-up).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Interrupt routines: called with the argument given when they were connected.
using ZTIntRoutine = int (*)(std::intptr_t arg);
// CAN controller interrupt routines.
using ZTCanIsr = void (*)();

// The routine becomes the 5 ms clock hook, replacing the previous one; 0.
int ZTClkConnect(ZTIntRoutine routine, std::intptr_t arg);
// No hook any more; 0.
int ZTClkDisconnect();
// Connects the handler of the CPU request interrupt (power fail, external
// watchdog); ZTCpuRqstInit enables that interrupt. Both answer 0.
int ZTCpuRqstConnect(ZTIntRoutine handler, std::intptr_t arg);
int ZTCpuRqstInit();
// Free-running microsecond counter (wraps at 2^32), following the kernel clock.
std::uint32_t ZTGetTimer();
// Writes the platform's part number (at most 39 characters and a NUL); 0.
int ZTGetFootprintPartNumber(char* text);
// The board's identity as numbers: part number, revision and serial number.
std::uint32_t ZTGetIdentityPartNumber();
std::uint32_t ZTGetIdentityRevision();
std::uint32_t ZTGetIdentitySerialNumber();
// Nonzero while the platform's account management is on.
int ZTGetAccountManagement();
// Writes the board's model text into a 40-byte text; 0.
int ZTGetModel(char* text);
// Writes the interface's IPv4 address as dotted text (16 bytes suffice); 0, or
// -1 for an unknown interface.
int ZTIPGet(int interface_number, char* text);
// Called once during the stop; recorded.
int ZTCleanup();
// Take and give the platform's SPI bus semaphore (a kernel semaphore, count 1).
int YV_WaitSpi5Sem();
int YV_SignalSpi5Sem();
void ZTCanLed1Off();
void ZTCanLed2Off();
int MSCANADisconnect(ZTCanIsr routine);
int MSCANBDisconnect(ZTCanIsr routine);
int MSCANCDisconnect(ZTCanIsr routine);
// Looks a registered optional feature up by name: 0 and its address in *value
// when found, -1 (value untouched) when not.
int ZTSymFindByName(const char* name, void** value);
// 0 when `bytes` bytes are free on the drive of the root folder, 1 when not,
// -1 when the free space cannot be read.
int ZTDriveSpaceAvailable(std::uint32_t bytes);

namespace host {

// Identity and status answers; the defaults pass the module's platform
// compatibility check.
struct PlatformConfig {
  std::string os_version = "VxWorks 6.9";
  std::string part_number = "7300-2185";
  std::string model = "Host controller";
  std::uint32_t identity_part_number = 73002185;  // the part number's digits
  std::uint32_t identity_revision = 1;
  std::uint32_t identity_serial_number = 1;
  int account_management = 0;
  std::vector<std::string> ip_addresses = {"127.0.0.1", "127.0.0.1"};  // by interface number
  std::string root = "./run";          // the loader's root folder
  std::int64_t drive_free_bytes = -1;  // >= 0: answer from this figure instead of the drive
};

void set_platform_config(const PlatformConfig& config);
PlatformConfig platform_config();
// The operating system's version text.
std::string os_version();

// Test trigger of the CPU request interrupt: runs the connected handler as an
// interrupt when it is connected and enabled; answers whether it ran.
bool cpu_request_trigger();

// Registry behind ZTSymFindByName.
void sym_register(const std::string& name, void* address);
void sym_unregister(const std::string& name);

// Calls recorded by the platform services ("ZTCleanup", "ZTCanLed1Off",
// "MSCANADisconnect", ...), in order.
void record_call(const std::string& call);
std::vector<std::string> recorded_calls();

// Back to the default configuration; registry, recorders and connections cleared.
void services_reset();

// Everything of the host back to its defaults: kernel, services, console and
// memory partition. Call from a non-task thread.
void reset_all();

}  // namespace host
