/*
 * Turns raw current readbacks into filtered milliamps, and actuator demands into PWM counts, with
 * the per-channel records in stVantaActData shared by both paths. For a readback,
 * GatherVantaSrcRetReadback stores the raw codes and CalcVantaSrcRetReadback, called after it,
 * scales, calibrates and median-filters them. For an output, CalcVantaActOutput applies dither,
 * sets the range and enable bits and leaves the counts in S_actout; the duty changes only when a
 * caller hands counts to WriteVantaActOut. Command selects the actuator scaling on both paths, so
 * it must be set before either calculation.
 */
#include "board/VantaActuator.h"

#include <algorithm>
#include <cstring>

#include "board/VantaCalibration.h"
#include "board/VantaRegisters.h"
#include "platform/console.h"
#include "platform/numeric.h"
#include "platform/ztiobus.h"

VantaActData stVantaActData[VANTA_OUT_CHANNELS];
float Z1Src[VANTA_OUT_CHANNELS], Z2Src[VANTA_OUT_CHANNELS];
float Z1Rtn[VANTA_OUT_CHANNELS], Z2Rtn[VANTA_OUT_CHANNELS];
float Act1PercentErr[VANTA_OUT_CHANNELS] = {0.275f, 0.275f, 0.275f, 0.275f, 0.275f, 0.275f, 0.275f, 0.275f};
float Act2PercentErr[VANTA_OUT_CHANNELS] = {0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f};
float Act5PercentErr[VANTA_OUT_CHANNELS] = {1.38f, 1.38f, 1.38f, 1.38f, 1.38f, 1.38f, 1.38f, 1.38f};
float Act10PercentErr[VANTA_OUT_CHANNELS] = {2.75f, 2.75f, 2.75f, 2.75f, 2.75f, 2.75f, 2.75f, 2.75f};
std::uint16_t TimeCount[VANTA_OUT_CHANNELS];

namespace {

// Neighbouring channels alternate between two register blocks, and a return register lies 8 above
// its source register, so both tables must keep the same channel order.
constexpr std::uint32_t kSourceRegister[VANTA_OUT_CHANNELS] = {
    0x8080F130u, 0x8080F140u, 0x8080F132u, 0x8080F142u, 0x8080F134u, 0x8080F144u, 0x8080F136u, 0x8080F146u};
constexpr std::uint32_t kReturnRegister[VANTA_OUT_CHANNELS] = {
    0x8080F138u, 0x8080F148u, 0x8080F13Au, 0x8080F14Au, 0x8080F13Cu, 0x8080F14Cu, 0x8080F13Eu, 0x8080F14Eu};
constexpr std::uint32_t kActDuty[2] = {0x8080F1D0u, 0x8080F1E0u};
constexpr std::uint16_t kMaxRaw = 2047;

// Range tolerances, mA: {1 %, 2 %, 5 %, 10 %} of the 25 mA and the 200 mA range.
constexpr float kTol25[4] = {0.275f, 0.55f, 1.38f, 2.75f};
constexpr float kTol200[4] = {2.105f, 4.21f, 10.53f, 21.05f};

float calibrate(float value, int pair) { return value * VantaCalGain(pair) + VantaCalOffset(pair); }

// Median of the new value and the two before it; shifts the history.
float median3(float a, float& z1, float& z2) {
  // The first sweep moves the largest value to c and the second orders the other two, leaving the
  // median in b. New 12 with history 4 and 5 becomes 4, 5, 12 and gives 5. With a zeroed history
  // the first positive reading gives 0.
  float b = z1;
  float c = z2;
  for (int sweep = 0; sweep < 2; ++sweep) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
  }
  // Only half of the shift: z1 keeps the previous reading until the caller stores the new one
  // there.
  z2 = z1;
  return b;
}

}  // namespace

void GatherVantaSrcRetReadback(std::int32_t channel) {
  if (channel < 0 || channel >= VANTA_OUT_CHANNELS) return;
  VantaActData& d = stVantaActData[channel];
  d.SourceReadback = static_cast<std::uint16_t>(ZTIO_fpgaRdUint16(kSourceRegister[channel]) >> 4);
  d.ReturnReadback = static_cast<std::uint16_t>(ZTIO_fpgaRdUint16(kReturnRegister[channel]) >> 4);
}

