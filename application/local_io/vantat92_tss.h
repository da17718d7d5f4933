// The speed-sensor block of the board sheet: one per speed channel of the
// board (TSS_01 channel 0, TSS_02 channel 1), 10 ms.
//
// The board filters the tooth periods on every 5 ms tick; the block hands the
// channel's settings to the driver record, takes its frequency, rate of change
// and status every pass and turns them into speed with k = teeth x gear / 60:
//  - TSS_VANTA: speed, at most 1.1 x the maximum speed; below the channel's
//    minimum measurable frequency the floor (maximum frequency / 50) / k;
//  - MONITOR, DERIV: speed without the floor and its rate of change, 0 while
//    the channel has no signal; MIN_SPEED: below the minimum;
//  - the open-wire test state of a magnetic pickup (0 idle, 1 armed at
//    standstill; the board's speed process sets 2 and 3) and its fault;
//  - TOOTH_DET: the tooth counter moved since the last pass;
//  - PHASE_DIFF (channel 0 only): phase between the two channels.
// Teeth, gear and maximum speed are taken over, and the channel reconfigured,
// only while the rate groups have not all run once (a live change waits for a
// restart, as the filter coefficients depend on them).
//
// The block reaches the driver through the block port's part speed_channels
// (blocks/block_port.h), which the loader points at the board; the stand-ins
// keep records of their own and do nothing.
#pragma once
#include <cmath>
#include <cstdint>

#include "blocks/block_port.h"  // block_port.speed_channels: the driver records and calls
#include "blocks/block_support.h"
#include "executive/app_memory.h"

struct VantaTssBlock {
  static constexpr const char* type_name = "VANTA_TSS";
  static constexpr std::uint32_t kBelowMin = 0x08;
  static constexpr std::uint32_t kNoSignal = 0x10;
  static constexpr std::uint32_t kMagneticPickup = 1;

  std::int32_t channel = 0;  // 0 or 1, set by the sheet

  PinR TSS_VANTA, MONITOR, DERIV, PHASE_DIFF;
  PinB MIN_SPEED, TOOTH_DET, MPU_OPENW_FAULT;
  PinI MPU_OPENW_STATUS;  // also stepped by the board's speed process
  PinI TEETH;
  PinR GEAR, MAX_SPD;
  PinI SENSOR;   // 1 magnetic pickup, 2 proximity probe
  PinI MPU_10K;  // pickup input option, 0 or 1
  PinB RESET;    // open-wire fault reset (rising edge)
  // Written by the board's speed process.
  PinR MPU_VRMS, PRX_VMAX, PRX_VMIN;
  PinB PRX_THRSH_FLT;
  // Settings last applied, the fault reset of the last pass and the tooth count.
  PinI APPLIED_TEETH;
  PinR APPLIED_GEAR, APPLIED_MAX;
  PinR FIRST;  // 1.0 from the start-up: the first pass applies the settings
  PinB RESET_P;
  PinI LAST_TEETH_CNT;

  void pins(PinList& p) {
    p.out(TC_PINS(TSS_VANTA, MONITOR, DERIV, PHASE_DIFF, MIN_SPEED, TOOTH_DET, MPU_OPENW_FAULT));
    p.in(TC_PINS(MPU_OPENW_STATUS, TEETH, GEAR, MAX_SPD, SENSOR, MPU_10K, RESET, MPU_VRMS, PRX_VMAX, PRX_VMIN,
        PRX_THRSH_FLT));
    p.hidden(TC_PINS(APPLIED_TEETH, APPLIED_GEAR, APPLIED_MAX));
    p.hidden(FIRST, "FIRST", 1.0);
    p.hidden(TC_PINS(RESET_P, LAST_TEETH_CNT));
  }

  // Teeth per second per rpm of the applied settings.
  float k() const {
    const float v = static_cast<float>(*APPLIED_TEETH) * *APPLIED_GEAR / 60.0f;
    return v > 0.0f ? v : 1e-6f;
  }

  void pass() {
    const TssCalls& c = block_port.speed_channels;
    TssRecord& r = c.records[channel];
    if (!on(AllRgExecutedwMMM) &&
        (*FIRST != 0.0f || *TEETH != *APPLIED_TEETH || *GEAR != *APPLIED_GEAR || *MAX_SPD != *APPLIED_MAX)) {
      *APPLIED_TEETH = *TEETH;
      *APPLIED_GEAR = *GEAR;
      *APPLIED_MAX = *MAX_SPD;
      *FIRST = 0.0f;
      float max_hz = *APPLIED_MAX * k();
      if (!(max_hz >= 5.0f)) max_hz = 5.0f;  // a NaN setting too
      if (max_hz > 35000.0f) max_hz = 35000.0f;
      r.MaxSpeedHz = max_hz;
      r.TeethPerCapture = static_cast<std::uint32_t>(std::ceil(max_hz / 5000.0f));
      c.ConfigVantaTss(channel);
    }
    c.RunVantaTss(channel);
    r.SlewPctPerSec = 100.0f;
    c.ConfigVantaTss(channel);
    r.SensorType = static_cast<std::uint32_t>(*SENSOR);
    c.ConfigVantaTss(channel);
    r.Mpu10k = static_cast<std::uint32_t>(*MPU_10K);
    c.ConfigVantaTss(channel);

    const float kk = k();
    const float cap = 1.1f * *APPLIED_MAX;
    const bool below = (r.StatusBits & kBelowMin) != 0;
    const bool no_signal = (r.StatusBits & kNoSignal) != 0;
    const float speed = std::fmin(r.SpeedHz / kk, cap);
    *MONITOR = no_signal ? 0.0f : speed;
    *DERIV = no_signal ? 0.0f : r.DerivHzPerSec / kk;
    *TSS_VANTA = below ? std::fmin(r.MaxSpeedHz / 50.0f / kk, cap) : speed;
    *MIN_SPEED = bit(below);

    // Open-wire test: armed at standstill with a magnetic pickup.
    if (static_cast<std::uint32_t>(*SENSOR) != kMagneticPickup) {
      *MPU_OPENW_STATUS = 0;
    } else if (*MPU_OPENW_STATUS == 0 && *MONITOR < 0.001f) {
      *MPU_OPENW_STATUS = 1;
    } else if (*MPU_OPENW_STATUS == 1 && *MONITOR > 0.001f) {
      *MPU_OPENW_STATUS = 0;
    }
    if (on(*RESET) && !on(*RESET_P)) {
      r.OpenWire = 0;
      c.SetOpenWireTest(channel, 0);
      *MPU_OPENW_STATUS = 0;
    }
    *RESET_P = *RESET;
    *MPU_OPENW_FAULT = bit(r.OpenWire != 0);

    c.ReadToothCount(channel);
    *TOOTH_DET = bit(static_cast<std::int32_t>(r.ToothCount) != *LAST_TEETH_CNT);
    *LAST_TEETH_CNT = r.ToothCount;

    if (channel == 0) {
      *PHASE_DIFF = on(AllRgExecutedwMMM) && r.SensorType == c.records[1].SensorType ? c.ReadVantaSpeedPhase(0) : 0.0f;
    }
  }
};
