// Operating-system layer: processes and the interrupt lock.
// Every process call except the priority change runs under the interrupt lock, so
// that no interrupt handler and no other process runs between a check and the
// action that depends on it (for example the suspended test and the resume).
#pragma once
#include <cstdint>

// Entry function of a process; it receives the creation argument.
using ZTOS_ProcessEntry = void (*)(std::intptr_t arg);

// Task option word of every process: floating-point context.
inline constexpr int ZTOS_PROCESS_OPTIONS = 0x01000000;

// Spawns a process that runs at once; answers its id, or 0 after printing why on
// the console.
std::int32_t ZTOS_CreateProcess(ZTOS_ProcessEntry entry, std::int32_t stack_bytes,
                                std::int32_t priority, const char* name, std::intptr_t arg);
// 1 deleted, 0 failed. Id 0 names the calling process.
std::int32_t ZTOS_KillProcess(std::int32_t pid);
// 1 when the process was not suspended and is now; 0 when it already was or the
// suspend failed. A process may suspend itself: the call returns (1) once it is
// resumed.
std::int32_t ZTOS_SuspendProcess(std::int32_t pid);
std::int32_t ZTOS_SuspendProcess1(std::int32_t pid);
// 1 only when the process was suspended and has been resumed; 0 otherwise.
// Callable from an interrupt handler: it never blocks.
std::int32_t ZTOS_ResumeProcess(std::int32_t pid);
std::int32_t ZTOS_ResumeProcess1(std::int32_t pid);
// 1 when the id names a live process, else 0.
std::int32_t ZTOS_GetProcessStatus(std::int32_t pid);
// 1 done, 0 failed.
std::int32_t ZTOS_SetProcessPriority(std::int32_t pid, std::int32_t priority);
// The priority; -1 on failure.
std::int32_t ZTOS_GetProcessPriority(std::int32_t pid);
std::int32_t ZTOS_GetCurrentProcessid();
// 1 done, 0 failed.
std::int32_t ZTOS_TaskLock();
std::int32_t ZTOS_TaskUnlock();

// Locks interrupts and stores the key of the previous state in *key.
void disableTMR(std::int32_t* key);
// Unlocks interrupts to the state saved in the key.
void restoreTMR(std::int32_t key);
// Enables the interrupt level 0x8000 (recorded by the host).
void enable();
