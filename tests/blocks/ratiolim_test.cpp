#include "blocks/Rat_lim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The block's output pins in local memory, wired into its record.
struct Pins {
    float HP_DMD = 0, LP_DMD = 0, S_FDBK = 0, P_FDBK = 0, R_FDBK = 0;
    float D[6] = {};
    std::int32_t MODE = 0, ALT_MODE_ACT = 0, MODE_XFER_INH = 0, MAP_LIMITD = 0, K_ILLEGAL = 0;
    std::int32_t MAX_P_LMT = 0, MIN_P_LMT = 0, MAX_S_LMT = 0, MAX_LP_LMT = 0, MIN_LP_LMT = 0;
    std::int32_t MAX_HP_LMT = 0, MIN_HP_LMT = 0, MIN_FLW_LMT = 0;
    ratiolim_rp rp{};

    Pins()
    {
        rp.HP_DMD = &HP_DMD;
        rp.LP_DMD = &LP_DMD;
        rp.S_FDBK = &S_FDBK;
        rp.P_FDBK = &P_FDBK;
        rp.R_FDBK = &R_FDBK;
        rp.D1 = &D[0];
        rp.D2 = &D[1];
        rp.D3 = &D[2];
        rp.D4 = &D[3];
        rp.D5 = &D[4];
        rp.D6 = &D[5];
        rp.MODE = &MODE;
        rp.ALT_MODE_ACT = &ALT_MODE_ACT;
        rp.MODE_XFER_INH = &MODE_XFER_INH;
        rp.MAP_LIMITD = &MAP_LIMITD;
        rp.K_ILLEGAL = &K_ILLEGAL;
        rp.MAX_P_LMT = &MAX_P_LMT;
        rp.MIN_P_LMT = &MIN_P_LMT;
        rp.MAX_S_LMT = &MAX_S_LMT;
        rp.MAX_LP_LMT = &MAX_LP_LMT;
        rp.MIN_LP_LMT = &MIN_LP_LMT;
        rp.MAX_HP_LMT = &MAX_HP_LMT;
        rp.MIN_HP_LMT = &MIN_HP_LMT;
        rp.MIN_FLW_LMT = &MIN_FLW_LMT;
    }
    Pins(const Pins&) = delete;
    Pins& operator=(const Pins&) = delete;

    // The eight limit flags as a string "PpSLlHhF" with '.' for a clear flag, in the
    // order MAX_P, MIN_P, MAX_S, MAX_LP, MIN_LP, MAX_HP, MIN_HP, MIN_FLW.
    std::string flags() const
    {
        const std::int32_t v[8] = {MAX_P_LMT, MIN_P_LMT, MAX_S_LMT, MAX_LP_LMT,
                                   MIN_LP_LMT, MAX_HP_LMT, MIN_HP_LMT, MIN_FLW_LMT};
        const char* names = "PpSLlHhF";
        std::string s;
        for (int i = 0; i < 8; ++i) {
            s += v[i] != 0 ? names[i] : '.';
        }
        return s;
    }
};

// The block's arguments, defaulting to a legal map with no limit close by.
struct Args {
    std::int32_t MODE_SEL = 0, MODE_XFER_REQ = 0, INH_MODE_XFER = 0, FORCE_MODE_0 = 0;
    std::int32_t MINFLOW_ENBLED = 0, LP_MAX_PRIO = 0, LP_MIN_PRIO = 0, HP_MAX_PRIO = 0;
    float K1 = 0.8f, K2 = 0.3f, K3 = 5.0f, K4 = 0.9f, K5 = -0.4f, K6 = 3.0f;
    float S = 0, P = 0, Q = 0, R = 0;
    float S_MAX = 3600.0f, MODE_XFER_THRESH = 15.0f;
    float HP_MAX = 100.0f, LP_MAX = 100.0f, HP_MIN_LIFT = 0.0f, LP_MIN = 0.0f;
    float S0 = 360.0f, S100 = 3960.0f;
    float HPfb = 0, LPfb = 0;
    float ign1 = 100.0f, ign2 = 100.0f, ign3 = 100.0f;
    std::int32_t HP_MIN_PRIO = 0, P_MAX_PRIO = 0, P_MIN_PRIO = 0, S_MAX_PRIO = 0;
};

void run(const Args& a, Pins& p)
{
    ratiolim(a.MODE_SEL, a.MODE_XFER_REQ, a.INH_MODE_XFER, a.FORCE_MODE_0, a.MINFLOW_ENBLED,
             a.LP_MAX_PRIO, a.LP_MIN_PRIO, a.HP_MAX_PRIO, a.K1, a.K2, a.K3, a.K4, a.K5, a.K6, a.S,
             a.P, a.Q, a.R, a.S_MAX, a.MODE_XFER_THRESH, a.HP_MAX, a.LP_MAX, a.HP_MIN_LIFT,
             a.LP_MIN, a.S0, a.S100, a.HPfb, a.LPfb, a.ign1, a.ign2, a.ign3, a.HP_MIN_PRIO,
             a.P_MAX_PRIO, a.P_MIN_PRIO, a.S_MAX_PRIO, &p.rp);
}

// Makes a mode the active one, as a previous pass would have left it.
void set_mode(Pins& p, std::int32_t mode)
{
    p.MODE = mode;
    p.ALT_MODE_ACT = mode == 0 ? 0 : 1;
}

}  // namespace

