#include "blocks/rtd_node.h"

#include <cmath>
#include <cstring>

namespace {

// Shortest filter time constant of the node blocks: 0.16 / 3.14 s.
constexpr float kMinTau = 0.05095541f;
// Re-initialise request of a node's status word (network reset).
constexpr std::uint32_t kReinitBit = 1u << 30;

bool text_is(const Text40& t, const char* s) {
  const std::size_t n = std::strlen(s);
  return std::memcmp(t.c, s, n) == 0 && t.c[n] == '\0';
}

}  // namespace

RtdWord decode_rtd_word(std::int32_t word) {
  const auto w = static_cast<std::uint32_t>(word) & 0xFFFFu;
  std::int32_t v = static_cast<std::int32_t>(w & 0x7FFFu);
  if ((v & 0x4000) != 0) v -= 0x8000;
  return {static_cast<float>(v) * 0.0625f, (w & 0x8000u) != 0};
}

std::uint32_t rtd_sensor_word(const Text40& curve, const Text40& ohms) {
  std::uint32_t word = 0x100;
  if (!text_is(curve, "A") && !text_is(curve, "a")) word |= 1;
  if (!text_is(ohms, "100")) word |= 2;
  return word;
}

float rtd_substitute(std::uint32_t sensor_word) {
  return sensor_word == 0x100 || sensor_word == 0x101 ? 850.0f : 550.0f;
}

void KoRtd::pass() {
  RtdWord r = decode_rtd_word(*RAW_IN);
  bool fault = r.fault;
  float value = r.celsius;
  if (on(*TIME_OUT) || !on(*ACTIVE)) {
    fault = true;
    value = rtd_substitute(sensor_word != nullptr ? *sensor_word : 0);
  }
  if (on(*NODE_FLT)) fault = true;
  *FAULT = bit(fault);

  const float x = *GAIN * value + *OFFSET;
  const auto step_ms = static_cast<float>(std::lround(T * 1000.0f));
  const bool reset = on(*RESET);
  delayed_latch(x >= *RANGE_HI, *LATCH_DLY, step_ms, *HI_TMR, *HI_LATCH, reset);
  delayed_latch(!on(*OVRD) && x < *RANGE_LO, *LATCH_DLY, step_ms, *LO_TMR, *LO_LATCH, reset);

  float tau = *CH_FILTR;
  if (!(tau >= kMinTau)) tau = kMinTau;
  const float k = T / (2.0f * tau + T);
  const float y = *Y_PREV + k * (x + *X_PREV - 2.0f * *Y_PREV);
  *X_PREV = x;
  *Y_PREV = y;
  *KO_RTD = y;
  *LATCH_OR = bit(on(*HI_LATCH) || on(*LO_LATCH) || fault);
}

void RtdSetupWords::pass() {
  if (!on(*NTW_USED)) return;
  if (on(*INIT_PERM)) {
    const bool pulse = on(*INIT_OS) && !on(*INIT_SEEN);
    if (pulse || (static_cast<std::uint32_t>(*NODE_STATUS) & kReinitBit) != 0) {
      if (on(*INIT_OS)) *INIT_SEEN = 1;
      if (words != nullptr)
        for (int c = 0; c < 8; ++c) words[2 * c] = rtd_sensor_word(*CURVE[c], *OHMS[c]);
    }
  }
  if (!on(*INIT_OS)) *INIT_SEEN = 0;
}
