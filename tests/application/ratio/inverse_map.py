"""Solves HP = K1*S + K2*P + K3, LP = K4*S + K5*P + K6 for S and P exactly.

Arguments: K1 K2 K3 K4 K5 K6 HP LP (decimal numbers). Prints S and P, or
"singular" when the map has no inverse.
"""
import sys
from fractions import Fraction


def main():
    k1, k2, k3, k4, k5, k6, hp, lp = (Fraction(a) for a in sys.argv[1:9])
    det = k1 * k5 - k2 * k4
    if det == 0:
        print("singular")
        return
    # Cramer's rule on the 2 x 2 system.
    a, b = hp - k3, lp - k6
    s = (a * k5 - k2 * b) / det
    p = (k1 * b - k4 * a) / det
    print(float(s), float(p))


main()
