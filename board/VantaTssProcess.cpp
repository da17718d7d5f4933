#include "board/VantaTssProcess.h"

#include <string>

#include "board/VantaCalibration.h"
#include "board/VantaPins.h"
#include "platform/ztosleep.h"

std::uint32_t openWireTimer0 = 0;
std::uint32_t openWireTimer1 = 0;
float proxMaxVoltFilterArrVANTAT92_IO_TSS_01_4517[VANTA_PROX_RING] = {};
float proxMinVoltFilterArrVANTAT92_IO_TSS_01_4517[VANTA_PROX_RING] = {};
std::int32_t proxVoltFilterCntVANTAT92_IO_TSS_01_4517 = 0;
float proxMaxVoltFilterArrVANTAT92_IO_TSS_02_4520[VANTA_PROX_RING] = {};
float proxMinVoltFilterArrVANTAT92_IO_TSS_02_4520[VANTA_PROX_RING] = {};
std::int32_t proxVoltFilterCntVANTAT92_IO_TSS_02_4520 = 0;

namespace {

// Calibration pairs of the speed channels (+ channel).
constexpr int kCalPickupSupply = 38;
constexpr int kCalProxMin = 40;
constexpr int kCalProxMax = 42;
constexpr std::int32_t kMagneticPickup = 1;
constexpr std::int32_t kProximityProbe = 2;

struct ProcessData {
  std::uint32_t& timer;
  float (&maxRing)[VANTA_PROX_RING];
  float (&minRing)[VANTA_PROX_RING];
  std::int32_t& index;
};

ProcessData process_data(std::int32_t channel) {
  if (channel == 0) {
    return {openWireTimer0, proxMaxVoltFilterArrVANTAT92_IO_TSS_01_4517,
            proxMinVoltFilterArrVANTAT92_IO_TSS_01_4517, proxVoltFilterCntVANTAT92_IO_TSS_01_4517};
  }
  return {openWireTimer1, proxMaxVoltFilterArrVANTAT92_IO_TSS_02_4520, proxMinVoltFilterArrVANTAT92_IO_TSS_02_4520,
          proxVoltFilterCntVANTAT92_IO_TSS_02_4520};
}

float calibrated(float value, int pair) { return value * VantaCalGain(pair) + VantaCalOffset(pair); }

void run_process(std::int32_t channel) {
  if (!VantaProcessStarted()) return;
  const VantaTssPins pins = VantaTssPinsOfApp(channel);
  do {
    VantaTssProcessPass(channel, pins);
  } while (VantaProcessNextPass(250));
}

}  // namespace

VantaTssPins VantaTssPinsOfApp(std::int32_t channel) {
  const std::string n = channel == 0 ? "1" : "2";
  const std::string block = channel == 0 ? "VANTAT92_IO.TSS_01." : "VANTAT92_IO.TSS_02.";
  VantaTssPins pins{};
  pins.SPD_TYPE = VantaIntPin(("CNFG_SPEED.SPD" + n + "_TYPE.I_SW").c_str());
  pins.WAIT4RST = VantaBoolPin(("CNFG_SPEED.WAIT4RST" + n + ".DELAY").c_str());
  pins.PROX_V = VantaRealPin(("CNFG_SPEED.SPD" + n + "_PROX_V.A_NAME").c_str());
  pins.MPU_VRMS = VantaRealPin((block + "MPU_VRMS").c_str());
  pins.MONITOR = VantaRealPin((block + "MONITOR").c_str());
  pins.MPU_OPENW_STATUS = VantaIntPin((block + "MPU_OPENW_STATUS").c_str());
  pins.PRX_VMAX = VantaRealPin((block + "PRX_VMAX").c_str());
  pins.PRX_VMIN = VantaRealPin((block + "PRX_VMIN").c_str());
  pins.PRX_THRSH_FLT = VantaBoolPin((block + "PRX_THRSH_FLT").c_str());
  return pins;
}

float VantaProxTrimmedMean(const float (&ring)[VANTA_PROX_RING]) {
  float sum = 0.0f;
  float largest = 0.0f;
  float smallest = 100.0f;
  for (float v : ring) {
    sum += v;
    if (v > largest) largest = v;
    if (v < smallest) smallest = v;
  }
  return (sum - largest - smallest) * 0.125f;
}

void VantaTssProcessPass(std::int32_t channel, const VantaTssPins& pins) {
  if (channel != 0 && channel != 1) return;
  ProcessData p = process_data(channel);

  *pins.MPU_VRMS =
      *pins.SPD_TYPE == kMagneticPickup ? calibrated(ReadVantaMpuPs(channel), kCalPickupSupply + channel) : 0.0f;

  if (*pins.WAIT4RST == 1 && *pins.MONITOR < 10.0f && *pins.MPU_OPENW_STATUS == VANTA_OPENW_ARMED) {
    *pins.MPU_OPENW_STATUS = VANTA_OPENW_TESTING;
    SetOpenWireTest(channel, 1);
    p.timer = 0;
  }
  // The test current flows for one pass before the supply is read.
  if (*pins.MPU_OPENW_STATUS == VANTA_OPENW_TESTING) ++p.timer;
  if (p.timer > 1 && *pins.MPU_OPENW_STATUS == VANTA_OPENW_TESTING) {
    ReadOpenWire(channel);
    SetOpenWireTest(channel, 0);
    *pins.MPU_OPENW_STATUS = VANTA_OPENW_DONE;
  }

  if (*pins.SPD_TYPE == kProximityProbe) {
    float volts = 0.0f;
    ReadVantaProxVolts(channel, 1, &volts);
    p.maxRing[p.index] = calibrated(volts, kCalProxMax + channel);
    ZTOS_SleepMillisec(10);
    ReadVantaProxVolts(channel, 0, &volts);
    p.minRing[p.index] = calibrated(volts, kCalProxMin + channel);
    p.index = p.index >= VANTA_PROX_RING - 1 ? 0 : p.index + 1;
    *pins.PRX_VMAX = VantaProxTrimmedMean(p.maxRing);
    *pins.PRX_VMIN = VantaProxTrimmedMean(p.minRing);
    *pins.PRX_THRSH_FLT = *pins.PROX_V > *pins.PRX_VMAX || *pins.PROX_V < *pins.PRX_VMIN ? 1 : 0;
  } else {
    *pins.PRX_VMAX = 0.0f;
    *pins.PRX_VMIN = 0.0f;
  }

  SetVantaProxVThresh(channel, *pins.PROX_V);
}

void VANTAT92_IO_TSS_01_4517OpenWireTest(std::intptr_t) { run_process(0); }
void VANTAT92_IO_TSS_02_4520OpenWireTest(std::intptr_t) { run_process(1); }

void VantaTssProcessReset() {
  for (int c = 0; c < VANTA_TSS_CHANNELS; ++c) {
    ProcessData p = process_data(c);
    p.timer = 0;
    for (float& v : p.maxRing) v = 0.0f;
    for (float& v : p.minRing) v = 0.0f;
    p.index = 0;
  }
}
