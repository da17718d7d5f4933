#include "board/VantaTss.h"

#include <cmath>

#include "board/VantaRegisters.h"
#include "platform/board_chips.h"
#include "platform/console.h"
#include "platform/numeric.h"
#include "platform/ztiobus.h"

VantaTssData stVantaTssData[VANTA_TSS_CHANNELS] = {};
double TsTau1[VANTA_TSS_CHANNELS] = {};
double TsTau2[VANTA_TSS_CHANNELS] = {};
double DerivScale[VANTA_TSS_CHANNELS] = {};
double MinSpeed[VANTA_TSS_CHANNELS] = {};
double SlewLimit[VANTA_TSS_CHANNELS] = {};
double LastX1[VANTA_TSS_CHANNELS] = {};
double LastY1[VANTA_TSS_CHANNELS] = {};
double LastY2[VANTA_TSS_CHANNELS] = {};
double LastX3[VANTA_TSS_CHANNELS] = {};
double LastY3[VANTA_TSS_CHANNELS] = {};
std::uint32_t VantaTssUsed[VANTA_TSS_CHANNELS] = {};
const double AbsoluteMinSpeedTable[8] = {0.0, 0.02, 0.03, 0.05, 0.06, 0.08, 0.09, 0.11};

namespace {

constexpr double kCaptureClock = 64000000.0;
constexpr std::uint32_t kCaptures = 0x8080F300u;  // 50 x 32 bits
constexpr int kBurst = 50;
constexpr std::uint32_t kTeethPerCapture = 0x8080F3F0u;
constexpr std::uint32_t kToothCounter = 0x8080F3F4u;
constexpr std::uint32_t kNewestCapture = 0x8080F3F8u;
constexpr std::uint32_t kPreviousCapture = 0x8080F3FCu;
constexpr std::uint32_t kProxThreshold = 0x8080F200u;  // channel 1: + 0x10
constexpr std::uint32_t kPhase = 0x8080F240u;
constexpr std::uint32_t kNoCapture = 639;  // captures at or below are noise
constexpr double kMaxToothHz = 38500.0;
constexpr std::uint16_t kProxPeriod = 5246;

bool valid(std::int32_t channel) { return channel == 0 || channel == 1; }

std::uint32_t reg(std::uint32_t channel0_address, std::int32_t channel) {
  return channel0_address + 0x100u * static_cast<std::uint32_t>(channel);
}

std::uint16_t bit(std::uint16_t channel0_bit, std::int32_t channel) {
  return static_cast<std::uint16_t>(channel0_bit << channel);
}

// A capture of kNoCapture counts or less is no signal: it stands for a
// full-range period, the lowest frequency a capture can show. A channel with
// no wheel reads all zeros and so reports no signal rather than an infinite
// frequency.
std::uint32_t period(std::uint32_t capture) { return capture <= kNoCapture ? 0xFFFFFFFFu : capture; }

// The newest capture can change while it is read: a second read confirms it,
// a third settles a difference.
std::uint32_t newest_capture(std::int32_t channel) {
  const std::uint32_t first = ZTIO_fpgaRdUint32(reg(kNewestCapture, channel));
  const std::uint32_t second = ZTIO_fpgaRdUint32(reg(kNewestCapture, channel));
  return period(first == second ? second : ZTIO_fpgaRdUint32(reg(kNewestCapture, channel)));
}

std::uint32_t previous_capture(std::int32_t channel) {
  return period(ZTIO_fpgaRdUint32(reg(kPreviousCapture, channel)));
}

std::uint16_t monitor_word(std::int32_t channel, std::uint16_t command, const char* error) {
  std::uint16_t word = command;
  if (ADT1018_Read(channel, &word) != 0) platform::console_printf("%s", error);
  return static_cast<std::uint16_t>((word >> 4) & 0x7FFu);
}

}  // namespace

