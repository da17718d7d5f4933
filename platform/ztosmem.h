// Operating-system layer: memory of the system partition.
#pragma once
#include <cstdint>

// A block of `bytes` (not cleared), taken under the interrupt lock; 0 on failure.
void* ZTOS_GetMem(std::uint32_t bytes);
// Returns a block of ZTOS_GetMem under the interrupt lock; the size is not used.
// Always 1.
std::int32_t ZTOS_FreeMem(void* block, std::uint32_t bytes);
// Stores the partition's free byte count in *free_bytes: 0 done, -1 failed (the
// word untouched). Figures above 0x7FFFFFFF are reported as 0x7FFFFFFF.
std::int32_t ZTOS_memAvail(std::uint32_t* free_bytes);
// The largest free block of the partition, saturated like ZTOS_memAvail.
std::uint32_t ZTOS_FindMaxMemChunk();
void ZTOS_InitMem();
void MallocFail();
