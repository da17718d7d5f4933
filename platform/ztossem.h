// Operating-system layer: counting semaphores with priority-ordered waiters.
#pragma once
#include <cstdint>

// Creates a counting semaphore with the initial count; the name and the maximum
// are accepted and not used. Answers the handle, 0 on failure.
std::int32_t ZTOS_CreateSemaphore(const char* name, std::int32_t initial, std::int32_t maximum);
// Takes the semaphore, waiting at most `timeout_ms` (-1: for ever; shorter than a
// tick: only polls). 0 taken (also when flushed); -1 time-out or error.
std::int32_t ZTOS_WaitSemaphore(std::int32_t handle, std::int32_t timeout_ms);
// 1 done, 0 failed.
std::int32_t ZTOS_SignalSemaphore(std::int32_t handle);
// Gives n times, stopping at the first failure: 1 when all gave (also for n <= 0).
std::int32_t ZTOS_SignalnSemaphore(std::int32_t handle, std::int32_t n);
// Releases every waiter, count unchanged: 1 done, 0 failed.
std::int32_t ZTOS_FlushSemaphore(std::int32_t handle);
// The count when above 0; when 0: -1 while a task waits, else 0.
std::int32_t ZTOS_SemaphoreCount(std::int32_t handle);
// Deletes the semaphore (waiters are released with an error); always 1.
std::int32_t ZTOS_CloseSemaphore(std::int32_t handle);
// Named semaphores are not supported.
std::int32_t ZTOS_OpenSemaphore(const char* name);
std::int32_t ZTOS_OpenAndSignalSemaphore(const char* name);
std::int32_t ZTOS_OpenAndSignalnSemaphore(const char* name, std::int32_t n);
std::int32_t ZTOS_OpenAndWaitSemaphore(const char* name, std::int32_t timeout_ms);

// Milliseconds to semaphore-wait ticks at `ticks_per_second`: the product is
// formed in 64 bits, divided by 1000 (truncated toward zero) and narrowed to 32 bits.
std::int32_t ZTOS_WaitTicks(std::int32_t timeout_ms, std::int32_t ticks_per_second);