void InitVantaTss(std::int32_t channel) {
  if (!valid(channel)) return;
  VantaTssData& d = stVantaTssData[channel];
  VantaCtrlWordModify(0, bit(VANTA_CTRL_OPENWIRE_OFF1, channel));
  VantaTssUsed[channel] = 1;
  d.StatusBits |= VANTA_TSS_BELOW_MIN | VANTA_TSS_NO_SIGNAL;
  d.DerivHzPerSec = 0.0f;
  TsTau2[channel] = 0.1 / d.DerivTauMs;
  DerivScale[channel] = 1000.0 / d.SpeedTauMs;
  TsTau1[channel] = 0.1 / d.SpeedTauMs;
  const std::uint32_t duty = kProxThreshold + 0x10u * static_cast<std::uint32_t>(channel);
  ZTIO_fpgaWrUint16(duty, 0);
  ZTIO_fpgaWrUint16(duty + 2, kProxPeriod);
}

void ConfigVantaTss(std::int32_t channel) {
  if (!valid(channel)) return;
  const VantaTssData& d = stVantaTssData[channel];
  ZTIO_fpgaWrUint16(reg(kTeethPerCapture, channel), (d.TeethPerCapture - 1u) & 0xFFFFu);
  const std::uint16_t prox = bit(VANTA_CTRL_PROX1, channel);
  const std::uint16_t mpu10k = bit(VANTA_CTRL_MPU10K1, channel);
  if (d.SensorType == 1) {
    if (d.Mpu10k == 0) {
      VantaCtrlWordModify(prox, mpu10k);
    } else if (d.Mpu10k == 1) {
      VantaCtrlWordModify(static_cast<std::uint16_t>(prox | mpu10k), 0);
    } else {
      VantaCtrlWordModify(prox, 0);
    }
  } else if (d.SensorType == 2) {
    VantaCtrlWordModify(0, prox);
  }
  MinSpeed[channel] = d.MaxSpeedHz / 50.0;
  double factor = d.SlewPctPerSec * 0.000001;
  if (d.SlewPctPerSec > 10000.0f) factor = 0.01;
  if (d.SlewPctPerSec < 1.0f) factor = 0.000001;
  SlewLimit[channel] = d.MaxSpeedHz * factor;
}

void FilterVantaTss(std::int32_t channel) {
  if (!valid(channel)) return;
  const VantaTssData& d = stVantaTssData[channel];
  std::uint32_t p = newest_capture(channel);
  const std::uint32_t q = previous_capture(channel);
  if (q > p) p = q;

  // Ceiling of the filter input while the speed is below the minimum: the
  // minimum speed halved as often as it exceeds the measured frequency. Before
  // the first configuration the logarithm is not finite; the saturating
  // conversion then gives a negative n, which means no ceiling.
  const double f = kCaptureClock / p;
  const std::int32_t n = sat_f2i(std::log(MinSpeed[channel] / f) / std::log(2.0));
  const bool ceiling = n >= 0 && (d.StatusBits & VANTA_TSS_BELOW_MIN) != 0;
  const double k = ceiling ? MinSpeed[channel] / std::ldexp(1.0, n > 31 ? 31 : n) : 0.0;

  for (int i = 0; i < kBurst; ++i) {
    const std::uint32_t capture = period(ZTIO_fpgaRdUint32(reg(kCaptures, channel) + 4u * static_cast<std::uint32_t>(i)));
    double x = d.TeethPerCapture * kCaptureClock / capture;
    if (ceiling && x > k) x = k;
    if (x > kMaxToothHz) x = kMaxToothHz;
    double delta = ((x + LastX1[channel]) / 2.0 - LastY1[channel]) * TsTau1[channel];
    if (delta > SlewLimit[channel]) delta = SlewLimit[channel];
    if (delta < -SlewLimit[channel]) delta = -SlewLimit[channel];
    const double y1 = LastY1[channel] + delta;
    const double u = (LastY1[channel] + y1) / 2.0 - LastY2[channel];
    LastY3[channel] += ((u + LastX3[channel]) / 2.0 - LastY3[channel]) * TsTau2[channel];
    LastY2[channel] += u * TsTau1[channel];
    LastX1[channel] = x;
    LastY1[channel] = y1;
    LastX3[channel] = u;
  }
}