void CalcVantaSrcRetReadback(std::int32_t channel) {
  if (channel < 0 || channel >= VANTA_OUT_CHANNELS) return;
  VantaActData& d = stVantaActData[channel];
  // Codes above 2047 count as 2047, which bounds the scaled current whatever the register holds.
  const float rs = static_cast<float>(std::min(d.SourceReadback, kMaxRaw));
  const float rr = static_cast<float>(std::min(d.ReturnReadback, kMaxRaw));

  float source;
  float ret;
  int sourcePair;
  int returnPair;
  if (channel < VANTA_ACT1) {
    // Zero current lies at mid-scale: 40.96048 / 0.04002001 is code 1023.5. Code 2047 gives about
    // 40.96 mA, and code 1023 is already slightly negative before calibration.
    source = rs * 0.04002001f - 40.96048f;
    ret = rr * 0.01235f;
    sourcePair = CAL_SRC_RB + channel;
    returnPair = CAL_RTN_RB + channel;
  } else if (d.Command == 1) {
    source = rs * 0.4002f;
    ret = rr * 0.2001f;
    // In the 200 mA range each actuator has calibration pairs of its own; in the 25 mA range it
    // uses the same per-channel pairs as the analog outputs.
    sourcePair = channel == VANTA_ACT1 ? 33 : 36;
    returnPair = channel == VANTA_ACT1 ? 34 : 37;
  } else {
    source = rs * 0.0522f;
    ret = rr * 0.2001f;
    sourcePair = CAL_SRC_RB + channel;
    returnPair = CAL_RTN_RB + channel;
  }
  d.SourceRbMa = std::max(calibrate(source, sourcePair), 0.0f);
  d.ReturnRbMa = std::max(calibrate(ret, returnPair), 0.0f);

  d.FiltSrcRbMa = median3(d.SourceRbMa, Z1Src[channel], Z2Src[channel]);
  // Stored after the median is taken: stored before, the new reading would count twice and always
  // be the median, so nothing would be filtered.
  Z1Src[channel] = d.SourceRbMa;
  d.FiltRtnRbMa = median3(d.ReturnRbMa, Z1Rtn[channel], Z2Rtn[channel]);
  Z1Rtn[channel] = d.ReturnRbMa;
}

void CalcVantaActOutput(std::int32_t channel) {
  if (channel != VANTA_ACT1 && channel != VANTA_ACT2) return;
  VantaActData& d = stVantaActData[channel];
  const bool range200 = d.Command == 1;
  float demand = d.MaDemand;

  if (d.Rategroup <= 20) {
    const float limit = range200 ? 10.5f : 1.375f;
    // Keeps the lower dither step at or above limit. In the 25 mA range a demand of 5 with dither
    // 4 is trimmed to 3.625, so the low step is 1.375 mA. The trimmed amplitude replaces the one
    // in the record and does not grow back when the demand rises, unless Dither is written again.
    if (d.Dither > demand - limit) d.Dither = demand > limit ? demand - limit : 0.0f;
    if (d.Dither > 0.0f) {
      // One pass at count 20 raises the demand and one at count 40 lowers it; passes between them
      // use the plain demand. With Rategroup 10 the counts seen run 0, 10, 20 (+), 30, 40 (-), 10,
      // 20 (+). The tests are for equality, so a Rategroup that divides 20 hits both steps. The
      // count stands still while there is no dither.
      if (TimeCount[channel] == 20) {
        demand = demand + d.Dither;
        TimeCount[channel] = static_cast<std::uint16_t>(20 + d.Rategroup);
      } else if (TimeCount[channel] == 40) {
        demand = demand - d.Dither;
        TimeCount[channel] = d.Rategroup;
      } else {
        TimeCount[channel] = static_cast<std::uint16_t>(TimeCount[channel] + d.Rategroup);
      }
      if (demand < 0.0f) demand = 0.0f;
    }
  }

  const float* tol = range200 ? kTol200 : kTol25;
  Act10PercentErr[channel] = tol[3];
  Act1PercentErr[channel] = tol[0];
  Act2PercentErr[channel] = tol[1];
  Act5PercentErr[channel] = tol[2];

  const bool first = channel == VANTA_ACT1;
  const std::uint16_t rangeBit = first ? VANTA_CTRL_ACT1_200MA : VANTA_CTRL_ACT2_200MA;
  const std::uint16_t enableBit = first ? VANTA_CTRL_ACT1_ENABLE : VANTA_CTRL_ACT2_ENABLE;
  // The range bit is settled before the enable bit, so an output being switched on already has its
  // range selected.
  if (range200) {
    VantaCtrlWordModify(0, rangeBit);
  } else {
    VantaCtrlWordModify(rangeBit, 0);
  }
  if (d.Shutdown == 1) {
    VantaCtrlWordModify(enableBit, 0);
    demand = 0.0f;
  } else {
    VantaCtrlWordModify(0, enableBit);
  }

  const int pair = range200 ? (first ? CAL_ACT1_DEMAND_200 : CAL_ACT2_DEMAND_200)
                            : CAL_ACT_DEMAND_25 + (channel - VANTA_ACT1);
  const float demandCal = calibrate(demand, pair);
  // IoLock zeroes the counts but leaves the enable bit as set above; only Shutdown clears that bit
  // as well.
  if (demandCal < 0.0f || IoLock == 1 || d.Shutdown == 1) {
    d.S_actout = 0.0f;
    d.MaDemandwDither = 0.0f;
    return;
  }
  d.S_actout = std::min(demandCal * d.SlopeMaBits, VANTA_MAX_COUNTS);
  // This is the demand before calibration, whereas the counts come from the calibrated one. The
  // two caps are independent: 30 mA in the 25 mA range is recorded as 27.5, while its counts are
  // cut only at VANTA_MAX_COUNTS.
  d.MaDemandwDither = std::min(demand, range200 ? 210.0f : 27.5f);
}

