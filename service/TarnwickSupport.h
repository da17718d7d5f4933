// What the service protocol takes from the rest of the controller: its port
// (TwPort, below) and the words the owning part sets at its start:
//  - the system-message hook offered every store and control action (answers 1
//    when no hook is set: every store goes ahead);
//  - the re-derivation of what depends on a written tunable;
//  - the save of the tunables (in the service task, or handed to the storage
//    side);
//  - the latched alarm and event lists;
//  - the flag that the rate groups run (nothing is served while it is 0 or
//    unset) and the start gate the accept process waits on (0: no gate);
//  - the TCP port offset (the loader's setting; 0 on the controller).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "executive/app_types.h"

// System-message hook: (code, a, b, c) -> nonzero lets the action go ahead.
using TwSysMessageFn = std::uint32_t (*)(std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c);
// Re-derivation after a service write: (address of the written value, 0).
using TwSpecialCaseTuneFn = void (*)(void* address, std::int32_t arg);
// Save of the tunables (compares every saved value with its live value and
// rewrites the save file when one changed).
using TwUpdateEEFn = void (*)();
// The same save handed to the storage side, which runs it in a process of its
// own: the start asks for one save and answers its ticket (0: it cannot be
// handed over); the check answers true once the save of that ticket has ended.
using TwStartSaveFn = std::uint32_t (*)();
using TwSaveDoneFn = bool (*)(std::uint32_t ticket);
// Latched lists: items a list shows now, and item `item` of a list (nonzero
// when it exists).
using TwLatchSizeFn = std::uint16_t (*)(std::uint32_t handle);
using TwLatchItemFn = std::int32_t (*)(std::uint32_t handle, std::uint32_t item, std::uint16_t* number,
                                       TimerValue* time);
// What the interface definition describes of each latched list: its number
// (1 ... 5), its path ("SHEET.BLOCK", whose pin CHANGES is the list's change
// counter) and its entries' texts (the command ids follow the entries).
struct TwEventList {
  int number;
  std::string path;
  std::vector<std::string> entry_texts;
};
using TwEventListsFn = std::vector<TwEventList> (*)();

// The service protocol's port: its calls into the executive and the storage
// side, filled once by the loader (loader/module_bindings.cpp). A program that
// runs the protocol alone (the tests) leaves hooks empty: each empty hook has
// the behaviour noted beside it.
struct TwPort {
  TwSysMessageFn sys_message;             // empty: every action goes ahead
  TwSpecialCaseTuneFn special_case_tune;  // empty: nothing to re-derive
  TwUpdateEEFn update_ee;                 // empty: nothing saved
  TwStartSaveFn start_save;               // empty: a save runs in the service task (update_ee)
  TwSaveDoneFn save_done;
  TwLatchSizeFn latch_size;     // empty: every list is empty
  TwLatchItemFn latch_item;
  TwEventListsFn event_lists;   // empty: the definition lists none
  const volatile std::int32_t* rate_groups_run;  // the executive's `AllRgExecutedwMMM`; empty: nothing is served
};
extern TwPort tw_port;

std::uint32_t TwSendSysMessage(std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c);
void TwSpecialCaseTune(void* address);

// Semaphore handle of the start gate "app_inited" (ZTOS layer); 0: no gate.
extern std::int32_t TwStartGateHandle;
// Added to the service protocol's TCP port 666.
extern std::int32_t TwTcpPortOffset;

// I/O lock state (`_SYS_INFO_C_PWD` nonzero while the board outputs are locked).
std::int32_t IsIOLockSet();
// 1 while the I/O is not locked.
std::int32_t IsControlRunning();