void RunVantaTss(std::int32_t channel) {
  if (!valid(channel)) return;
  VantaTssData& d = stVantaTssData[channel];
  // Teeth per capture is 1..7; a larger setting takes the last entry.
  const double a = AbsoluteMinSpeedTable[d.TeethPerCapture > 7 ? 7 : d.TeethPerCapture];
  const double f1 = kCaptureClock / newest_capture(channel);
  const double f2 = kCaptureClock / previous_capture(channel);
  const double min = MinSpeed[channel];
  if (f1 < min || f2 < min) {
    d.StatusBits |= VANTA_TSS_BELOW_MIN;
    if (a > f1 || a > f2) {
      d.StatusBits |= VANTA_TSS_NO_SIGNAL;
    } else if (a < f2) {
      d.StatusBits &= ~VANTA_TSS_NO_SIGNAL;
    }
  } else if (a < f2) {
    d.StatusBits &= ~VANTA_TSS_NO_SIGNAL;
    if (f2 > min) d.StatusBits &= ~VANTA_TSS_BELOW_MIN;
  }
  d.SpeedHz = static_cast<float>(LastY2[channel]);
  d.DerivHzPerSec = static_cast<float>(LastY3[channel] * DerivScale[channel]);
}

void ReadToothCount(std::int32_t channel) {
  if (!valid(channel)) return;
  stVantaTssData[channel].ToothCount = ZTIO_fpgaRdUint16(reg(kToothCounter, channel));
}

float ReadVantaSpeedPhase(std::int32_t channel) {
  if (!valid(channel)) return 0.0f;
  const float degrees =
      static_cast<float>(ZTIO_fpgaRdUint32(kPhase)) / 64000000.0f * stVantaTssData[channel].SpeedHz * 360.0f;
  return degrees > 360.0f ? 0.0f : degrees;
}

void InitVantaProxVThresh(std::int32_t channel) {
  if (!valid(channel)) return;
  const std::uint32_t duty = kProxThreshold + 0x10u * static_cast<std::uint32_t>(channel);
  ZTIO_fpgaWrUint16(duty, 0);
  ZTIO_fpgaWrUint16(duty + 2, VANTA_PWM_PERIOD);
}

void SetVantaProxVThresh(std::int32_t channel, float volts) {
  if (!valid(channel)) return;
  std::int32_t duty = 0;
  if (volts < 4.0f) {
    duty = 699;
  } else if (volts > 20.0f) {
    duty = 3497;
  } else {
    duty = sat_f2i(volts / 30.0f * 5246.0f);
    if (duty > 5141) duty = 5141;
  }
  ZTIO_fpgaWrUint16(kProxThreshold + 0x10u * static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(duty));
}

void SetOpenWireTest(std::int32_t channel, std::int32_t on) {
  if (!valid(channel)) return;
  const std::uint16_t off = bit(VANTA_CTRL_OPENWIRE_OFF1, channel);
  if (on == 1) {
    VantaCtrlWordModify(off, 0);
  } else {
    VantaCtrlWordModify(0, off);
  }
}

void ReadOpenWire(std::int32_t channel) {
  if (!valid(channel)) return;
  stVantaTssData[channel].OpenWire = ReadVantaMpuPs(channel) > 6.836f ? 1u : 0u;
}

float ReadVantaMpuPs(std::int32_t channel) {
  return static_cast<float>(monitor_word(channel, 0xE3CA, "MPU Voltage Monitor SPI error\n")) * 0.0175f;
}

std::int32_t ReadVantaProxVolts(std::int32_t channel, std::int32_t select, float* volts) {
  const auto command = static_cast<std::uint16_t>((0xC3CAu & ~0x3000u) | ((static_cast<std::uint32_t>(select) & 3u) << 12));
  *volts = static_cast<float>(monitor_word(channel, command, "Voltage Monitor SPI error\n")) * 0.02f - 5.0f;
  return 0;
}

void VantaTssReset() {
  for (int c = 0; c < VANTA_TSS_CHANNELS; ++c) {
    stVantaTssData[c] = VantaTssData{};
    TsTau1[c] = TsTau2[c] = DerivScale[c] = MinSpeed[c] = SlewLimit[c] = 0.0;
    LastX1[c] = LastY1[c] = LastY2[c] = LastX3[c] = LastY3[c] = 0.0;
    VantaTssUsed[c] = 0;
  }
}