namespace {

// The operating point in S and P that the valve demands of a pass stand for, on the
// steam map of the arguments (worked in double).
struct SP {
    double S, P;
};

SP op_of(const Args& a, double HP, double LP)
{
    const double det = double(a.K1) * a.K5 - double(a.K2) * a.K4;
    return SP{(a.K5 * (HP - a.K3) - a.K2 * (LP - a.K6)) / det,
              (a.K1 * (LP - a.K6) - a.K4 * (HP - a.K3)) / det};
}

SP op_of(const Args& a, const Pins& p)
{
    return op_of(a, p.HP_DMD, p.LP_DMD);
}

double hp_of(const Args& a, SP x)
{
    return double(a.K1) * x.S + double(a.K2) * x.P + a.K3;
}

double lp_of(const Args& a, SP x)
{
    return double(a.K4) * x.S + double(a.K5) * x.P + a.K6;
}

// The active mode's two inputs at an operating point, and back.
void inputs_of(const Args& a, int mode, SP x, double* X1, double* X2)
{
    const double HP = hp_of(a, x), LP = lp_of(a, x);
    const double v1[6] = {x.S, x.S, HP, x.S, LP, HP};
    const double v2[6] = {x.P, HP, x.P, LP, x.P, LP};
    *X1 = v1[mode];
    *X2 = v2[mode];
}

SP op_of_inputs(const Args& a, int mode, double X1, double X2)
{
    const double K1 = a.K1, K2 = a.K2, K3 = a.K3, K4 = a.K4, K5 = a.K5, K6 = a.K6;
    switch (mode) {
    case 1: return SP{X1, (X2 - K1 * X1 - K3) / K2};
    case 2: return SP{(X1 - K2 * X2 - K3) / K1, X2};
    case 3: return SP{X1, (X2 - K4 * X1 - K6) / K5};
    case 4: return SP{(X1 - K5 * X2 - K6) / K4, X2};
    case 5: return op_of(a, X1, X2);
    default: return SP{X1, X2};
    }
}

// Puts the mode's inputs into the demand arguments.
void set_inputs(Args& a, int mode, float X1, float X2)
{
    switch (mode) {
    case 1: a.S = X1; a.Q = X2; break;
    case 2: a.Q = X1; a.P = X2; break;
    case 3: a.S = X1; a.R = X2; break;
    case 4: a.R = X1; a.P = X2; break;
    case 5: a.Q = X1; a.R = X2; break;
    default: a.S = X1; a.P = X2; break;
    }
}

bool same_outputs(const Pins& x, const Pins& y)
{
    auto same = [](float u, float v) { return std::memcmp(&u, &v, sizeof u) == 0; };
    for (int i = 0; i < 6; ++i) {
        if (!same(x.D[i], y.D[i])) {
            return false;
        }
    }
    return same(x.HP_DMD, y.HP_DMD) && same(x.LP_DMD, y.LP_DMD) && same(x.S_FDBK, y.S_FDBK) &&
           same(x.P_FDBK, y.P_FDBK) && same(x.R_FDBK, y.R_FDBK) && x.MODE == y.MODE &&
           x.ALT_MODE_ACT == y.ALT_MODE_ACT && x.MODE_XFER_INH == y.MODE_XFER_INH &&
           x.MAP_LIMITD == y.MAP_LIMITD && x.K_ILLEGAL == y.K_ILLEGAL && x.flags() == y.flags();
}

}  // namespace

// Mode 0 at the corner of the HP maximum and the LP minimum: P lies above that corner,
// so S is worked out at the corner's P and then P is lowered to it.
TEST(RatioLimiter, WorkedExampleMode0)
{
    Args a;
    a.HP_MAX = 60;
    a.LP_MAX = 100;
    a.HP_MIN_LIFT = 0;
    a.LP_MIN = 30;
    a.S = 95;
    a.P = 80;
    Pins p;
    run(a, p);
    EXPECT_NEAR(p.HP_DMD, 60.0, 1e-4);
    EXPECT_NEAR(p.LP_DMD, 30.0, 1e-4);
    const SP x = op_of(a, p);
    EXPECT_NEAR(x.S, 51.016949, 1e-3);
    EXPECT_NEAR(x.P, 47.288136, 1e-3);
    EXPECT_EQ(p.flags(), "....lH..");
    EXPECT_EQ(p.MAP_LIMITD, 1);
    EXPECT_EQ(p.MODE, 0);
    const float D[6] = {0.8f, 0.3f, 5.0f, 0.9f, -0.4f, 3.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.D[i], D[i]) << "D" << i + 1;
    }
}

// Mode 1 at the corner of the LP maximum and P 100: Q is above that corner; S is
// raised until P reaches 100 and Q is lowered to the corner.
TEST(RatioLimiter, WorkedExampleMode1)
{
    Args a;
    a.LP_MAX = 20;
    a.HP_MAX = 100;
    a.LP_MIN = 0;
    a.HP_MIN_LIFT = 0;
    a.S = 50;
    a.Q = 95;
    Pins p;
    set_mode(p, 1);
    run(a, p);
    EXPECT_NEAR(p.HP_DMD, 85.666667, 1e-4);
    EXPECT_NEAR(p.LP_DMD, 20.0, 1e-4);
    const SP x = op_of(a, p);
    EXPECT_NEAR(x.S, 63.333333, 1e-3);
    EXPECT_NEAR(x.P, 100.0, 1e-3);
    EXPECT_EQ(p.flags(), "P..L....");
    EXPECT_EQ(p.MAP_LIMITD, 1);
    EXPECT_EQ(p.MODE, 1);
}

