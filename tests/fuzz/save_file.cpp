// Fuzz target: the tunables save file read at start. The bytes stand in the
// save file of the linked service application (saved values of several
// kinds); a start loads them, or puts the initial values in force and writes
// a new file when they are not this build's.
#include <cstddef>
#include <cstdint>

#include "../service/service_app.h"
#include "executive/app_memory.h"
#include "executive/link.h"
#include "fuzz_root.h"
#include "storage/eefile.h"
#include "storage/storage_hooks.h"

namespace {

// Set up at the first input, once every static of the program is constructed.
void set_up_once() {
  static const bool ready = [] {
    fuzzroot::app_dir();
    svc::link_service_app();
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  set_up_once();
  fuzzroot::put_file(ee_file_name(), data, size);
  storage_clear_events();
  init_blk_ram();
  init_eeram();
  init_block_values();
  return 0;
}
