// Fuzz target: the board's calibration store read at start. The input stands
// in the store file; with the first byte odd, the checksum word is set so that
// the record is accepted and its gains and offsets go into use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/VantaCalibration.h"
#include "fuzz_root.h"
#include "host/board_chips.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string path = [] {
    fuzzroot::app_dir();
    const std::string p = host::platform_config().root + host::kCalStorePath;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    return p;
  }();
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) && bytes.size() == host::kCalStoreBytes) {
    // Big-endian words; the last makes the sum of all 89 zero.
    std::uint32_t sum = 0;
    for (int k = 0; k < host::kCalStoreWords - 1; ++k) {
      const auto* w = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * k);
      sum += std::uint32_t(w[0]) << 24 | std::uint32_t(w[1]) << 16 | std::uint32_t(w[2]) << 8 | w[3];
    }
    const std::uint32_t last = 0u - sum;
    for (int b = 0; b < 4; ++b) bytes[4 * 88 + b] = static_cast<char>(last >> (24 - 8 * b));
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::memset(VantaCalData, 0, sizeof VantaCalData);
  if (ReadCalValues() != 0 || ValidateCalChecksum() != 0) SetCalDefaults();
  float probe = 0;
  for (int pair = 0; pair < VANTA_CAL_PAIRS; ++pair) probe += VantaCalGain(pair) * 1.0f + VantaCalOffset(pair);
  (void)std::isfinite(probe);
  return 0;
}