// The coefficient rows of the six modes, each the map rewritten in the mode's inputs.
TEST(RatioLimiter, CoefficientsOfEachMode)
{
    const double K1 = 0.8, K2 = 0.3, K3 = 5, K4 = 0.9, K5 = -0.4, K6 = 3;
    const double rows[6][6] = {
        {K1, K2, K3, K4, K5, K6},
        {0, 1, 0, K4 - K1 * K5 / K2, K5 / K2, K6 - K3 * K5 / K2},
        {1, 0, 0, K4 / K1, K5 - K2 * K4 / K1, K6 - K3 * K4 / K1},
        {K1 - K2 * K4 / K5, K2 / K5, K3 - K2 * K6 / K5, 0, 1, 0},
        {K1 / K4, K2 - K1 * K5 / K4, K3 - K1 * K6 / K4, 1, 0, 0},
        {1, 0, 0, 0, 1, 0},
    };
    for (int mode = 0; mode < 6; ++mode) {
        Args a;
        double X1, X2;
        inputs_of(a, mode, SP{40, 30}, &X1, &X2);  // well inside every limit
        set_inputs(a, mode, float(X1), float(X2));
        Pins p;
        set_mode(p, mode);
        run(a, p);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(p.D[i], rows[mode][i], 1e-5) << "mode " << mode << " D" << i + 1;
        }
        // Valve demands are the row applied to the (unlimited) inputs.
        const float x1 = float(X1), x2 = float(X2);
        EXPECT_FLOAT_EQ(p.HP_DMD, p.D[0] * x1 + p.D[1] * x2 + p.D[2]) << "mode " << mode;
        EXPECT_FLOAT_EQ(p.LP_DMD, p.D[3] * x1 + p.D[4] * x2 + p.D[5]) << "mode " << mode;
        EXPECT_EQ(p.flags(), "........") << "mode " << mode;
    }
}

struct TransferCase {
    const char* what;
    std::int32_t prev_mode, MODE_SEL, REQ, INH, FORCE;
    float dS, dP, dQ, dR, thresh;
    std::int32_t MODE, ALT, XFER_INH;
};

// Mode decision and transfer permission; the differences are each demand minus the
// value that the present operating point represents.
TEST(RatioLimiterTransfer, Cases)
{
    const float off = 50;
    const TransferCase cases[] = {
        {"force from mode 3, nothing tracks", 3, 3, 1, 0, 1, off, off, off, off, 15, 0, 0, 1},
        {"force still reports the test", 3, 2, 1, 0, 1, off, 0, 0, off, 15, 0, 0, 0},
        {"mode 6 refused while all track", 2, 6, 1, 0, 0, 0, 0, 0, 0, 15, 2, 1, 1},
        {"negative mode refused", 2, -1, 1, 0, 0, 0, 0, 0, 0, 15, 2, 1, 1},
        {"back to mode 0 from 4", 4, 0, 1, 0, 0, 3, -3, off, off, 15, 0, 0, 0},
        {"Q 14.99 off tracks at 15", 0, 2, 1, 0, 0, off, 0, 14.99f, off, 15, 2, 1, 0},
        {"Q 15.2 off does not", 0, 2, 1, 0, 0, off, 0, 15.2f, off, 15, 0, 0, 1},
        {"Q -14.99 off tracks", 0, 2, 1, 0, 0, off, 0, -14.99f, off, 15, 2, 1, 0},
        {"Q -15 off does not", 0, 2, 1, 0, 0, off, 0, -15.0f, off, 15, 0, 0, 1},
        {"0.9 counts as 0", 0, 3, 1, 0, 0, 0.9f, off, off, 0.9f, 1, 3, 1, 0},
        {"-1.0 fails a threshold of 1", 0, 3, 1, 0, 0, -1.0f, off, off, 0, 1, 0, 0, 1},
        {"inhibited though tracking", 0, 5, 1, 1, 0, 0, 0, 0, 0, 15, 0, 0, 1},
        {"permitted, not requested", 1, 4, 0, 0, 0, off, 0, off, 0, 15, 1, 1, 0},
        {"request refused keeps mode", 5, 1, 1, 0, 0, off, 0, 0, 0, 15, 5, 1, 1},
    };
    for (const TransferCase& c : cases) {
        Args a;
        a.MODE_SEL = c.MODE_SEL;
        a.MODE_XFER_REQ = c.REQ;
        a.INH_MODE_XFER = c.INH;
        a.FORCE_MODE_0 = c.FORCE;
        a.MODE_XFER_THRESH = c.thresh;
        Pins p;
        set_mode(p, c.prev_mode);
        p.S_FDBK = 40;
        p.P_FDBK = 30;
        p.HP_DMD = 50;
        p.LP_DMD = 40;
        a.S = 40 + c.dS;
        a.P = 30 + c.dP;
        a.Q = 50 + c.dQ;
        a.R = 40 + c.dR;
        run(a, p);
        EXPECT_EQ(p.MODE, c.MODE) << c.what;
        EXPECT_EQ(p.ALT_MODE_ACT, c.ALT) << c.what;
        EXPECT_EQ(p.MODE_XFER_INH, c.XFER_INH) << c.what;
    }
}

// Each mode is ready exactly when both of its own demands track, whatever the others do.
TEST(RatioLimiterTransfer, EachModeNeedsItsTwoDemands)
{
    // Demands S, P, Q, R in control per mode.
    const bool uses[6][4] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 0},
                             {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int mode = 0; mode < 6; ++mode) {
        for (int far = -1; far < 4; ++far) {  // demand that is far off, -1 for none
            Args a;
            a.MODE_SEL = mode;
            a.MODE_XFER_REQ = 1;
            float d[4] = {2, -2, 2, -2};
            for (int k = 0; k < 4; ++k) {
                if (!uses[mode][k]) {
                    d[k] = 60;  // demands out of control may be anywhere
                }
            }
            if (far >= 0) {
                d[far] = 60;
            }
            Pins p;
            set_mode(p, mode == 3 ? 1 : 3);
            p.S_FDBK = 40;
            p.P_FDBK = 30;
            p.HP_DMD = 30;
            p.LP_DMD = 20;
            a.S = 40 + d[0];
            a.P = 30 + d[1];
            a.Q = 30 + d[2];
            a.R = 20 + d[3];
            run(a, p);
            const bool ready = far < 0 || !uses[mode][far];
            EXPECT_EQ(p.MODE_XFER_INH, ready ? 0 : 1) << "mode " << mode << " far " << far;
            EXPECT_EQ(p.MODE, ready ? mode : (mode == 3 ? 1 : 3)) << "mode " << mode;
            EXPECT_EQ(p.ALT_MODE_ACT, p.MODE == 0 ? 0 : 1);
        }
    }
}

