#include "blocks/timers.h"

void Delay::pass() {
  const float on_delay = *DLY_TIME, off_delay = *NEG_DTIME;
  if (on(*TRIGGER)) {
    if (on(*P)) *T_ON = on_delay;
    if (*T_ON >= on_delay) *DELAY = 1;
    if (*T_ON < on_delay) *T_ON = *T_ON + T;
    *T_OFF = 0.0f;
    *R_TIME = whole_seconds_left(on_delay - *T_ON);
  } else {
    if (!on(*P)) *T_OFF = off_delay;
    if (*T_OFF >= off_delay)
      *DELAY = 0;
    else
      *T_OFF = *T_OFF + T;
    *T_ON = 0.0f;
    *R_TIME = whole_seconds_left(off_delay - *T_OFF);
  }
  *P = *DELAY;
}

void OneShot::pass() {
  const float d = *DLY_TIME;
  if (!on(*TRIGGER) && !on(*P)) {
    *T_P = 0.0f;
    *ONE_SHOT = 0;
  } else if (on(*RST) || *T_P >= d) {
    *ONE_SHOT = 0;
    *T_P = 2.0f * d;
  } else {
    *T_P = *T_P + T;
    *ONE_SHOT = 1;
  }
  *R_TIME = whole_seconds_left(d - *T_P);
  *P = *ONE_SHOT;
}

void ElapTime::pass() {
  if (on(*RST)) {
    *ELAP_TIME = {0, 0};
    *OUT_1 = 0.0f;
    *FRAC = 0.0f;
    return;
  }
  *OUT_1 = finite_or_zero(*OUT_1 + T);
  float frac = *FRAC + T;
  if (frac >= 1.0f) {
    frac = frac - 1.0f;
    ELAP_TIME->sec = wrap_add(ELAP_TIME->sec, 1);
  }
  *FRAC = frac;
  ELAP_TIME->usec = static_cast<std::uint32_t>(sat_f2i(frac * 1000000.0f));
}
