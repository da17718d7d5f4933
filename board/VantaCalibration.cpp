/*
 * Keeps the calibration record as raw words in RAM and moves it whole to and from the platform's
 * store. put_cal_mb and SetSpdCalDefaults change pairs, recompute the checksum and raise
 * WriteFlash; SetCalDefaults does neither of the last two. Nothing here writes the store by
 * itself: that takes a call of WriteCalValues.
 */
#include "board/VantaCalibration.h"

#include <bit>

#include "platform/board_chips.h"
#include "platform/console.h"

std::uint32_t VantaCalData[VANTA_CAL_WORDS] = {};
std::uint32_t WriteFlash = 0;

namespace {

std::uint32_t data_sum() {
  std::uint32_t sum = 0;
  for (int i = 0; i < VANTA_CAL_CHECKSUM; ++i) sum += VantaCalData[i];
  return sum;
}

// Unsigned wrap-around makes the total zero: a data sum of 5 gives 0xFFFFFFFB, and 5 + 0xFFFFFFFB
// is 0.
void recompute_checksum() { VantaCalData[VANTA_CAL_CHECKSUM] = 0u - data_sum(); }

// Pair 43 fills words 86 and 87, just below the checksum.
void set_pair(int pair, float gain, float offset) {
  VantaCalData[2 * pair] = std::bit_cast<std::uint32_t>(gain);
  VantaCalData[2 * pair + 1] = std::bit_cast<std::uint32_t>(offset);
}

}  // namespace

float VantaCalGain(int pair) { return std::bit_cast<float>(VantaCalData[2 * pair]); }
float VantaCalOffset(int pair) { return std::bit_cast<float>(VantaCalData[2 * pair + 1]); }

std::int32_t ReadCalValues() {
  const std::int32_t rc = ZTReadCalibrationData(VantaCalData, VANTA_CAL_BYTES);
  if (rc != 0) platform::console_printf("Reading calibration values from Flash to RAM has failed!\n");
  return rc;
}

std::int32_t ValidateCalChecksum() {
  // Tested before the sum, because a record of nothing but zeros would add up to 0 and pass.
  if (VantaCalData[VANTA_CAL_CHECKSUM] == 0) {
    platform::console_printf("\nCAL Values are all zeros.\n");
    return -1;
  }
  return static_cast<std::int32_t>(data_sum() + VantaCalData[VANTA_CAL_CHECKSUM]);
}

void SetCalDefaults() {
  for (int pair = 0; pair < VANTA_CAL_PAIRS; ++pair) set_pair(pair, 1.0f, 0.0f);
}

std::int32_t WriteCalValues() {
  const std::int32_t rc = ZTWriteCalibrationData(VantaCalData, VANTA_CAL_BYTES);
  if (rc != 0) platform::console_printf("Writing calibration values from RAM to Flash has failed!\n");
  return rc;
}

void put_cal_mb(std::int32_t, std::int32_t pair, float gain, float offset) {
  set_pair(pair, gain, offset);
  recompute_checksum();
  WriteFlash = 1;
}

void get_cal_mb(std::int32_t, std::int32_t pair, float* gain, float* offset) {
  *gain = VantaCalGain(pair);
  *offset = VantaCalOffset(pair);
}

void SetSpdCalDefaults() {
  for (int pair = 38; pair <= 43; ++pair) {
    set_pair(pair, 1.0f, 0.0f);
    recompute_checksum();
  }
  WriteFlash = 1;
}
