// Speed processes, one per channel, every 250 ms: pickup supply voltage, the
// open-wire test of a magnetic pickup, the proximity-probe voltages with their
// threshold check, and the probe threshold.
#pragma once
#include <cstdint>

#include "board/VantaTss.h"

// Open-wire status of the speed-sensor block.
inline constexpr std::int32_t VANTA_OPENW_IDLE = 0;
inline constexpr std::int32_t VANTA_OPENW_ARMED = 1;
inline constexpr std::int32_t VANTA_OPENW_TESTING = 2;
inline constexpr std::int32_t VANTA_OPENW_DONE = 3;

inline constexpr int VANTA_PROX_RING = 10;

// Pass counters of the open-wire test.
extern std::uint32_t openWireTimer0;
extern std::uint32_t openWireTimer1;
// Rings of the latest probe voltages and their index, per channel.
extern float proxMaxVoltFilterArrVANTAT92_IO_TSS_01_4517[VANTA_PROX_RING];
extern float proxMinVoltFilterArrVANTAT92_IO_TSS_01_4517[VANTA_PROX_RING];
extern std::int32_t proxVoltFilterCntVANTAT92_IO_TSS_01_4517;
extern float proxMaxVoltFilterArrVANTAT92_IO_TSS_02_4520[VANTA_PROX_RING];
extern float proxMinVoltFilterArrVANTAT92_IO_TSS_02_4520[VANTA_PROX_RING];
extern std::int32_t proxVoltFilterCntVANTAT92_IO_TSS_02_4520;

// Pins of a channel's speed-sensor block and of its configuration.
struct VantaTssPins {
  std::int32_t* SPD_TYPE;          // configured sensor type (1 pickup, 2 probe)
  std::int32_t* WAIT4RST;          // reset-wait request: start of an open-wire test
  float* PROX_V;                   // probe threshold setting, volts
  float* MPU_VRMS;                 // pickup supply voltage
  float* MONITOR;                  // signal monitor of the block
  std::int32_t* MPU_OPENW_STATUS;  // open-wire status (VANTA_OPENW_...)
  float* PRX_VMAX;
  float* PRX_VMIN;
  std::int32_t* PRX_THRSH_FLT;
};
VantaTssPins VantaTssPinsOfApp(std::int32_t channel);

// Mean of the ten ring entries without the largest (taken as at least 0) and
// the smallest (taken as at most 100).
float VantaProxTrimmedMean(const float (&ring)[VANTA_PROX_RING]);

// One pass of the speed process of a channel, without the 250 ms sleep.
void VantaTssProcessPass(std::int32_t channel, const VantaTssPins& pins);
// Bodies of the processes "VANTAT92_IO_TSS_01_4517" and "VANTAT92_IO_TSS_02_4520".
void VANTAT92_IO_TSS_01_4517OpenWireTest(std::intptr_t arg);
void VANTAT92_IO_TSS_02_4520OpenWireTest(std::intptr_t arg);

// The start-up of a speed channel: its two filter time constants (10 ms), the
// channel's initialisation, which turns them into coefficients, and its
// process (priority 40), whose id it keeps in the channel's id word.
void StartVantaTssChannel(std::int32_t channel);
extern std::int32_t VANTAT92_IO_TSS_01_4517pidOpenWireTest;
extern std::int32_t VANTAT92_IO_TSS_02_4520pidOpenWireTest;

// Load-time state of the counters and rings (tests and restart).
void VantaTssProcessReset();
