#include "blocks/charts.h"

// Runs the action timer one pass. While running: a pass that finds E_TIME at
// t_q sets DONE, any other adds T to E_TIME. When not running, E_TIME and DONE
// are 0. E_TIME is then held at most t_q, also when t_q has been lowered, and
// R_TIME = t_q - E_TIME.
void BAction::timer(bool running) {
  const float tq = *D_TIME;
  if (!running) {
    *DONE = 0;
    *E_TIME = 0.0f;
  } else if (*E_TIME >= tq) {
    *DONE = 1;
  } else {
    *E_TIME = *E_TIME + T;
  }
  if (*E_TIME > tq) *E_TIME = tq;
  *R_TIME = tq - *E_TIME;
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
  // Qualifiers 1, 2 and 5 run no timer: E_TIME, DONE and R_TIME keep what
  // they hold, so that a change of the qualifier starts from there.
  switch (q) {
    case 1:
      out = a && !r;
      break;
    case 2:
      if (r)
        out = false;
      else if (a)
        out = true;
      break;
    case 3: {
      const bool run = a && !r;
      timer(run);
      out = run && !on(*DONE);
      break;
    }
    case 4:
      timer(a && !r);
      out = on(*DONE);
      break;
    case 5:
      // The pulse's edge memory is the stored flag, written only here and by
      // the stored qualifiers.
      out = a && !r && !on(*STORED);
      *STORED = bit(a);
      break;
    case 6:
    case 8:
      // Stored: the reset clears the stored flag and with it the timer.
      if (r)
        *STORED = 0;
      else if (a)
        *STORED = 1;
      timer(on(*STORED));
      out = q == 6 ? on(*DONE) : on(*STORED) && !on(*DONE);
      break;
    case 7:
      timer(a && !r);
      if (r)
        out = false;
      else if (on(*DONE))
        out = true;
      break;
  }
  *B_ACTION = bit(out);
  *ACT_OUT = q;
}
