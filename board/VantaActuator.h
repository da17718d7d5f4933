// Output channel records, current readbacks and the actuator outputs.
// Channels 0 to 5 are analog outputs 1 to 6, channels 6 and 7 actuators 1 and 2.
#pragma once
#include <cstdint>

struct VantaActData {
  std::uint16_t SourceReadback;  // raw source readback (register >> 4)
  std::uint16_t ReturnReadback;  // raw return readback
  float SourceRbMa;              // calibrated source readback, mA, not negative
  float ReturnRbMa;
  float FiltSrcRbMa;  // median of the last three SourceRbMa
  float FiltRtnRbMa;
  float MaDemand;  // demanded current, mA
  float MaDemandCal;
  float SlopeMaBits;  // PWM counts per mA (actuators)
  float Dither;       // dither amplitude, mA (actuators)
  float DitherCal;
  std::uint16_t Command;    // 1 = 200 mA range, else 25 mA range
  std::uint16_t Rategroup;  // period in ms of the caller's task
  float S_actout;           // actuator counts for the next write
  float MaDemandwDither;    // demand with dither, limited to the range
  std::uint32_t Shutdown;   // 1 = output forced off
  std::uint32_t SourceRbErr;
  std::uint32_t SourceRbHiErr;
  std::uint32_t SourceRbLoErr;
  std::uint32_t ReturnRbErr;
  std::uint32_t ReturnRbHiErr;
  std::uint32_t ReturnRbLoErr;
};
static_assert(sizeof(VantaActData) == 80);

inline constexpr int VANTA_OUT_CHANNELS = 8;
inline constexpr int VANTA_ACT1 = 6;
inline constexpr int VANTA_ACT2 = 7;
// Largest duty of a current output: 98 % of the period.
inline constexpr float VANTA_MAX_COUNTS = 13937.560546875f;

extern VantaActData stVantaActData[VANTA_OUT_CHANNELS];

// Median filter history per channel.
extern float Z1Src[VANTA_OUT_CHANNELS], Z2Src[VANTA_OUT_CHANNELS];
extern float Z1Rtn[VANTA_OUT_CHANNELS], Z2Rtn[VANTA_OUT_CHANNELS];
// Readback tolerances of the channel's range, mA.
extern float Act1PercentErr[VANTA_OUT_CHANNELS], Act2PercentErr[VANTA_OUT_CHANNELS];
extern float Act5PercentErr[VANTA_OUT_CHANNELS], Act10PercentErr[VANTA_OUT_CHANNELS];
// Dither step counters, ms.
extern std::uint16_t TimeCount[VANTA_OUT_CHANNELS];

void GatherVantaSrcRetReadback(std::int32_t channel);
void CalcVantaSrcRetReadback(std::int32_t channel);
void CalcVantaActOutput(std::int32_t channel);
void WriteVantaActOut(std::int32_t channel, float counts);
void InitVantaActOut(std::int32_t channel);
void InitVantaReadbacksFpga();
void printVantaActData(std::int32_t channel);

// Every record, filter and tolerance back to its load-time value.
void VantaActDataReset();
