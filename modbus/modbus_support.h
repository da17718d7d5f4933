// Hooks shared by the slave and master ports: Modbus's port (the
// system-message hook that every change of a shared value is offered to), the
// word index of an integer
// variable in the application's integer memory, and the redundant-CPU hook.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/ztosproc.h"

// Message kinds offered before a port changes a shared value.
inline constexpr std::uint32_t kModMsgRequest = 0x2201;   // slave: a request addressed to it
inline constexpr std::uint32_t kModMsgElement = 0x2208;   // one table element stored
inline constexpr std::uint32_t kModMsgLooper = 0x2211;    // master: progress counter advanced
inline constexpr std::uint32_t kModMsgStatus = 0x2221;    // master: transaction status stored
inline constexpr std::uint32_t kModMsgCounter = 0x9000;   // slave: error counter or last-error code

// The system-message hook: answers 1 when the change may be applied.
using ModSysMessageHook = std::int32_t (*)(std::uint32_t kind, std::uint32_t a1, std::uint32_t a2,
                                           std::uint32_t a3);

// Modbus's port, filled once by the loader (loader/module_bindings.cpp) with
// the executive's system-message hook. Until then (and in a program that runs
// the ports alone) every change is accepted, which is what that hook answers
// in this system.
struct ModPort {
  ModSysMessageHook sys_message;
};
extern ModPort mod_port;

// Offers a change to the hook; true when it may be applied.
bool ModOffer(std::uint32_t kind, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3);

// Start of the integer memory `mr_i`, set when the ports are connected to the
// application memory; the word index of a variable is its byte distance from
// there divided by 4.
extern const void* ModIntegerMemory;
std::uint32_t ModWordIndex(const void* variable);

// Redundant-CPU state: set by a redundant-CPU set-up, which this system does not have.
extern std::uint32_t RedundantCpusExpected;
extern std::int32_t BackupCpuStatus;

// The redundant-CPU hook, called on every pass with the port's own last status,
// force flag and countdown (initially -1, 0 and 10). While the force flag is 1
// a port stores every written element even when it is unchanged.
void CheckRedundantCpusModbusSlave(std::int32_t* last_status, std::int32_t* force, std::int32_t* countdown,
                                   std::int32_t release);

// Called once at the start of each port; nothing to do in this system.
void ModTaskEnable();

// The start of a slave or master port process. An instance number outside
// 0 ... kModPortInstances - 1 is reported ("Modbus <role> exceeded 200 port
// instances"); false then, and nothing is started.
bool ModPortInstanceInRange(const char* role, std::int32_t instance);
// Starts `entry` with `block` (`size` bytes of the memory pool, which the
// process owns; freed here when the process cannot be made), keeps its id in
// `pid`, resumes it and pauses 20 ms.
void ModRunPortProcess(void* block, std::size_t size, ZTOS_ProcessEntry entry, std::int32_t stack,
                       std::int32_t priority, const char* name, std::int32_t& pid);