// A demand that is not a number, infinite or wildly off never counts as tracking,
// in any mode and for either of its demands, even at the largest threshold.
TEST(RatioLimiterTransfer, NonFiniteOrHugeDifferenceNeverTracks)
{
    const int pair[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};  // S P Q R
    const float bad[] = {kNaN, -kNaN, kInf, -kInf, 1e10f, -3e9f, -2147483648.0f, 2147483648.0f};
    for (int mode = 0; mode < 6; ++mode) {
        for (int which = 0; which < 2; ++which) {
            for (float v : bad) {
                Args a;
                a.MODE_SEL = mode;
                a.MODE_XFER_REQ = 1;
                a.MODE_XFER_THRESH = 100;
                float dem[4] = {0, 0, 0, 0};  // all track the zero operating point
                dem[pair[mode][which]] = v;
                a.S = dem[0];
                a.P = dem[1];
                a.Q = dem[2];
                a.R = dem[3];
                Pins p;
                const int prev = mode == 4 ? 2 : 4;
                set_mode(p, prev);
                run(a, p);
                EXPECT_EQ(p.MODE_XFER_INH, 1) << "mode " << mode << " value " << v;
                EXPECT_EQ(p.MODE, prev) << "mode " << mode << " value " << v;
            }
        }
    }
    // A huge difference on the reference side is refused just the same.
    Args a;
    a.MODE_SEL = 0;
    a.MODE_XFER_REQ = 1;
    a.MODE_XFER_THRESH = 100;
    Pins p;
    set_mode(p, 3);
    p.S_FDBK = 3e9f;
    run(a, p);
    EXPECT_EQ(p.MODE_XFER_INH, 1);
    EXPECT_EQ(p.MODE, 3);
}

// The sign test only reports; the pass goes on with the given coefficients.
TEST(RatioLimiter, CoefficientSignTest)
{
    struct {
        float K1, K2, K4, K5;
        std::int32_t illegal;
    } cases[] = {
        {0.8f, 0.3f, 0.9f, -0.4f, 0},     {0.001f, 0.3f, 0.9f, -0.4f, 0},
        {0.8f, 0.001f, 0.9f, -0.4f, 0},   {0.8f, 0.3f, 0.001f, -0.4f, 0},
        {0.8f, 0.3f, 0.9f, -0.001f, 0},   {0.8f, 0.3f, 0.9f, -0.0005f, 1},
        {0.0009f, 0.3f, 0.9f, -0.4f, 1},  {0.8f, -0.3f, 0.9f, -0.4f, 1},
        {0.8f, 0.3f, 0.9f, 0.4f, 1},      {kNaN, 0.3f, 0.9f, -0.4f, 1},
        {0.8f, 0.3f, 0.9f, kNaN, 1},
    };
    for (const auto& c : cases) {
        Args a;
        a.K1 = c.K1;
        a.K2 = c.K2;
        a.K4 = c.K4;
        a.K5 = c.K5;
        a.S = 30;
        a.P = 20;
        Pins p;
        run(a, p);
        EXPECT_EQ(p.K_ILLEGAL, c.illegal) << c.K1 << " " << c.K2 << " " << c.K4 << " " << c.K5;
        // The pass works with the coefficients as given.
        const float K[6] = {c.K1, c.K2, 5.0f, c.K4, c.K5, 3.0f};
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(std::memcmp(&p.D[i], &K[i], sizeof(float)) == 0) << "D" << i + 1;
        }
    }
}

// Feedbacks invert the mode-0 map in every mode; R_FDBK passes the LP feedback.
TEST(RatioLimiter, FeedbacksUseTheMode0Map)
{
    Args a;
    const SP at{62.5, 37.5};
    a.HPfb = float(hp_of(a, at));
    a.LPfb = float(lp_of(a, at));
    for (int mode = 0; mode < 6; ++mode) {
        Pins p;
        set_mode(p, mode);
        set_inputs(a, mode, 40, 40);
        run(a, p);
        EXPECT_NEAR(p.S_FDBK, at.S, 1e-3) << "mode " << mode;
        EXPECT_NEAR(p.P_FDBK, at.P, 1e-3) << "mode " << mode;
        EXPECT_EQ(p.R_FDBK, a.LPfb) << "mode " << mode;
    }

    // A singular map and a feedback that is not a number give feedbacks of 0.
    struct {
        float K1, K2, K4, K5, HPfb, LPfb;
    } cases[] = {{1, 1, 1, 1, 40, 30}, {0.8f, 0.3f, 0.9f, -0.4f, kNaN, 30},
                 {0.8f, 0.3f, 0.9f, -0.4f, 40, kInf}};
    for (const auto& c : cases) {
        Args b;
        b.K1 = c.K1;
        b.K2 = c.K2;
        b.K4 = c.K4;
        b.K5 = c.K5;
        b.HPfb = c.HPfb;
        b.LPfb = c.LPfb;
        Pins p;
        p.S_FDBK = 7;
        p.P_FDBK = 7;
        run(b, p);
        EXPECT_EQ(p.S_FDBK, 0.0f);
        EXPECT_EQ(p.P_FDBK, 0.0f);
        EXPECT_FALSE(std::signbit(p.S_FDBK));
    }
}

