// Speed-sensor channels 0 and 1: the burst filter of the tooth-period
// captures, status and outputs, channel configuration, probe thresholds,
// supply and probe voltages, and the open-wire test of a magnetic pickup.
//
// The FPGA times the tooth periods of each channel with a 64 MHz counter and
// keeps the latest 50 captures, one 5 ms tick's worth. FilterVantaTss runs in
// the scheduler on every tick; RunVantaTss hands the result to the speed-sensor
// block every 10 ms. The filter coefficients count in steps of 0.1 ms.
#pragma once
#include <cstdint>

inline constexpr int VANTA_TSS_CHANNELS = 2;

// StatusBits
inline constexpr std::uint32_t VANTA_TSS_BELOW_MIN = 0x08;  // below the minimum speed
inline constexpr std::uint32_t VANTA_TSS_NO_SIGNAL = 0x10;  // no valid speed signal

struct VantaTssData {
  float SpeedHz;          // filtered tooth frequency
  float DerivHzPerSec;    // its rate of change
  float MaxSpeedHz;       // tooth frequency at the configured maximum speed
  float SlewPctPerSec;    // slew limit, percent of MaxSpeedHz per second
  std::uint32_t StatusBits;
  std::uint32_t TeethPerCapture;  // teeth one capture spans, 1..7
  std::int32_t SpeedTauMs;
  std::int32_t DerivTauMs;
  std::uint32_t SensorType;  // 1 magnetic pickup, 2 proximity probe
  std::uint32_t Mpu10k;
  std::uint32_t OpenWire;  // 1: the last open-wire test found the pickup open
  std::uint16_t ToothCount;
};
extern VantaTssData stVantaTssData[VANTA_TSS_CHANNELS];

// Filter coefficients and memories per channel (double precision).
extern double TsTau1[VANTA_TSS_CHANNELS];
extern double TsTau2[VANTA_TSS_CHANNELS];
extern double DerivScale[VANTA_TSS_CHANNELS];
extern double MinSpeed[VANTA_TSS_CHANNELS];
extern double SlewLimit[VANTA_TSS_CHANNELS];  // frequency change allowed per capture
extern double LastX1[VANTA_TSS_CHANNELS];
extern double LastY1[VANTA_TSS_CHANNELS];
extern double LastY2[VANTA_TSS_CHANNELS];  // the filtered frequency
extern double LastX3[VANTA_TSS_CHANNELS];
extern double LastY3[VANTA_TSS_CHANNELS];  // x DerivScale: the rate of change
// The scheduler filters a channel only while its flag is set.
extern std::uint32_t VantaTssUsed[VANTA_TSS_CHANNELS];
// Lowest frequency a capture can show, by teeth per capture.
extern const double AbsoluteMinSpeedTable[8];

void InitVantaTss(std::int32_t channel);
void ConfigVantaTss(std::int32_t channel);
void RunVantaTss(std::int32_t channel);
[[gnu::hot]] void FilterVantaTss(std::int32_t channel);
void ReadToothCount(std::int32_t channel);
// Phase between the channels in degrees of the channel's tooth period (0 above 360).
float ReadVantaSpeedPhase(std::int32_t channel);

// Proximity-probe threshold PWM: duty 0, period 14222 (bring-up).
void InitVantaProxVThresh(std::int32_t channel);
void SetVantaProxVThresh(std::int32_t channel, float volts);
// On = 1 applies the open-wire test current, any other value removes it.
void SetOpenWireTest(std::int32_t channel, std::int32_t on);
void ReadOpenWire(std::int32_t channel);
// Pickup supply voltage of the channel.
float ReadVantaMpuPs(std::int32_t channel);
// Maximum (select 1) or minimum (select 0) probe voltage into *volts; 0.
std::int32_t ReadVantaProxVolts(std::int32_t channel, std::int32_t select, float* volts);

// Load-time state of the records and filters (tests and restart).
void VantaTssReset();
