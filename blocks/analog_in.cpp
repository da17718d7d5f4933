/*
 * Turns input currents into scaled channel values and runs high and low latches on them. Both
 * channel blocks redraw their line if its end values changed, convert the current through it,
 * apply gain and offset, then step the latches, whose timers carry over between passes in pins.
 */
#include "blocks/analog_in.h"

#include <cmath>
#include <cstring>

namespace {

// The word holds a float's bit pattern; memcpy reads it without breaking the aliasing rules.
float cal_word(int word) {
  float v;
  std::memcpy(&v, &block_port.analog_in.cal_data[word], sizeof v);
  return v;
}

// The current and range latches step their timers by the 20 ms of the I/O
// gather (0, 20, 40 ... ms).
constexpr float kLatchStepMs = 20.0f;

// The channel's line from current to value through its values at 4 and 20 mA,
// drawn again whenever either differs from the one last used: slope =
// (at_20 - at_4) / 16, intercept = at_20 - 20 slope.
inline void refresh_line(const PinR& at_4, const PinR& at_20, const PinR& last_4, const PinR& last_20, const PinR& slope,
                         const PinR& intercept) {
  // With 0 at 4 mA and 100 at 20 mA the slope is 6.25 and the intercept -25, so 12 mA gives 50.
  if (*at_4 != *last_4 || *at_20 != *last_20) {
    *last_4 = *at_4;
    *last_20 = *at_20;
    *slope = (*at_20 - *at_4) * 0.0625f;
    *intercept = *at_20 - 20.0f * *slope;
  }
}

}  // namespace

void AiVanta::pass() {
  block_port.analog_in.SetLoopPower(input, *TYPE_SEL);
  refresh_line(VAL_4, VAL_20, LAST_4, LAST_20, SLOPE, INTERCEPT);
  float gain = 1.0f, offset = 0.0f;
  if (block_port.analog_in.cal_data != nullptr) {
    gain = cal_word(2 * input);
    offset = cal_word(2 * input + 1);
  }
  float c = gain * *RAW_MA + offset;
  if (c < 0.0f) c = 0.0f;
  *AI_4_20 = (c * *SLOPE + *INTERCEPT) * *GAIN + *OFFSET;
  const bool reset = on(*RESET);
  // Compares the calibrated current in mA, so GAIN and OFFSET do not move the trip points.
  delayed_latch(c >= *HI_SP_MA, *LATCH_DLY, kLatchStepMs, *HI_TMR, *HI_LATCH, reset);
  delayed_latch(!on(*CH_DISAB) && c < *LO_SP_MA, *LATCH_DLY, kLatchStepMs, *LO_TMR, *LO_LATCH, reset);
  *LATCH_OR = bit(on(*HI_LATCH) || on(*LO_LATCH));
}

void KoAi::pass() {
  const auto word = static_cast<std::uint32_t>(*RAW_IN);
  std::int32_t fault = bit((word & 0x8000u) != 0);
  // A word of 0x3000 is 12288 counts, hence 12 mA.
  float ma = static_cast<float>(word & 0x7FFFu) * 0.0009765625f;
  refresh_line(VAL_MIN, VAL_MAX, LAST_MIN, LAST_MAX, SLOPE, INTERCEPT);
  ma = *SLOPE * ma + *INTERCEPT;
  ma = ma * *GAIN + *OFFSET;
  // Zeroed after the trim, so the output is exactly 0 whatever OFFSET holds; NODE_FLT alone keeps
  // the value.
  if (on(*TIME_OUT) || !on(*ACTIVE)) {
    fault = 1;
    ma = 0.0f;
  }
  if (on(*NODE_FLT)) fault = 1;
  *KO_AI = ma;
  *FAULT = fault;
  const bool reset = on(*RESET);
  delayed_latch(ma >= *HI_SP, *LATCH_DLY, kLatchStepMs, *HI_TMR, *HI_LATCH, reset);
  delayed_latch(!on(*CH_DISAB) && ma < *LO_SP, *LATCH_DLY, kLatchStepMs, *LO_TMR, *LO_LATCH, reset);
  *LATCH_OR = bit(on(*HI_LATCH) || on(*LO_LATCH) || on(fault));
}

void AiScale::pass() {
  const float f = (*MA - 4.0f) * 0.0625f;
  const float results[3] = {std::fma(*MAX - *MIN, f, *MIN), f, f * 100.0f};
  PinR* outs[3] = {&A_OUT_1, &A_OUT_2, &A_OUT_3};
  for (int k = 0; k < 3; ++k) {
    // Each result is tested alone: an infinite MAX zeroes A_OUT_1 but leaves the other two.
    if (std::isfinite(results[k])) {
      **outs[k] = results[k];
    } else {
      **outs[k] = 0.0f;
      *ALM = 1;
    }
  }
}

void AiControlCheck::pass() {
  const std::int32_t f = *IN;
  *B_OUT_1 = bit(f == 5 || f == 8 || f == 12 || f == 18 || f == 22 || f == 29);
}