TEST(RatioLimiter, IgnoredArgumentsHaveNoEffect)
{
    for (int mode = 0; mode < 6; ++mode) {
        Args a;
        a.MINFLOW_ENBLED = 1;
        a.HPfb = 40;
        a.LPfb = 30;
        set_inputs(a, mode, 70, 60);
        Pins p;
        set_mode(p, mode);
        run(a, p);
        a.ign1 = kNaN;
        a.ign2 = -1e30f;
        a.ign3 = 0;
        Pins q;
        set_mode(q, mode);
        run(a, q);
        EXPECT_TRUE(same_outputs(p, q)) << "mode " << mode;
    }
}

// Q at or below the minimum lift (or not a number) is worked as the minimum lift.
TEST(RatioLimiter, QRaisedToMinimumLift)
{
    for (int mode : {1, 2, 5}) {
        for (float q : {5.0f, 20.0f, kNaN, -kInf}) {
            Args a;
            a.HP_MIN_LIFT = 20;  // HP 20 at S 15 and P 10, where LP is 12.5
            a.S = 15;
            a.P = 10;
            a.R = 12.5f;
            a.Q = q;
            Pins p;
            set_mode(p, mode);
            run(a, p);
            EXPECT_NEAR(p.HP_DMD, 20.0f, 1e-4) << "mode " << mode << " Q " << q;
            a.Q = 20;
            Pins r;
            set_mode(r, mode);
            run(a, r);
            EXPECT_TRUE(same_outputs(p, r)) << "mode " << mode << " Q " << q;
        }
    }
}

// The HP demand is held within 0 and HP_MAX, the LP demand only below 100.
TEST(RatioLimiter, ValveDemandClamps)
{
    // Illegal coefficients drive the map out of range: only the final clamps act.
    Args a;
    a.K3 = -60;
    a.K6 = -80;
    a.LP_MIN = -200;
    a.HP_MIN_LIFT = -200;
    a.S = 10;
    a.P = 10;
    Pins p;
    run(a, p);
    EXPECT_EQ(p.HP_DMD, 0.0f);
    EXPECT_FLOAT_EQ(p.LP_DMD, 0.9f * 10 - 0.4f * 10 - 80);

    Args b;
    b.K3 = 150;
    b.K6 = 150;
    b.HP_MAX = 150;
    b.LP_MAX = 300;
    b.S = 10;
    b.P = 10;
    Pins q;
    run(b, q);
    EXPECT_EQ(q.HP_DMD, 150.0f);
    EXPECT_EQ(q.LP_DMD, 100.0f);
}

namespace {

enum Lim { L_MAX_P, L_MIN_P, L_MAX_S, L_MAX_LP, L_MIN_LP, L_MAX_HP, L_MIN_HP, L_MIN_FLW };
const char* const kLimName[8] = {"P max", "P min", "S max", "LP max",
                                 "LP min", "HP max", "HP min", "min flow"};

// How far an operating point lies beyond each limit (positive: violated), in the
// flag order of Pins::flags().
void excess(const Args& a, SP x, double g[8])
{
    const double HP = hp_of(a, x), LP = lp_of(a, x);
    const double sa = double(a.S_MAX) / (double(a.S100) - a.S0);
    const double sb = a.S0 * sa * -100.0 / a.S_MAX;
    g[L_MAX_P] = x.P - 100;
    g[L_MIN_P] = -x.P;
    g[L_MAX_S] = x.S - 100;
    g[L_MAX_LP] = LP - a.LP_MAX;
    g[L_MIN_LP] = a.LP_MIN - LP;
    g[L_MAX_HP] = HP - a.HP_MAX;
    g[L_MIN_HP] = a.HP_MIN_LIFT - HP;
    g[L_MIN_FLW] = a.MINFLOW_ENBLED != 0 ? HP - (sa * x.S + sb) : -1e9;
}

// Limits far out of reach of the default map, and a minimum-flow line HP = 2*S.
Args wide_limits()
{
    Args a;
    a.HP_MAX = 120;
    a.LP_MAX = 100;
    a.HP_MIN_LIFT = 0;
    a.LP_MIN = -50;
    a.S_MAX = 100;
    a.S0 = 0;
    a.S100 = 50;
    return a;
}

struct IsolatedCase {
    int mode;
    Lim lim;
    std::int32_t Args::*prio;
};

}  // namespace

