"""Writes padding.c for the reference page: an array of the given number of bytes that
neither gzip nor the linker can shrink (a fixed pseudo-random sequence).

usage: make-padding.py OUTPUT.c BYTES
"""
import random
import sys


def main():
    output, size = sys.argv[1], int(sys.argv[2])
    data = random.Random(22).randbytes(size)
    with open(output, "w") as out:
        out.write('#include "padding.h"\n\nconst unsigned char kPadding[] = {\n')
        for start in range(0, size, 32):
            out.write(",".join(str(b) for b in data[start:start + 32]) + ",\n")
        out.write("};\n")


main()
