// Saves of the tunables asked for by another process that must not wait for
// them (the service protocol's task): the save runs in a process of its own,
// "EE_SAVER", created for it and ended when no save is left to run, and the
// asker looks at its ticket to learn when it has ended.
#pragma once
#include <cstdint>

// Asks for one save (update_ee) that starts after this call; answers its
// ticket (never 0), or 0 when no process can be made for it. Saves asked for
// while one runs are carried out together by the next one.
std::uint32_t ee_save_start();
// True once the save of `ticket` has ended (written, or found nothing to write).
bool ee_save_done(std::uint32_t ticket);

// Priority of "EE_SAVER": below the service protocol's task (41), which is
// served first while a save runs.
inline constexpr std::int32_t EE_SAVER_PRIORITY = 42;