// One limit in reach at a time: a point inside it passes unchanged with the flag
// clear; a point beyond it is moved exactly onto it with the flag set, and the
// limit's priority flag decides which input gives way (false: the first input,
// true: the second).
TEST(RatioLimiterLimits, PriorityDecidesWhichInputGivesWay)
{
    const IsolatedCase cases[] = {
        {0, L_MAX_HP, &Args::HP_MAX_PRIO}, {0, L_MIN_HP, &Args::HP_MIN_PRIO},
        {0, L_MAX_LP, &Args::LP_MAX_PRIO}, {0, L_MIN_LP, &Args::LP_MIN_PRIO},
        {0, L_MIN_FLW, &Args::LP_MIN_PRIO},
        {1, L_MAX_LP, &Args::LP_MAX_PRIO}, {1, L_MIN_LP, &Args::LP_MIN_PRIO},
        {1, L_MAX_P, &Args::P_MAX_PRIO},   {1, L_MIN_P, &Args::P_MIN_PRIO},
        {1, L_MIN_FLW, &Args::LP_MIN_PRIO},
        {2, L_MAX_LP, &Args::LP_MAX_PRIO}, {2, L_MIN_LP, &Args::LP_MIN_PRIO},
        {2, L_MAX_S, &Args::S_MAX_PRIO},   {2, L_MIN_FLW, &Args::LP_MIN_PRIO},
        {3, L_MAX_HP, &Args::HP_MAX_PRIO}, {3, L_MIN_HP, &Args::HP_MIN_PRIO},
        {3, L_MAX_P, &Args::P_MAX_PRIO},   {3, L_MIN_P, &Args::P_MIN_PRIO},
        {3, L_MIN_FLW, &Args::LP_MIN_PRIO},
        {4, L_MAX_HP, &Args::HP_MAX_PRIO}, {4, L_MIN_HP, &Args::HP_MIN_PRIO},
        {4, L_MAX_S, &Args::S_MAX_PRIO},   {4, L_MIN_FLW, &Args::LP_MIN_PRIO},
        {5, L_MAX_P, &Args::P_MAX_PRIO},   {5, L_MIN_P, &Args::P_MIN_PRIO},
        {5, L_MAX_S, &Args::S_MAX_PRIO},   {5, L_MIN_FLW, &Args::LP_MIN_PRIO},
    };
    const double margin = 0.05, tol = 2e-3;
    for (const IsolatedCase& c : cases) {
        for (std::int32_t prio = 0; prio <= 1; ++prio) {
            Args a = wide_limits();
            switch (c.lim) {
            case L_MAX_HP: a.HP_MAX = 60; break;
            case L_MIN_HP: a.HP_MIN_LIFT = 40; break;
            case L_MAX_LP: a.LP_MAX = 50; break;
            case L_MIN_LP: a.LP_MIN = 30; break;
            case L_MIN_FLW: a.MINFLOW_ENBLED = 1; break;
            default: break;
            }
            a.*c.prio = prio;
            int inside = 0, limited = 0;
            for (int i = 0; i <= 40; ++i) {
                for (int j = 0; j <= 40; ++j) {
                    const double X1 = 2.5 * i, X2 = 2.5 * j;
                    double g[8];
                    excess(a, op_of_inputs(a, c.mode, X1, X2), g);
                    bool others_clear = true;
                    for (int k = 0; k < 8; ++k) {
                        others_clear = others_clear && (k == c.lim || g[k] < -margin);
                    }
                    if (!others_clear || std::fabs(g[c.lim]) <= margin) {
                        continue;
                    }
                    double E1 = X1, E2 = X2;  // expected limited inputs
                    if (g[c.lim] > 0) {
                        // The giving input where the limit is met exactly (g is linear in it).
                        double g0[8], g1[8];
                        excess(a, op_of_inputs(a, c.mode, prio ? X1 : 0, prio ? 0 : X2), g0);
                        excess(a, op_of_inputs(a, c.mode, prio ? X1 : 1, prio ? 1 : X2), g1);
                        const double m = -g0[c.lim] / (g1[c.lim] - g0[c.lim]);
                        if (m < 0.5 || m > 99.5) {
                            continue;  // the limit cannot be met within the input's range
                        }
                        (prio ? E2 : E1) = m;
                        double ge[8];
                        excess(a, op_of_inputs(a, c.mode, E1, E2), ge);
                        bool clear_after = true;
                        for (int k = 0; k < 8; ++k) {
                            clear_after = clear_after && (k == c.lim || ge[k] < -margin);
                        }
                        if (!clear_after) {
                            continue;  // moving onto this limit runs into another one
                        }
                    }
                    Args run_args = a;
                    set_inputs(run_args, c.mode, float(X1), float(X2));
                    Pins p;
                    set_mode(p, c.mode);
                    run(run_args, p);
                    double F1, F2;
                    inputs_of(a, c.mode, op_of(a, p), &F1, &F2);
                    const bool hit = g[c.lim] > 0;
                    (hit ? limited : inside) += 1;
                    SCOPED_TRACE(testing::Message()
                                 << "mode " << c.mode << ", " << kLimName[c.lim] << ", prio "
                                 << prio << ", X1 " << X1 << ", X2 " << X2);
                    EXPECT_NEAR(F1, E1, tol);
                    EXPECT_NEAR(F2, E2, tol);
                    EXPECT_EQ(p.flags()[c.lim] != '.', hit) << p.flags();
                }
            }
            EXPECT_GT(inside, 0) << "mode " << c.mode << " " << kLimName[c.lim];
            EXPECT_GT(limited, 0) << "mode " << c.mode << " " << kLimName[c.lim] << " " << prio;
        }
    }
}

// Over every combination of the eight priority and enable flags, in every mode: a
// point well inside all limits passes unchanged with no flag; whatever the point,
// the valve demands stay within their clamps, MAP_LIMITD is the OR of the flags and
// the minimum-flow flag is never raised while that limit is disabled.
TEST(RatioLimiterLimits, GridOverAllFlagCombinations)
{
    const double margin = 0.5, tol = 2e-3;
    for (int mode = 0; mode < 6; ++mode) {
        for (int fl = 0; fl < 256; ++fl) {
            Args a;
            a.HP_MAX = 90;
            a.LP_MAX = 80;
            a.HP_MIN_LIFT = 10;
            a.LP_MIN = 5;
            a.S_MAX = 100;
            a.S0 = 0;
            a.S100 = 50;
            a.MINFLOW_ENBLED = fl & 1;
            a.LP_MAX_PRIO = (fl >> 1) & 1;
            a.LP_MIN_PRIO = (fl >> 2) & 1;
            a.HP_MAX_PRIO = (fl >> 3) & 1;
            a.HP_MIN_PRIO = (fl >> 4) & 1;
            a.P_MAX_PRIO = (fl >> 5) & 1;
            a.P_MIN_PRIO = (fl >> 6) & 1;
            a.S_MAX_PRIO = (fl >> 7) & 1;
            for (int i = 0; i <= 20; ++i) {
                for (int j = 0; j <= 20; ++j) {
                    const float X1 = 5.0f * i, X2 = 5.0f * j;
                    Args r = a;
                    set_inputs(r, mode, X1, X2);
                    Pins p;
                    set_mode(p, mode);
                    run(r, p);
                    SCOPED_TRACE(testing::Message() << "mode " << mode << ", flags " << fl
                                                    << ", X1 " << X1 << ", X2 " << X2);
                    ASSERT_GE(p.HP_DMD, 0.0f);
                    ASSERT_LE(p.HP_DMD, a.HP_MAX);
                    ASSERT_LE(p.LP_DMD, 100.0f);
                    ASSERT_EQ(p.MAP_LIMITD, p.flags() != "........" ? 1 : 0);
                    if (a.MINFLOW_ENBLED == 0) {
                        ASSERT_EQ(p.MIN_FLW_LMT, 0);
                    }
                    // In mode 4 the first input's bounds are worked out with P held
                    // within the LP limits, so only such points count as inside.
                    if (mode == 4 && (X2 < a.LP_MIN || X2 > a.LP_MAX)) {
                        continue;
                    }
                    const SP x = op_of_inputs(a, mode, X1, X2);
                    double g[8];
                    excess(a, x, g);
                    bool inside = x.S > 0.1 + margin && x.P > 0.1 + margin &&
                                  x.P < 99.9 - margin;
                    for (int k = 0; k < 8; ++k) {
                        inside = inside && g[k] < -margin;
                    }
                    if (inside) {
                        double F1, F2;
                        inputs_of(a, mode, op_of(a, p), &F1, &F2);
                        ASSERT_NEAR(F1, X1, tol);
                        ASSERT_NEAR(F2, X2, tol);
                        ASSERT_EQ(p.flags(), "........");
                    }
                }
            }
        }
    }
}

