#!/usr/bin/env python3
"""Prints the Blowfish initial P-array and S-boxes: the hex digits of pi's fraction.

Used once to write src/foundation/BlowfishTables.cpp; kept so the tables can be checked.
"""


def arctan_inv(x, one):
    total = term = one // x
    x2 = x * x
    n = 1
    sign = -1
    while term:
        term //= x2
        n += 2
        total += sign * (term // n)
        sign = -sign
    return total


def main():
    words = 18 + 4 * 256
    guard = 64
    one = 1 << (32 * words + guard)
    pi = 16 * arctan_inv(5, one) - 4 * arctan_inv(239, one)
    frac = (pi - 3 * one) >> guard
    digits = [(frac >> (32 * (words - 1 - i))) & 0xFFFFFFFF for i in range(words)]

    def emit(name, values):
        print("const std::uint32_t %s = {" % name)
        for i in range(0, len(values), 4):
            print("    " + ", ".join("0x%08X" % v for v in values[i:i + 4]) + ",")
        print("};")

    emit("kInitialP[18]", digits[:18])
    print()
    print("const std::uint32_t kInitialS[4][256] = {")
    for s in range(4):
        values = digits[18 + 256 * s:18 + 256 * (s + 1)]
        print("    {")
        for i in range(0, len(values), 4):
            print("        " + ", ".join("0x%08X" % v for v in values[i:i + 4]) + ",")
        print("    },")
    print("};")


if __name__ == "__main__":
    main()
