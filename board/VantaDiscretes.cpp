#include "board/VantaDiscretes.h"

#include "platform/ztiobus.h"
#include "platform/ztosproc.h"

std::int32_t VantaTimeStampEn = 0;
TimerValue TimeStampClockVanta = {0, 0};
std::uint32_t TimeStampMsCntrVanta = 0;
std::uint32_t LastInputs = 0;
TimerValue LastCaptureTime = {0, 0};
std::uint32_t LoEventLatch = 0;
std::uint32_t HiEventLatch = 0;
TimerValue DinTimeStampLo[VANTA_DISCRETE_INPUTS] = {};
TimerValue DinTimeStampHi[VANTA_DISCRETE_INPUTS] = {};

namespace {

// Current sample: inputs 0..15 at the higher address; inputs 16..19 and the
// relay readbacks (bits 8..15) at the lower one. Each earlier sample lies 4
// bytes further down.
constexpr std::uint32_t kSampleHigh = 0x8080F166u;
constexpr std::uint32_t kSampleLow = 0x8080F164u;
constexpr int kSamples = 5;
constexpr std::uint32_t kRelayWriteBit = 0x4000u;

std::uint32_t sample_word(int k) {
  const std::uint32_t shift = 4u * static_cast<std::uint32_t>(k);
  return (ZTIO_fpgaRdUint16(kSampleLow - shift) & 0xFu) * 65536u + ZTIO_fpgaRdUint16(kSampleHigh - shift);
}

void stamp(std::uint32_t edges, std::uint32_t& latch, TimerValue* stamps, const TimerValue& at) {
  latch |= edges;
  for (int n = 0; n < VANTA_DISCRETE_INPUTS; ++n) {
    if ((edges >> n) & 1u) stamps[n] = at;
  }
}

}  // namespace

std::int32_t ReadBooleanInput(std::int32_t input) {
  // Beyond bit 15 of the lower register there is no input.
  if (input < 0 || input > 31) return 0;
  if (input < 16) return (ZTIO_fpgaRdUint16(kSampleHigh) >> input) & 1;
  return (ZTIO_fpgaRdUint16(kSampleLow) >> (input - 16)) & 1;
}

void WriteBooleanOutput(std::int32_t relay, std::int32_t state) {
  if (relay < 0 || relay > 7) return;
  std::uint16_t word = ZTIO_fpgaRdUint16(VANTA_RELAYS);
  const auto bit = static_cast<std::uint16_t>(1u << relay);
  word = static_cast<std::uint16_t>(state == 1 ? (word | bit) : (word & ~bit));
  // Bit 14 goes with every write of the relay word.
  ZTIO_fpgaWrUint16(VANTA_RELAYS, word | kRelayWriteBit);
}

void InitBooleanOutput(std::int32_t relay) { WriteBooleanOutput(relay, 0); }

void UpdateVantaDITimeStamp() {
  std::int32_t key = 0;
  disableTMR(&key);
  TimeStampMsCntrVanta += 5;
  if (VantaTimeStampEn == 1) {
    for (int k = kSamples - 1; k >= 0; --k) {
      const std::uint32_t word = sample_word(k);
      if (word == LastInputs) continue;
      // Time of the sample, k ms before the current one.
      const std::int64_t t = static_cast<std::int64_t>(TimeStampMsCntrVanta) * 1000 +
                             static_cast<std::int64_t>(TimeStampClockVanta.usec) - 1000 * k;
      TimerValue at{static_cast<std::int32_t>(TimeStampClockVanta.sec + t / 1000000),
                    static_cast<std::uint32_t>(t % 1000000)};
      // A stamp never goes back within a second.
      if (at.sec == LastCaptureTime.sec && at.usec < LastCaptureTime.usec) at.usec = LastCaptureTime.usec;
      const std::uint32_t changed = word ^ LastInputs;
      stamp(changed & ~word & ~LoEventLatch, LoEventLatch, DinTimeStampLo, at);
      stamp(changed & word & ~HiEventLatch, HiEventLatch, DinTimeStampHi, at);
      LastInputs = word;
      LastCaptureTime = at;
    }
  }
  restoreTMR(key);
}

void VantaDiscretesReset() {
  VantaTimeStampEn = 0;
  TimeStampClockVanta = {0, 0};
  TimeStampMsCntrVanta = 0;
  LastInputs = 0;
  LastCaptureTime = {0, 0};
  LoEventLatch = 0;
  HiEventLatch = 0;
  for (int n = 0; n < VANTA_DISCRETE_INPUTS; ++n) {
    DinTimeStampLo[n] = {0, 0};
    DinTimeStampHi[n] = {0, 0};
  }
}
