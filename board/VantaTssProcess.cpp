#include "board/VantaTssProcess.h"

#include <string>

#include "board/VantaCalibration.h"
#include "board/VantaPins.h"
#include "board/VantaTss.h"
#include "executive/runtime_pin_array.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"

std::uint32_t openWireTimer0 = 0;
std::uint32_t openWireTimer1 = 0;
float proxMaxVoltFilterArrVANTAT92_IO_TSS_01_4517[VANTA_PROX_RING] = {};
float proxMinVoltFilterArrVANTAT92_IO_TSS_01_4517[VANTA_PROX_RING] = {};
std::int32_t proxVoltFilterCntVANTAT92_IO_TSS_01_4517 = 0;
float proxMaxVoltFilterArrVANTAT92_IO_TSS_02_4520[VANTA_PROX_RING] = {};
float proxMinVoltFilterArrVANTAT92_IO_TSS_02_4520[VANTA_PROX_RING] = {};
std::int32_t proxVoltFilterCntVANTAT92_IO_TSS_02_4520 = 0;
std::int32_t VANTAT92_IO_TSS_01_4517pidOpenWireTest = 0;
std::int32_t VANTAT92_IO_TSS_02_4520pidOpenWireTest = 0;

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

namespace {

constexpr const char* kWho = "speed-sensor process";
// A pin of channel c (0, 1): of its configuration, with the channel's number
// after `head`, and of its sensor block.
std::string config(int c, const char* head, const char* tail) {
  return std::string("CNFG_SPEED.") + head + std::to_string(c + 1) + tail;
}
std::string sensor(int c, const char* pin) { return std::string(c == 0 ? "VANTAT92_IO.TSS_01." : "VANTAT92_IO.TSS_02.") + pin; }

const RuntimePins<AppReader<VarType::Int>, 2> spd_type{[](int c) { return config(c, "SPD", "_TYPE.I_SW"); }, kWho};
const RuntimePins<AppReader<VarType::Bool>, 2> wait4rst{[](int c) { return config(c, "WAIT4RST", ".DELAY"); }, kWho};
const RuntimePins<AppReader<VarType::Real>, 2> prox_v{[](int c) { return config(c, "SPD", "_PROX_V.A_NAME"); }, kWho};
const RuntimePins<AppWriter<VarType::Real>, 2> mpu_vrms{[](int c) { return sensor(c, "MPU_VRMS"); }, kWho};
const RuntimePins<AppReader<VarType::Real>, 2> monitor{[](int c) { return sensor(c, "MONITOR"); }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 2> mpu_openw_status{[](int c) { return sensor(c, "MPU_OPENW_STATUS"); },
                                                               kWho};
const RuntimePins<AppWriter<VarType::Real>, 2> prx_vmax{[](int c) { return sensor(c, "PRX_VMAX"); }, kWho};
const RuntimePins<AppWriter<VarType::Real>, 2> prx_vmin{[](int c) { return sensor(c, "PRX_VMIN"); }, kWho};
const RuntimePins<AppWriter<VarType::Bool>, 2> prx_thrsh_flt{[](int c) { return sensor(c, "PRX_THRSH_FLT"); }, kWho};

}  // namespace

VantaTssPins VantaTssPinsOfApp(std::int32_t channel) {
  const auto c = static_cast<std::size_t>(channel == 0 ? 0 : 1);
  VantaTssPins pins{};
  pins.SPD_TYPE = spd_type[c].get();
  pins.WAIT4RST = wait4rst[c].get();
  pins.PROX_V = prox_v[c].get();
  pins.MPU_VRMS = mpu_vrms[c].get();
  pins.MONITOR = monitor[c].get();
  pins.MPU_OPENW_STATUS = mpu_openw_status[c].get();
  pins.PRX_VMAX = prx_vmax[c].get();
  pins.PRX_VMIN = prx_vmin[c].get();
  pins.PRX_THRSH_FLT = prx_thrsh_flt[c].get();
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

void StartVantaTssChannel(std::int32_t channel) {
  if (channel < 0 || channel >= VANTA_TSS_CHANNELS) return;
  stVantaTssData[channel].SpeedTauMs = 10;
  stVantaTssData[channel].DerivTauMs = 10;
  InitVantaTss(channel);
  struct Process {
    ZTOS_ProcessEntry entry;
    const char* name;
    std::int32_t& id;
  };
  const Process processes[VANTA_TSS_CHANNELS] = {
      {VANTAT92_IO_TSS_01_4517OpenWireTest, "VANTAT92_IO_TSS_01_4517", VANTAT92_IO_TSS_01_4517pidOpenWireTest},
      {VANTAT92_IO_TSS_02_4520OpenWireTest, "VANTAT92_IO_TSS_02_4520", VANTAT92_IO_TSS_02_4520pidOpenWireTest},
  };
  const Process& p = processes[channel];
  p.id = ZTOS_CreateProcess(p.entry, 8192, 40, p.name, 0);
  ZTOS_ResumeProcess(p.id);
}

void VantaTssProcessReset() {
  for (int c = 0; c < VANTA_TSS_CHANNELS; ++c) {
    ProcessData p = process_data(c);
    p.timer = 0;
    for (float& v : p.maxRing) v = 0.0f;
    for (float& v : p.minRing) v = 0.0f;
    p.index = 0;
  }
}
