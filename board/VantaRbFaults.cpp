#include "board/VantaRbFaults.h"

#include <algorithm>
#include <cmath>

#include "board/VantaActuator.h"
#include "board/VantaGPIO.h"

std::int16_t RbLoSourceCnt[8], RbLoReturnCnt[8];
std::int16_t RbHiSourceCnt[8], RbHiReturnCnt[8];
std::int16_t RbHiSrcSDCnt[8], RbHiRtnSDCnt[8];
std::int16_t steadyCnt[8];
float LastMaRef[8];
float RbSourceErr[8], RbReturnErr[8];
std::uint32_t LowCurrent[8] = {1, 1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr std::int16_t kLowHold = -32;  // low counters while the demand is below 5 %

// While shut down: a readback above the demand plus the tolerance for three
// passes sets the high flag.
void shutdown_high(float readback, float demand, float tol, std::int16_t& count, std::uint32_t& hiErr) {
  if (readback > demand + tol) {
    ++count;
    if (count > 2) hiErr = 1;
  } else {
    count = 0;
    hiErr = 0;
  }
}

// Low and high checks of one side against the reference.
void check_side(int ch, float readback, float ref, float tol, std::int16_t& loCnt, std::int16_t& hiCnt,
                std::uint32_t& loErr, std::uint32_t& hiErr) {
  const float a5 = Act5PercentErr[ch];
  if (readback < ref - tol && ref > tol) {
    ++loCnt;
    if (loCnt > 5) {
      LowCurrent[ch] = 1;
      loCnt = 2;
      loErr = 1;
    }
  } else if (loCnt > 0 || readback >= 2.0f * a5 || loCnt == kLowHold) {
    LowCurrent[ch] = 0;
    loCnt = 0;
    loErr = 0;
  }

  if (readback > ref + tol) {
    ++hiCnt;
    if (hiCnt > 5) {
      hiErr = 1;
      hiCnt = 2;
    }
  } else if (hiCnt > 0 || readback >= 2.0f * a5) {
    hiErr = 0;
    hiCnt = static_cast<std::int16_t>(LowCurrent[ch] == 1 ? -2 : 0);
  }
}

}  // namespace

void CheckVantaSrcRetReadbackFaults(std::int32_t channel) {
  if (channel < 0 || channel >= VANTA_OUT_CHANNELS) return;
  const int ch = channel;
  VantaActData& d = stVantaActData[ch];
  const float demand = d.MaDemandwDither;
  const float a1 = Act1PercentErr[ch];
  const float a2 = Act2PercentErr[ch];
  const float a5 = Act5PercentErr[ch];
  const float a10 = Act10PercentErr[ch];

  if (demand < a5) {
    RbLoSourceCnt[ch] = kLowHold;
    RbLoReturnCnt[ch] = kLowHold;
  }

  if (d.Shutdown == 1 || ReadVantaEstop() == 1) {
    const float tol = std::max(a5, 0.25f * LastMaRef[ch]);
    RbSourceErr[ch] = tol;
    RbReturnErr[ch] = tol;
    shutdown_high(d.SourceRbMa, demand, tol, RbHiSrcSDCnt[ch], d.SourceRbHiErr);
    shutdown_high(d.ReturnRbMa, demand, tol, RbHiRtnSDCnt[ch], d.ReturnRbHiErr);
    RbHiSourceCnt[ch] = -2;
    RbHiReturnCnt[ch] = -2;
    LastMaRef[ch] = 0.0f;
    return;
  }

  RbHiSrcSDCnt[ch] = 0;
  RbHiRtnSDCnt[ch] = 0;
  float ref = demand;
  if (d.Rategroup == 5) ref = (13.0f * demand + 3.0f * LastMaRef[ch]) / 16.0f;
  if (d.Rategroup != 5 && d.Rategroup != 10) LastMaRef[ch] = demand;

  const float delta = std::fabs(demand - LastMaRef[ch]);
  const bool countersClear =
      RbLoSourceCnt[ch] <= 0 && RbHiSourceCnt[ch] <= 0 && RbLoReturnCnt[ch] <= 0 && RbHiReturnCnt[ch] <= 0;
  bool steady = false;
  if (countersClear && delta < a1) {
    steadyCnt[ch] = static_cast<std::int16_t>(std::min(steadyCnt[ch] + 1, 5));
    if (steadyCnt[ch] == 5) {
      RbSourceErr[ch] = a2;
      RbReturnErr[ch] = a2;
      steady = true;
    }
  } else if (steadyCnt[ch] > 0) {
    steadyCnt[ch] = 0;
  }
  if (!steady) {
    if (countersClear && delta < a5) {
      RbSourceErr[ch] = a10;
      RbReturnErr[ch] = a10;
    } else if (delta > a5) {
      const float tol = std::max(0.25f * std::max(demand, LastMaRef[ch]), a10);
      RbSourceErr[ch] = tol;
      RbReturnErr[ch] = tol;
    }
  }

  check_side(ch, d.SourceRbMa, ref, RbSourceErr[ch], RbLoSourceCnt[ch], RbHiSourceCnt[ch], d.SourceRbLoErr,
             d.SourceRbHiErr);
  check_side(ch, d.ReturnRbMa, ref, RbReturnErr[ch], RbLoReturnCnt[ch], RbHiReturnCnt[ch], d.ReturnRbLoErr,
             d.ReturnRbHiErr);

  d.SourceRbErr = (d.SourceRbHiErr == 1 || d.SourceRbLoErr == 1) ? 1 : 0;
  d.ReturnRbErr = (d.ReturnRbHiErr == 1 || d.ReturnRbLoErr == 1) ? 1 : 0;
  LastMaRef[ch] = demand;
}

void VantaRbFaultsReset() {
  for (int c = 0; c < 8; ++c) {
    RbLoSourceCnt[c] = RbLoReturnCnt[c] = RbHiSourceCnt[c] = RbHiReturnCnt[c] = 0;
    RbHiSrcSDCnt[c] = RbHiRtnSDCnt[c] = steadyCnt[c] = 0;
    LastMaRef[c] = RbSourceErr[c] = RbReturnErr[c] = 0.0f;
    LowCurrent[c] = 1;
  }
}
