// Fuzz target: the condition-monitor value log read back at start, then one
// logged value written back (index and value from the input's first bytes).
#include <cstddef>
#include <cstdint>

#include "fuzz_root.h"
#include "storage/NVLOG.h"
#include "storage/storage_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzroot::put_file(nv_file_name(), data, size);
  storage_clear_events();
  NVLogReadTable();
  if (size >= 2) EElog(static_cast<std::int32_t>(data[0]) % 16 - 2, 1, static_cast<float>(data[1]));
  return 0;
}
