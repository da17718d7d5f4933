/*
 * Reads the published front-of-queue priority without the mutex; INT_MAX means none ready.
 */
#include "host/kernel.h"
#include "host/kernel_detail.h"

namespace host {

int ready_priority() { return detail::kernel().ready_top.load(std::memory_order_acquire); }

}  // namespace host
