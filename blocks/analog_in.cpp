#include "blocks/analog_in.h"

#include <cmath>
#include <cstring>

namespace {

float cal_word(int word) {
  float v;
  std::memcpy(&v, &block_port.analog_in.cal_data[word], sizeof v);
  return v;
}

}  // namespace

void current_latch(bool condition, float delay_ms, float& timer, std::int32_t& latch, bool reset) {
  if (condition) {
    if (timer >= delay_ms)
      latch = 1;
    else
      timer += 20.0f;
  } else {
    timer = 0.0f;
    if (reset) latch = 0;
  }
}

void AiVanta::pass() {
  block_port.analog_in.SetLoopPower(input, *TYPE_SEL);
  if (*VAL_4 != *LAST_4 || *VAL_20 != *LAST_20) {
    *LAST_4 = *VAL_4;
    *LAST_20 = *VAL_20;
    *SLOPE = (*VAL_20 - *VAL_4) * 0.0625f;
    *INTERCEPT = *VAL_20 - 20.0f * *SLOPE;
  }
  float gain = 1.0f, offset = 0.0f;
  if (block_port.analog_in.cal_data != nullptr) {
    gain = cal_word(2 * input);
    offset = cal_word(2 * input + 1);
  }
  float c = gain * *RAW_MA + offset;
  if (c < 0.0f) c = 0.0f;
  *AI_4_20 = (c * *SLOPE + *INTERCEPT) * *GAIN + *OFFSET;
  const bool reset = on(*RESET);
  current_latch(c >= *HI_SP_MA, *LATCH_DLY, *HI_TMR, *HI_LATCH, reset);
  current_latch(!on(*CH_DISAB) && c < *LO_SP_MA, *LATCH_DLY, *LO_TMR, *LO_LATCH, reset);
  *LATCH_OR = bit(on(*HI_LATCH) || on(*LO_LATCH));
}

void KoAi::pass() {
  const auto word = static_cast<std::uint32_t>(*RAW_IN);
  std::int32_t fault = bit((word & 0x8000u) != 0);
  float ma = static_cast<float>(word & 0x7FFFu) * 0.0009765625f;
  if (*VAL_MIN != *LAST_MIN || *VAL_MAX != *LAST_MAX) {
    *LAST_MIN = *VAL_MIN;
    *LAST_MAX = *VAL_MAX;
    *SLOPE = (*VAL_MAX - *VAL_MIN) * 0.0625f;
    *INTERCEPT = *SLOPE * -20.0f + *VAL_MAX;
  }
  ma = *SLOPE * ma + *INTERCEPT;
  ma = ma * *GAIN + *OFFSET;
  if (on(*TIME_OUT) || !on(*ACTIVE)) {
    fault = 1;
    ma = 0.0f;
  }
  if (on(*NODE_FLT)) fault = 1;
  *KO_AI = ma;
  *FAULT = fault;
  const bool reset = on(*RESET);
  current_latch(ma >= *HI_SP, *LATCH_DLY, *HI_TMR, *HI_LATCH, reset);
  current_latch(!on(*CH_DISAB) && ma < *LO_SP, *LATCH_DLY, *LO_TMR, *LO_LATCH, reset);
  *LATCH_OR = bit(on(*HI_LATCH) || on(*LO_LATCH) || on(fault));
}

void AiScale::pass() {
  const float f = (*MA - 4.0f) * 0.0625f;
  const float results[3] = {std::fma(*MAX - *MIN, f, *MIN), f, f * 100.0f};
  PinR* outs[3] = {&A_OUT_1, &A_OUT_2, &A_OUT_3};
  for (int k = 0; k < 3; ++k) {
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
