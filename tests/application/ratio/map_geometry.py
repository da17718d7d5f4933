#!/usr/bin/env python3
"""Steam-map coefficients from the map points, computed exactly with fractions.

Usage: map_geometry.py KIND S_A H_A S_B H_B S_C H_C S_MAX HP_MAX_FLOW [S0_PCT]

KIND "conv": the conversion of an extraction map in the load frame measured
from S0 (S0_PCT given, or "zero" for the line C-A's own zero-flow load).
KIND "direct": the direct map of an extraction turbine in plain percent.

The coefficients are those of HP = K1*S + K2*P + K3 and LP = K4*S + K5*P + K6
on an extraction map: with no extraction (P = 0) the HP flow runs along a line
parallel to C-A through the frame's zero-flow load (through A and C when S0 is
that line's own zero-flow load, and always so on the direct map) and full
extraction (P = 100) passes through B; the LP demand is 100 at A and 0 at C
with no extraction and 0 at B with full extraction. Prints K1 ... K6 and the
zero-flow load of the line C-A in percent of S_MAX, one per line.
"""
import sys
from fractions import Fraction as F


def solve3(rows):
    """Solves a 3x3 linear system [a b c | d] by Cramer's rule."""
    def det(m):
        return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
    a = [r[:3] for r in rows]
    d = det(a)
    out = []
    for col in range(3):
        m = [list(r[:3]) for r in rows]
        for i in range(3):
            m[i][col] = rows[i][3]
        out.append(det(m) / d)
    return out


def main():
    kind = sys.argv[1]
    sa, ha, sb, hb, sc, hc, s_max, h_max = (F(v) for v in sys.argv[2:10])
    pct = lambda s: 100 * s / s_max
    hp = lambda h: 100 * h / h_max
    xa, xb, xc = pct(sa), pct(sb), pct(sc)
    ya, yb, yc = hp(ha), hp(hb), hp(hc)
    # Zero-flow load of the line C-A.
    zero = xc - yc * (xa - xc) / (ya - yc)
    if kind == "conv":
        s0 = zero if sys.argv[10] == "zero" else F(sys.argv[10])
        frame = lambda x: 100 * (x - s0) / (100 - s0)
        xa, xb, xc = frame(xa), frame(xb), frame(xc)
        # No-extraction line: slope of C-A in this frame, through the frame's origin.
        k1 = (ya - yc) / (xa - xc)
        k3 = F(0)
        k2 = (yb - k1 * xb) / 100
    else:
        k1, k2, k3 = solve3([[xa, 0, 1, ya], [xc, 0, 1, yc], [xb, 100, 1, yb]])
    k4, k5, k6 = solve3([[xa, 0, 1, 100], [xc, 0, 1, 0], [xb, 100, 1, 0]])
    for v in (k1, k2, k3, k4, k5, k6, zero):
        print(float(v))


if __name__ == "__main__":
    main()
