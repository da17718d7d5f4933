// The ratio limiter as a sheet block: its 35 inputs in the order of the
// limiter's arguments, its 24 outputs, and the limiter's record inside the
// block, filled with the outputs' addresses once at block initialisation.
// After each call the HP and LP demands and the S and P feedbacks are
// replaced by 0 when not finite; the other outputs stay as the limiter left
// them.
#pragma once
#include <array>
#include <cmath>

#include "blocks/Rat_lim.h"
#include "blocks/block_support.h"

struct RatioLimBlock {
  static constexpr const char* type_name = "RATIO_LIM";
  // Outputs, in the order of the record's addresses.
  PinR HP_DMD, LP_DMD, S_FDBK, P_FDBK, R_FDBK;
  std::array<PinR, 6> D;
  PinI MODE;
  PinB ALT_MODE_ACT, MODE_XFER_INH, MAP_LIMITD, K_ILLEGAL, MAX_P_LMT, MIN_P_LMT, MAX_S_LMT, MAX_LP_LMT,
      MIN_LP_LMT, MAX_HP_LMT, MIN_HP_LMT, MIN_FLW_LMT;
  // Inputs, in the order of the limiter's arguments.
  PinI MODE_SEL;
  PinB MODE_XFER_REQ, INH_MODE_XFER, FORCE_MODE_0, MINFLOW_ENBLED, LP_MAX_PRIO, LP_MIN_PRIO, HP_MAX_PRIO;
  std::array<PinR, 6> K;
  PinR S, P, Q, R, S_MAX, MODE_XFER_THRESH, HP_MAX, LP_MAX, HP_MIN_LIFT, LP_MIN, S0, S100, HP_FDBK_IN, LP_FDBK_IN;
  std::array<PinR, 3> SPARE;
  PinB HP_MIN_PRIO, P_MAX_PRIO, P_MIN_PRIO, S_MAX_PRIO;
  // The limiter's record: four state words and the outputs' addresses.
  ratiolim_rp rp{};

  void pins(PinList& p) {
    p.out(TC_PINS(HP_DMD, LP_DMD, S_FDBK, P_FDBK, R_FDBK));
    out_list(p, D, "D");
    p.out(TC_PINS(MODE, ALT_MODE_ACT, MODE_XFER_INH, MAP_LIMITD, K_ILLEGAL, MAX_P_LMT, MIN_P_LMT, MAX_S_LMT,
        MAX_LP_LMT, MIN_LP_LMT, MAX_HP_LMT, MIN_HP_LMT, MIN_FLW_LMT));
    p.in(TC_PINS(MODE_SEL, MODE_XFER_REQ, INH_MODE_XFER, FORCE_MODE_0, MINFLOW_ENBLED, LP_MAX_PRIO,
        LP_MIN_PRIO, HP_MAX_PRIO));
    in_list(p, K, "K");
    p.in(TC_PINS(S, P, Q, R, S_MAX, MODE_XFER_THRESH, HP_MAX, LP_MAX, HP_MIN_LIFT, LP_MIN, S0, S100,
        HP_FDBK_IN, LP_FDBK_IN));
    in_list(p, SPARE, "SPARE_");
    p.in(TC_PINS(HP_MIN_PRIO, P_MAX_PRIO, P_MIN_PRIO, S_MAX_PRIO));
  }

  // The record is filled once; its state words start at 0.
  void init() {
    rp = ratiolim_rp{};
    rp.HP_DMD = HP_DMD.get();
    rp.LP_DMD = LP_DMD.get();
    rp.S_FDBK = S_FDBK.get();
    rp.P_FDBK = P_FDBK.get();
    rp.R_FDBK = R_FDBK.get();
    rp.D1 = D[0].get();
    rp.D2 = D[1].get();
    rp.D3 = D[2].get();
    rp.D4 = D[3].get();
    rp.D5 = D[4].get();
    rp.D6 = D[5].get();
    rp.MODE = MODE.get();
    rp.ALT_MODE_ACT = ALT_MODE_ACT.get();
    rp.MODE_XFER_INH = MODE_XFER_INH.get();
    rp.MAP_LIMITD = MAP_LIMITD.get();
    rp.K_ILLEGAL = K_ILLEGAL.get();
    rp.MAX_P_LMT = MAX_P_LMT.get();
    rp.MIN_P_LMT = MIN_P_LMT.get();
    rp.MAX_S_LMT = MAX_S_LMT.get();
    rp.MAX_LP_LMT = MAX_LP_LMT.get();
    rp.MIN_LP_LMT = MIN_LP_LMT.get();
    rp.MAX_HP_LMT = MAX_HP_LMT.get();
    rp.MIN_HP_LMT = MIN_HP_LMT.get();
    rp.MIN_FLW_LMT = MIN_FLW_LMT.get();
  }

  void pass() {
    ratiolim(*MODE_SEL, *MODE_XFER_REQ, *INH_MODE_XFER, *FORCE_MODE_0, *MINFLOW_ENBLED, *LP_MAX_PRIO, *LP_MIN_PRIO,
             *HP_MAX_PRIO, *K[0], *K[1], *K[2], *K[3], *K[4], *K[5], *S, *P, *Q, *R, *S_MAX, *MODE_XFER_THRESH,
             *HP_MAX, *LP_MAX, *HP_MIN_LIFT, *LP_MIN, *S0, *S100, *HP_FDBK_IN, *LP_FDBK_IN, *SPARE[0], *SPARE[1],
             *SPARE[2], *HP_MIN_PRIO, *P_MAX_PRIO, *P_MIN_PRIO, *S_MAX_PRIO, &rp);
    for (const PinR* out : {&HP_DMD, &LP_DMD, &S_FDBK, &P_FDBK})
      if (!std::isfinite(**out)) **out = 0.0f;
  }
};
