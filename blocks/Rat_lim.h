// Ratio limiter of an extraction/admission turbine with an HP and an LP valve.
//
// The steam map is HP = K1*S + K2*P + K3, LP = K4*S + K5*P + K6 (all in percent).
// In each of six ratio modes two of the four demands S (speed/load), P (extraction),
// Q (inlet pressure, the HP demand itself) and R (exhaust pressure, the LP demand
// itself) control the turbine; the block solves the map for the HP and LP valve
// demands of the active mode, keeps the operating point inside the valve and map
// limits, switches mode bumplessly on request and reports the limits that act.
//
// The block keeps no private state: its memory is its own output pins, six of which
// it reads back at the start of each pass.
#pragma once
#include <cstdint>

// One ratio-limiter instance: four block-state words (zeroed at start, unused by the
// block), then the addresses of its 24 output pins in pin order. Booleans are 32-bit
// words holding 0 or 1.
struct ratiolim_rp {
    std::int32_t state[4];
    float* HP_DMD;              // HP valve demand, %; read back next pass
    float* LP_DMD;              // LP valve demand, %; read back next pass
    float* S_FDBK;              // S that the driver feedbacks correspond to; read back
    float* P_FDBK;              // P that the driver feedbacks correspond to; read back
    float* R_FDBK;              // the LP driver feedback, passed through
    float* D1;                  // coefficients of the active mode:
    float* D2;                  //   HP = D1*X1 + D2*X2 + D3
    float* D3;
    float* D4;                  //   LP = D4*X1 + D5*X2 + D6
    float* D5;
    float* D6;
    std::int32_t* MODE;         // active ratio mode 0 to 5; read back next pass
    std::int32_t* ALT_MODE_ACT; // a mode 1 to 5 is active; read back next pass
    std::int32_t* MODE_XFER_INH;  // a transfer to the requested mode would be refused now
    std::int32_t* MAP_LIMITD;   // any of the eight limit flags is set
    std::int32_t* K_ILLEGAL;    // the steam-map coefficients fail the sign test
    std::int32_t* MAX_P_LMT;
    std::int32_t* MIN_P_LMT;
    std::int32_t* MAX_S_LMT;
    std::int32_t* MAX_LP_LMT;
    std::int32_t* MIN_LP_LMT;
    std::int32_t* MAX_HP_LMT;
    std::int32_t* MIN_HP_LMT;
    std::int32_t* MIN_FLW_LMT;
};

// One pass of the ratio limiter. Boolean arguments count as true when nonzero.
// HPfb and LPfb are the demands that the HP and LP valve drivers put out in the
// previous pass; the three unused reals are not read.
[[gnu::hot]]
void ratiolim(std::int32_t MODE_SEL, std::int32_t MODE_XFER_REQ, std::int32_t INH_MODE_XFER,
              std::int32_t FORCE_MODE_0, std::int32_t MINFLOW_ENBLED, std::int32_t LP_MAX_PRIO,
              std::int32_t LP_MIN_PRIO, std::int32_t HP_MAX_PRIO, float K1, float K2, float K3,
              float K4, float K5, float K6, float S, float P, float Q, float R, float S_MAX,
              float MODE_XFER_THRESH, float HP_MAX, float LP_MAX, float HP_MIN_LIFT, float LP_MIN,
              float S0, float S100, float HPfb, float LPfb, float unused1, float unused2,
              float unused3, std::int32_t HP_MIN_PRIO, std::int32_t P_MAX_PRIO,
              std::int32_t P_MIN_PRIO, std::int32_t S_MAX_PRIO, ratiolim_rp* rp);