void WriteVantaActOut(std::int32_t channel, float counts) {
  if (channel != VANTA_ACT1 && channel != VANTA_ACT2) return;
  // The fraction is dropped, so the largest duty of 13937.56 goes out as 13937. Counts must not be
  // negative, since the mask would turn -1 into 65535. Lock and shutdown are not checked here;
  // they act through S_actout.
  ZTIO_fpgaWrUint16(kActDuty[channel - VANTA_ACT1], static_cast<std::uint32_t>(sat_f2i(counts)) & 0xFFFFu);
}

void InitVantaActOut(std::int32_t channel) {
  if (channel != VANTA_ACT1 && channel != VANTA_ACT2) return;
  // Duty goes to 0 before the period is written, so the output starts from zero. VANTA_MAX_COUNTS
  // is a share of this period and has to change with it.
  ZTIO_fpgaWrUint16(kActDuty[channel - VANTA_ACT1], 0);
  ZTIO_fpgaWrUint16(kActDuty[channel - VANTA_ACT1] + 2, VANTA_PWM_PERIOD);
}

void InitVantaReadbacksFpga() {
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 0);
  ZTIO_fpgaWrUint16(0x8080F0C2u, 7);
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 3);
}

void printVantaActData(std::int32_t channel) {
  if (channel < 0 || channel >= VANTA_OUT_CHANNELS) return;
  const VantaActData& d = stVantaActData[channel];
  platform::console_printf("SourceReadback   = %d\n", d.SourceReadback);
  platform::console_printf("ReturnReadback   = %d\n", d.ReturnReadback);
  platform::console_printf("SourceRbMa       = %f\n", static_cast<double>(d.SourceRbMa));
  platform::console_printf("ReturnRbMa       = %f\n", static_cast<double>(d.ReturnRbMa));
  platform::console_printf("FiltSrcRbMa      = %f\n", static_cast<double>(d.FiltSrcRbMa));
  platform::console_printf("FiltRtnRbMa      = %f\n", static_cast<double>(d.FiltRtnRbMa));
  platform::console_printf("MaDemand         = %f\n", static_cast<double>(d.MaDemand));
  platform::console_printf("MaDemandCal      = %f\n", static_cast<double>(d.MaDemandCal));
  platform::console_printf("SlopeMaBits      = %f\n", static_cast<double>(d.SlopeMaBits));
  platform::console_printf("Dither           = %f\n", static_cast<double>(d.Dither));
  platform::console_printf("DitherCal        = %f\n", static_cast<double>(d.DitherCal));
  platform::console_printf("Command          = %d\n", d.Command);
  platform::console_printf("Rategroup        = %d\n", d.Rategroup);
  platform::console_printf("S_actout         = %f\n", static_cast<double>(d.S_actout));
  platform::console_printf("MaDemandwDither  = %f\n", static_cast<double>(d.MaDemandwDither));
  platform::console_printf("Shutdown      = %d\n", static_cast<int>(d.Shutdown));
  platform::console_printf("SourceRbErr   = %d\n", static_cast<int>(d.SourceRbErr));
  platform::console_printf("SourceRbHiErr = %d\n", static_cast<int>(d.SourceRbHiErr));
  platform::console_printf("SourceRbLoErr = %d\n", static_cast<int>(d.SourceRbLoErr));
  platform::console_printf("ReturnRbErr   = %d\n", static_cast<int>(d.ReturnRbErr));
  platform::console_printf("ReturnRbHiErr = %d\n", static_cast<int>(d.ReturnRbHiErr));
  platform::console_printf("ReturnRbLoErr = %d\n", static_cast<int>(d.ReturnRbLoErr));
}

void VantaActDataReset() {
  // Memory only: the duty registers and the control word keep their last state. Demand and slope
  // become 0 too, so CalcVantaActOutput yields 0 counts until both are set again.
  std::memset(stVantaActData, 0, sizeof stVantaActData);
  for (int c = 0; c < VANTA_OUT_CHANNELS; ++c) {
    Z1Src[c] = Z2Src[c] = Z1Rtn[c] = Z2Rtn[c] = 0.0f;
    Act1PercentErr[c] = kTol25[0];
    Act2PercentErr[c] = kTol25[1];
    Act5PercentErr[c] = kTol25[2];
    Act10PercentErr[c] = kTol25[3];
    TimeCount[c] = 0;
  }
}
