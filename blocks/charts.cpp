#include "blocks/charts.h"

// Runs the action timer one pass; true when the time has elapsed. While
// running, E_TIME grows by T unless it has already reached t_q, and is held at
// most t_q; when not running it is 0 and the time has not elapsed.
bool BAction::timer(bool running) {
  const float tq = *D_TIME;
  if (!running) {
    *E_TIME = 0.0f;
    return false;
  }
  if (*E_TIME >= tq) {
    *E_TIME = tq;
    return true;
  }
  float e = *E_TIME + T;
  if (e > tq) e = tq;
  *E_TIME = e;
  return false;
}

void BAction::pass() {
  const std::int32_t q = *ACT_Q;
  if (q < 1 || q > 8) {
    *ACT_OUT = 0;
    return;
  }
  const bool a = on(*IN_1);
  const bool r = on(*RST_1) || on(*RST_2) || on(*RST_3);
  bool out = on(*B_ACTION);
  switch (q) {
    case 1:
      timer(false);
      out = a && !r;
      break;
    case 2:
      timer(false);
      if (r)
        out = false;
      else if (a)
        out = true;
      break;
    case 3: {
      const bool run = a && !r;
      const bool elapsed = timer(run);
      out = run && !elapsed;
      break;
    }
    case 4: {
      const bool run = a && !r;
      const bool elapsed = timer(run);
      out = run && elapsed;
      break;
    }
    case 5:
      timer(false);
      out = a && !r && !on(*PREV_A);
      break;
    case 6:
      if (r)
        *STORED = 0;
      else if (a)
        *STORED = 1;
      out = timer(on(*STORED));
      break;
    case 7: {
      const bool elapsed = timer(a && !r);
      if (r)
        out = false;
      else if (elapsed)
        out = true;
      break;
    }
    case 8: {
      if (r)
        *STORED = 0;
      else if (a)
        *STORED = 1;
      const bool stored = on(*STORED);
      const bool elapsed = timer(stored);
      out = stored && !elapsed;
      break;
    }
  }
  *PREV_A = bit(a);
  *B_ACTION = bit(out);
  *ACT_OUT = q;
  *R_TIME = *D_TIME - *E_TIME;
}
