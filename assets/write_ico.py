#!/usr/bin/env python3
"""Writes the Windows icon: the designed 32 x 32 image, 4 bits per pixel, with
its AND mask, from a PPM of at most 15 colours and a PGM mask (white =
transparent), first; then any further sizes, each from raw RGBA bytes
(SIZE:file.rgba, 32 bits per pixel with alpha) or, for 256, a PNG
(256:file.png), which Windows Vista and later read inside an icon. Written
by hand because ImageMagick will not emit 4 bpp ICOs."""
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


def classic_image(colour_path, mask_path):
    """The designed 32 x 32 image in 16 colours."""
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
    return header + quads + xor + and_mask


def true_colour_image(size, rgba):
    """A 32 bpp image with alpha, and the AND mask older systems use."""
    if len(rgba) != 4 * size * size:
        sys.exit(f"write_ico: {size} x {size} RGBA needs {4 * size * size} bytes")
    pixels, and_mask = bytearray(), bytearray()
    stride = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            r, g, b, a = rgba[4 * (y * size + x) : 4 * (y * size + x) + 4]
            pixels += bytes((b, g, r, a))
            bits = (bits << 1) | (a < 128)
        bits <<= stride * 8 - size
        and_mask += bits.to_bytes(stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(pixels) + len(and_mask), 0, 0, 0, 0)
    return header + pixels + and_mask


def main(colour_path, mask_path, out_path, extras):
    images = [(SIZE, 16, 4, classic_image(colour_path, mask_path))]
    for extra in extras:
        size_text, path = extra.split(":", 1)
        size, data = int(size_text), open(path, "rb").read()
        if path.endswith(".png"):
            images.append((size, 0, 32, data))
        else:
            images.append((size, 0, 32, true_colour_image(size, data)))

    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, colours, bits, image in images:
        # A width or height of 256 is written as 0.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits,
                                 len(image), offset)
        offset += len(image)
    with open(out_path, "wb") as out:
        out.write(directory + b"".join(image for _, _, _, image in images))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: write_ico.py colours.ppm mask.pgm out.ico [SIZE:image.rgba|256:image.png]...")
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