// Limit cases pinned one by one.
TEST(RatioLimiterLimits, SinglePassCases)
{
    // Mode 0, HP maximum: the priority flag chooses between lowering S and lowering P.
    {
        Args a;
        a.HP_MAX = 60;
        a.S = 60;
        a.P = 30;
        Pins p;
        run(a, p);
        SP x = op_of(a, p);
        EXPECT_NEAR(x.S, (60 - 0.3 * 30 - 5) / 0.8, 1e-3);
        EXPECT_NEAR(x.P, 30, 1e-3);
        EXPECT_EQ(p.flags(), ".....H..");
        a.HP_MAX_PRIO = 1;
        run(a, p);
        x = op_of(a, p);
        EXPECT_NEAR(x.S, 60, 1e-3);
        EXPECT_NEAR(x.P, (60 - 0.8 * 60 - 5) / 0.3, 1e-3);
        EXPECT_EQ(p.flags(), ".....H..");
    }
    // Mode 1, P minimum without priority: S gives way down to 0 and Q is raised to
    // K3, the HP demand at S 0 and P 0.
    {
        Args a;
        a.HP_MIN_LIFT = 2;
        a.S = 50;
        a.Q = 3;
        Pins p;
        set_mode(p, 1);
        run(a, p);
        EXPECT_NEAR(p.HP_DMD, 5.0f, 1e-5);
        const SP x = op_of(a, p);
        EXPECT_NEAR(x.S, 0, 1e-4);
        EXPECT_NEAR(x.P, 0, 1e-4);
        EXPECT_EQ(p.MIN_P_LMT, 1);
    }
    // Range ends of P as an input of mode 0 raise its flags without a bound acting;
    // S as an input of mode 0 does too, but not in mode 2 where S is not an input.
    {
        struct {
            int mode;
            float X1, X2;
            const char* flags;
        } cases[] = {
            {0, 50, 99.95f, "P......."},
            {0, 50, 0.05f, ".p......"},
            {0, 50, 99.9f, "P......."},  // 99.9 in single precision lies above 99.9
            {0, 50, 99.89f, "........"},
            {0, 50, 0.1f, "........"},  // 0.1 in single precision lies above 0.1
            {0, 99.95f, 10, "..S....."},
            {2, 0.8f * 99.95f + 0.3f * 10 + 5, 10, "........"},
        };
        for (const auto& c : cases) {
            Args a;
            set_inputs(a, c.mode, c.X1, c.X2);
            Pins p;
            set_mode(p, c.mode);
            run(a, p);
            EXPECT_EQ(p.flags(), c.flags) << "mode " << c.mode << " " << c.X1 << " " << c.X2;
            double F1, F2;
            inputs_of(a, c.mode, op_of(a, p), &F1, &F2);
            EXPECT_NEAR(F1, c.X1, 1e-3);
            EXPECT_NEAR(F2, c.X2, 1e-3);
        }
    }
    // Mode 4: with P below the LP minimum the first input's bounds are worked out at
    // P = LP_MIN, while P itself stays where it is.
    {
        Args a;
        a.LP_MIN = 5;
        a.HP_MAX = 50;
        a.R = 60;
        a.P = 2;
        Pins p;
        set_mode(p, 4);
        run(a, p);
        const float D1 = 0.8f / 0.9f, D2 = 0.3f - 0.8f * -0.4f / 0.9f;
        const float D3 = 5.0f - 0.8f * 3.0f / 0.9f;
        EXPECT_NEAR(p.LP_DMD, (50 - D2 * 5 - D3) / D1, 1e-3);  // H1(HP_MAX) at P = 5
        EXPECT_NEAR(op_of(a, p).P, 2, 1e-3);
        EXPECT_EQ(p.MAX_HP_LMT, 1);
    }
}

