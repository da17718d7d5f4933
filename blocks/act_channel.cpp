/*
 * Scales, limits and writes a current command, then compares the readback with the command of the
 * previous pass. Lasting deviations are counted into separate low and high faults, which join the
 * communication and node states in FAULT.
 */
#include "blocks/act_channel.h"

#include "executive/app_memory.h"  // SYS_INFO_C_PWD, the I/O lock state

void KoNodeAo::pass() {
  // Limits, derived again whenever a setting changes.
  if (*MIN_CUR != *LAST_MIN || *MAX_CUR != *LAST_MAX) {
    *LAST_MIN = *MIN_CUR;
    *LAST_MAX = *MAX_CUR;
    // Written as a negation so that a NaN limit also forces the range to zero.
    if (!(*MIN_CUR <= *MAX_CUR)) {
      *LO = 0.0f;
      *HI = 0.0f;
    } else {
      *LO = *MIN_CUR < 0.0f ? 0.0f : *MIN_CUR;
      *HI = *MAX_CUR > 25.0f ? 25.0f : *MAX_CUR;
    }
  }
  float c = *GAIN * *MA + *OFFSET;
  if (c > *HI)
    c = *HI;
  else if (c < *LO)
    c = *LO;
  // Comes after the limits, so zero goes out even when LO is higher.
  if (on(*SD) || SYS_INFO_C_PWD != 0) c = 0.0f;
  *DISPLAY = c;
  *NODE_OUT = static_cast<std::int32_t>(c * 1024.0f);

  const float rb = static_cast<float>(static_cast<std::uint32_t>(*READBACK) & 0xFFFFu) / 1024.0f;
  *RDBK_MA = rb;

  // Tolerance: wider for one pass after a step of the command.
  const float c1 = *PREV_1;
  const float c2 = *PREV_2;
  if (c < kBaseTol) *LO_CNT = -32;
  const bool idle = *LO_CNT <= 0 && *HI_CNT <= 0;
  if (idle && c1 < c2 + kBaseTol && c2 < c1 + 5.0f) {
    *TOL = kBaseTol;
  } else if (c1 > c2 + kBaseTol || c2 > c1 + 5.0f) {
    const float t = 0.25f * (c1 > c2 ? c1 : c2);
    *TOL = t < kBaseTol ? kBaseTol : t;
  }
  const float tol = *TOL;

  if (c1 - tol > rb && c1 > tol) {
    *LO_CNT = *LO_CNT + 1;
    // Needs six low passes from zero; restarting at 2 keeps the fault set while the deviation
    // lasts.
    if (*LO_CNT > 5) {
      *LO_FLT = 1;
      *LO_CNT = 2;
    }
  } else if (*LO_CNT > 0 || rb > 0.625f) {
    *LO_FLT = 0;
    *LO_CNT = 0;
  }
  if (rb > c1 + tol) {
    *HI_CNT = *HI_CNT + 1;
    if (*HI_CNT > 5) {
      *HI_FLT = 1;
      *HI_CNT = 2;
    }
  } else if (*HI_CNT > 0 || rb > 0.625f) {
    *HI_CNT = on(*LO_FLT) ? -2 : 0;
    *HI_FLT = 0;
  }
  *PREV_2 = c1;
  *PREV_1 = c;

  const bool down = on(*COMM_LOST) || !on(*ACTIVE);
  *FAULT = bit(down || on(*NODE_FLT) || on(*LO_FLT) || on(*HI_FLT));
  // Cleared only here, since the comparison above uses rb.
  if (down) *RDBK_MA = 0.0f;
}
