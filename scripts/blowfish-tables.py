#!/usr/bin/env python3
"""Writes src/crypto/blowfish_tables.cpp: Blowfish's initial P-array and
S-boxes, which are the hexadecimal digits of pi's fraction, computed here
by Machin's formula so that no table is typed in by hand."""
import sys

WORDS = 18 + 4 * 256


def arctan_inv(x, one):
    total = term = one // x
    n, sign = 1, -1
    while term:
        term //= x * x
        total += sign * (term // (2 * n + 1))
        sign, n = -sign, n + 1
    return total


def pi_words():
    guard = 64
    bits = 32 * WORDS + guard
    one = 1 << bits
    pi = 4 * (4 * arctan_inv(5, one) - arctan_inv(239, one))
    fraction = (pi - (3 << bits)) >> guard
    digits = format(fraction, "x").rjust(8 * WORDS, "0")
    return [digits[8 * i:8 * i + 8].upper() for i in range(WORDS)]


def rows(words, indent):
    return [indent + ", ".join("0x" + w for w in words[i:i + 6]) + ","
            for i in range(0, len(words), 6)]


def main():
    w = pi_words()
    out = ["// Blowfish's initial state: the hexadecimal digits of pi's fraction, the",
           "// P-array first, then the four S-boxes (scripts/blowfish-tables.py).",
           '#include "crypto/blowfish.h"', "",
           "// Six words a row, as the digits run; generated, so clang-format keeps out.",
           "// clang-format off",
           "const BlowfishState kBlowfishInitial = {", "    {"]
    out += rows(w[:18], "        ")
    out += ["    },", "    {"]
    for s in range(4):
        out.append("        {")
        out += rows(w[18 + 256 * s:18 + 256 * (s + 1)], "            ")
        out.append("        },")
    out += ["    },", "};", "// clang-format on"]
    path = sys.argv[1] if len(sys.argv) > 1 else "src/crypto/blowfish_tables.cpp"
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


main()