// With the minimum-flow line degenerate (S100 equal to S0) every minimum-flow bound
// is not a number: it takes no effect and raises no flag.
TEST(RatioLimiterLimits, DegenerateMinimumFlowLineTakesNoPart)
{
    for (int mode = 0; mode < 6; ++mode) {
        for (std::int32_t prio = 0; prio <= 1; ++prio) {
            for (float X1 : {0.0f, 20.0f, 90.0f}) {
                for (float X2 : {0.0f, 50.0f, 100.0f}) {
                    Args a;
                    a.HP_MAX = 80;
                    a.LP_MIN = 10;
                    a.S0 = 1800;
                    a.S100 = 1800;
                    a.LP_MIN_PRIO = prio;
                    set_inputs(a, mode, X1, X2);
                    Pins off;
                    set_mode(off, mode);
                    run(a, off);
                    a.MINFLOW_ENBLED = 1;
                    Pins on;
                    set_mode(on, mode);
                    run(a, on);
                    EXPECT_TRUE(same_outputs(off, on)) << "mode " << mode << " prio " << prio
                                                       << " " << X1 << " " << X2;
                    EXPECT_EQ(on.MIN_FLW_LMT, 0);
                }
            }
        }
    }
}

namespace {

// The operating point where two limits meet, each named by its flag letter:
// H/h HP at its maximum/minimum, L/l LP at its maximum/minimum, S S at 100, P/p P at
// 100/0.
SP corner_of(const Args& a, char c1, char c2)
{
    // Each limit as the line u*S + v*P = w.
    auto line = [&](char c, double* u, double* v, double* w) {
        switch (c) {
        case 'H': *u = a.K1; *v = a.K2; *w = double(a.HP_MAX) - a.K3; break;
        case 'h': *u = a.K1; *v = a.K2; *w = double(a.HP_MIN_LIFT) - a.K3; break;
        case 'L': *u = a.K4; *v = a.K5; *w = double(a.LP_MAX) - a.K6; break;
        case 'l': *u = a.K4; *v = a.K5; *w = double(a.LP_MIN) - a.K6; break;
        case 'S': *u = 1; *v = 0; *w = 100; break;
        case 'P': *u = 0; *v = 1; *w = 100; break;
        default: *u = 0; *v = 1; *w = 0; break;
        }
    };
    double u1, v1, w1, u2, v2, w2;
    line(c1, &u1, &v1, &w1);
    line(c2, &u2, &v2, &w2);
    const double d = u1 * v2 - u2 * v1;
    return SP{(w1 * v2 - w2 * v1) / d, (u1 * w2 - u2 * w1) / d};
}

}  // namespace

// Where two limits conflict on one input, the corner bounds hold the operating point
// at the corner where both are met, and raise both flags (an upper bound that acted
// before the corner keeps its flag too).
TEST(RatioLimiterLimits, CornersHoldTheOperatingPoint)
{
    struct {
        int mode;
        float K1, HP_MAX, LP_MAX, HP_MIN_LIFT, LP_MIN;
        const char* prio;  // priority flags set, by flag letter
        float X1, X2;
        const char* corner;  // the two limits that meet
        const char* flags;
    } cases[] = {
        {0, 0.8f, 70, 60, 0, 0, "LH", 100, 22, "HL", "...L.H.."},
        {0, 0.8f, 120, 40, 0, 0, "L", 100, 50, "LP", "P..L...."},
        {0, 0.8f, 120, 20, 30, 0, "", 50, 0, "Lh", "...L..h."},
        {0, 0.8f, 60, 100, 0, 30, "", 95, 80, "Hl", "....lH.."},
        // The P-minimum bound lowered S first (its flag stays), then the corner.
        {1, 0.8f, 70, 60, 0, 0, "L", 100, 70, "HL", ".p.L.H.."},
        {1, 0.5f, 100, 100, 0, 0, "", 100, 95, "SP", "P.S....."},
        {2, 0.5f, 120, 100, 0, 0, "S", 95, 100, "SP", "P.S....."},
        {2, 0.8f, 120, 20, 0, 0, "L", 95, 50, "LP", "P..L...."},
        {2, 0.8f, 120, 20, 30, 0, "", 30, 0, "Lh", "...L..h."},
        {2, 0.8f, 60, 100, 0, 30, "", 60, 100, "Hl", "....lH.."},
        {3, 0.8f, 70, 60, 0, 0, "H", 100, 60, "HL", "...L.H.."},
        // The HP-maximum bound lowered S first (its flag stays), then the corner.
        {3, 0.8f, 120, 40, 0, 0, "P", 100, 30, "LP", "P..L.H.."},
        {5, 0.8f, 120, 100, 0, 20, "p", 10, 20, "lp", ".p..l..."},
        {5, 0.8f, 120, 20, 0, 0, "P", 95, 20, "LP", "P..L...."},
        {5, 0.5f, 120, 100, 0, 0, "SP", 95, 60, "SP", "P.S....."},
    };
    for (const auto& c : cases) {
        Args a;
        a.K1 = c.K1;
        a.HP_MAX = c.HP_MAX;
        a.LP_MAX = c.LP_MAX;
        a.HP_MIN_LIFT = c.HP_MIN_LIFT;
        a.LP_MIN = c.LP_MIN;
        const std::string prio = c.prio;
        a.P_MAX_PRIO = prio.find('P') != std::string::npos;
        a.P_MIN_PRIO = prio.find('p') != std::string::npos;
        a.S_MAX_PRIO = prio.find('S') != std::string::npos;
        a.LP_MAX_PRIO = prio.find('L') != std::string::npos;
        a.LP_MIN_PRIO = prio.find('l') != std::string::npos;
        a.HP_MAX_PRIO = prio.find('H') != std::string::npos;
        a.HP_MIN_PRIO = prio.find('h') != std::string::npos;
        set_inputs(a, c.mode, c.X1, c.X2);
        Pins p;
        set_mode(p, c.mode);
        run(a, p);
        const SP want = corner_of(a, c.corner[0], c.corner[1]);
        const SP got = op_of(a, p);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", corner " << c.corner);
        EXPECT_NEAR(got.S, want.S, 2e-3);
        EXPECT_NEAR(got.P, want.P, 2e-3);
        EXPECT_EQ(p.flags(), c.flags);
    }
}
