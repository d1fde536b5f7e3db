#!/usr/bin/env python3
"""Writes a classic Windows icon: one 32 x 32 image, 4 bits per pixel, with
its AND mask, from a PPM of at most 15 colours and a PGM mask (white =
transparent). Written by hand because ImageMagick will not emit 4 bpp ICOs."""
import struct
import sys

SIZE = 32


def read_netpbm(path, magic):
    """Returns (width, height, raster) of a binary 8-bit PGM or PPM."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != magic or fields[3] != b"255":
        sys.exit(f"write_ico: {path}: not an 8-bit {magic.decode()} file")
    return int(fields[1]), int(fields[2]), data[pos + 1 :]


def main(colour_path, mask_path, out_path):
    w, h, rgb = read_netpbm(colour_path, b"P6")
    mw, mh, mask = read_netpbm(mask_path, b"P5")
    if (w, h, mw, mh) != (SIZE,) * 4:
        sys.exit("write_ico: both inputs must be 32 x 32")

    # Black first: masked pixels are XORed onto the screen with index 0.
    palette = [(0, 0, 0)]
    indices = []
    for i in range(SIZE * SIZE):
        if mask[i] > 127:
            indices.append(0)
            continue
        colour = tuple(rgb[3 * i : 3 * i + 3])
        if colour not in palette:
            palette.append(colour)
        indices.append(palette.index(colour))
    if len(palette) > 16:
        sys.exit(f"write_ico: {len(palette)} colours, at most 16 fit")
    palette += [(0, 0, 0)] * (16 - len(palette))

    xor, and_mask = bytearray(), bytearray()
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        row = indices[y * SIZE : (y + 1) * SIZE]
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (mask[y * SIZE + x] > 127)
        and_mask += bits.to_bytes(4, "big")  # rows of 32 bits are already aligned

    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(xor) + len(and_mask), 0, 0, 16, 0)
    quads = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    image = header + quads + xor + and_mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(out_path, "wb") as out:
        out.write(directory + entry + image)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: write_ico.py colours.ppm mask.pgm out.ico")
    main(*sys.argv[1:])
