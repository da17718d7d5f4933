// Rate-group dispatchers: the bodies of the tasks "_R10" ... "_R160".
//
// Each dispatcher waits once on the start gate (the 10 ms one first starts the
// free-running chassis thread), runs its first pass as soon as the gate opens,
// and from then on one pass per release by the scheduler. A pass: the transfers
// towards the slower groups whose flags are set; the CANopen stack of the
// group's networks (10 ms: A and C, 20 ms: B, then the network-B unpack); the
// group's task functions in numeric order, with a preemption point between two
// of them and every 128 blocks, run from the group's plan (consecutive blocks
// of one type in one call, executive/dispatch_plan.h), and the end of pass; the 160 ms completion flags; the pass count; the
// end of the timing record; suspend. When released it samples the data log
// before the next pass.
//
// R10_TASK ... R160_TASK are registered as "_R10_TASK" ... "_R160_TASK".
#pragma once
#include <cstdint>

// 1 once the 160 ms group completed its first pass (AllRgExecutedwMMM, set
// from the end of the second on, lives in executive/app_memory.h).
extern std::int32_t AllRgExecuted;

void R10_TASK(std::intptr_t arg);
void R20_TASK(std::intptr_t arg);
void R40_TASK(std::intptr_t arg);
void R80_TASK(std::intptr_t arg);
void R160_TASK(std::intptr_t arg);

// One pass of group `index` (0 = 10 ms ... 4 = 160 ms) up to and including the
// end of its timing record, without the suspend.
[[gnu::hot]] void dispatcher_pass(int index);
// The data-log sampling that follows the group's release.
void dispatcher_sample(int index);
