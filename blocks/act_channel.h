// Block types of the actuator channel and of the node analog outputs: the
// readout percentage, the actuator forcing override with its release rate, the
// board actuator output block that hands the demand to the board driver, and
// the node output block that turns a channel current into the command word of
// an analog I/O node and supervises the node's readback.
//
// The board actuator block reaches the driver through the block port's part
// actuators, which the loader points at the board's driver functions (the
// application does not include the board folder). The stand-ins read zero
// readbacks and store nothing.
#pragma once
#include <cmath>
#include <cstdint>

#include "blocks/ao_channel.h"  // board_readbacks, forcing_pass, RangeScale
#include "blocks/block_port.h"  // block_port.actuators: the driver calls
#include "blocks/block_support.h"

// Readout percentage: (IN - MIN) / (MAX - MIN) x 100, as the analog outputs'
// scaling; a non-finite result gives 0, ALM stays 0.
using ActReadout = RangeScale<100, 0>;

// Forcing override of an actuator channel: while ENBL is 1 and INH is 0 the
// output is NO (the forced value) and FRC is 1; once forcing is withdrawn the
// output steps from the last forced value towards NC by |0.01 x RATE| per pass
// (RATE in %/s), ending on NC when within one step or when NC has been
// crossed; otherwise the output is NC. RAMP and DIR are the working value and
// the release direction (0 unknown, 1 above NC, 2 below).
struct ActForce {
  static constexpr const char* type_name = "AO_FORCE";
  PinR AO_FORCE;
  PinB FRC;
  PinR NC, NO;
  PinB ENBL, INH;
  PinR RATE;
  PinR RAMP;
  PinI DIR;
  void pins(PinList& p) {
    p.out(TC_PINS(AO_FORCE, FRC));
    p.in(TC_PINS(NC, NO, ENBL, INH, RATE));
    p.hidden(TC_PINS(RAMP, DIR));
  }
  void pass() {
    *AO_FORCE = forcing_pass(on(*ENBL) && !on(*INH), *NO, *NC, std::fabs(0.01f * *RATE), FRC, DIR, RAMP);
  }
};

// Board actuator output block of board channel `channel` (6 or 7): latches the
// output stage until every rate group has run, fetches and judges the
// readbacks, keeps the configured current range within the stage, limits the
// demand to -10..110 %, turns it into a current demand with the channel's gain
// and offset percentage, writes the channel record and calls the driver.
struct BoardActOut {
  static constexpr const char* type_name = "ACT_VANTA";
  static constexpr float kSlope200 = 67.546f;
  static constexpr float kSlope25 = 517.86f;
  PinR ACT_VANTA, RDBK_SRC, RDBK_RET;
  PinB RB_SRC_FLT, RB_RET_FLT;
  PinR DMD;
  PinB SD;
  PinI RANGE;
  PinR MA_0, MA_100, DITHER, GAIN, OFFSET_PCT;
  PinR LAST_0, LAST_100;
  PinI STAGE;
  std::int32_t channel = 6;
  void pins(PinList& p) {
    p.out(TC_PINS(ACT_VANTA, RDBK_SRC, RDBK_RET, RB_SRC_FLT, RB_RET_FLT));
    p.in(TC_PINS(DMD, SD, RANGE, MA_0, MA_100, DITHER, GAIN, OFFSET_PCT));
    p.hidden(TC_PINS(LAST_0, LAST_100, STAGE));
  }
  void pass() {
    const BoardActDriver& d = block_port.actuators;
    // The stage follows the configuration only during start-up.
    if (!on(AllRgExecutedwMMM) && *RANGE != *STAGE) *STAGE = *RANGE;
    const bool stage200 = *STAGE == 1;
    d.SetCommand(channel, static_cast<std::uint16_t>(*STAGE));
    board_readbacks(d, channel, RDBK_SRC, RDBK_RET, RB_SRC_FLT, RB_RET_FLT);
    // The current range, kept within 0 .. the stage's most; the limited values
    // stand in for the transferred ones until those change again.
    if (*MA_0 != *LAST_0 || *MA_100 != *LAST_100) {
      float lo = *MA_0;
      float hi = *MA_100;
      if (lo < 0.0f) lo = 0.0f;
      const float most = stage200 ? 210.0f : 27.5f;
      if (hi > most) hi = most;
      *LAST_0 = lo;
      *LAST_100 = hi;
    }
    const float ma0 = *LAST_0;
    const float ma100 = *LAST_100;
    const float x = *DMD;
    *ACT_VANTA = x > 110.0f ? 110.0f : x < -10.0f ? -10.0f : x;
    const float pct = std::fma(*ACT_VANTA, *GAIN, *OFFSET_PCT);
    const float ma = std::fma((ma100 - ma0) / 100.0f, pct, ma0);
    d.SetDemand(channel, ma, stage200 ? kSlope200 : kSlope25, *DITHER > 0.0f ? *DITHER : 0.0f, on(*SD) ? 1u : 0u);
    d.CalcVantaActOutput(channel);
  }
};

// Node analog output block: gain, offset and current limits on the channel
// current MA, shutdown (SD or the I/O lock) to 0 mA, the command word NODE_OUT
// in 1/1024 mA (truncated), the node's readback READBACK (low 16 bits, 1/1024
// mA) as RDBK_MA, and the readback supervision: a readback outside the
// tolerance band around the previous command for six passes in a row sets the
// low or high fault, a return into the band clears it. FAULT also follows the
// node's communication loss, its activity and its own fault bit.
struct KoNodeAo {
  static constexpr const char* type_name = "KO_NODE_AO";
  static constexpr float kBaseTol = 1.25f;
  PinR DISPLAY;
  PinB SD;
  PinR MIN_CUR, MAX_CUR;
  PinR RDBK_MA;
  PinB FAULT;
  PinI NODE_OUT;
  PinR MA, GAIN, OFFSET;
  PinB COMM_LOST, ACTIVE, NODE_FLT;
  PinI READBACK;
  PinR LAST_MIN, LAST_MAX, LO, HI, PREV_1, PREV_2, TOL;
  PinI LO_CNT, HI_CNT;
  PinB LO_FLT, HI_FLT;
  void pins(PinList& p) {
    p.out(DISPLAY, "DISPLAY");
    p.in(TC_PINS(SD, MIN_CUR, MAX_CUR));
    p.out(TC_PINS(RDBK_MA, FAULT, NODE_OUT));
    p.in(TC_PINS(MA, GAIN, OFFSET, COMM_LOST, ACTIVE, NODE_FLT, READBACK));
    p.hidden(TC_PINS(LAST_MIN, LAST_MAX, LO, HI, PREV_1, PREV_2, TOL, LO_CNT, HI_CNT, LO_FLT, HI_FLT));
  }
  // Every state word starts at 0, whatever the memory held.
  void init() {
    *LAST_MIN = *LAST_MAX = *LO = *HI = *PREV_1 = *PREV_2 = *TOL = 0.0f;
    *LO_CNT = *HI_CNT = 0;
    *LO_FLT = *HI_FLT = 0;
  }
  [[gnu::hot]] void pass();
};
