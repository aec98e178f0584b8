#!/usr/bin/env python3
"""Compares a screenshot of the bke window with a screen PNG of bke.

The screenshot (binary PPM, P6, as ImageMagick's import writes it) shows the
640x480 picture scaled into the window with black bars, as the SDL host
draws it (whole-number scaling unless told "fill"); the PNG is bke's own
picture of screen memory (4-bit palette). Every window pixel of the picture
must have the colour of the screen pixel under its centre: its colour is
mapped back to the palette entries that have it, and it matches when the
PNG's entry is one of them. The bars must be black. On a display of fewer
bits a channel than 8 the colours are compared in their high bits only.

Usage: compare_screen.py SCREENSHOT.ppm EXPECTED.png
Exit status 0 when every pixel matches, 1 otherwise (with the first
differences listed), 2 when a file cannot be read.
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 640, 480


def read_ppm(path):
    """Returns (width, height, 8-bit rgb bytes) of a binary PPM with maxval
    255, or 65535 (ImageMagick's default depth), taking the high bytes."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1  # the single blank after maxval
    maxval = int(fields[3])
    if fields[0] != b"P6" or maxval not in (255, 65535):
        raise ValueError(f"{path}: not a binary PPM of 8 or 16 bits")
    width, height = int(fields[1]), int(fields[2])
    size = 1 if maxval == 255 else 2
    pixels = data[pos:pos + width * height * 3 * size]
    if len(pixels) != width * height * 3 * size:
        raise ValueError(f"{path}: the picture is cut short")
    return width, height, pixels if size == 1 else pixels[::2]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_palette_png(path):
    """Returns (width, height, palette [(r, g, b)], indices) of a palette PNG
    of 1, 2, 4 or 8 bits, not interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, palette, header = 8, b"", [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if colour != 3 or depth not in (1, 2, 4, 8) or interlace != 0:
        raise ValueError(f"{path}: not a plain palette PNG")
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    indices, previous, pos = [], bytearray(stride), 0
    per_byte, mask = 8 // depth, (1 << depth) - 1
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):  # filters work on whole bytes (1 byte a pixel step)
            left = line[i - 1] if i > 0 else 0
            up, corner = previous[i], previous[i - 1] if i > 0 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 255
            elif kind != 0:
                raise ValueError(f"{path}: unknown filter {kind}")
        for x in range(width):
            byte = line[x // per_byte]
            shift = 8 - depth * (x % per_byte + 1)
            indices.append((byte >> shift) & mask)
        previous = line
    return width, height, palette, indices


def fit_picture(window_width, window_height, scaling="sharp"):
    """Where the host draws the picture: at the largest whole scale that fits,
    centred ("sharp", the default, and "fill" in a window smaller than the
    picture), or as the largest 4:3 rectangle centred in the window ("fill")."""
    scale = min(window_width // WIDTH, window_height // HEIGHT)
    if scaling == "sharp" and scale >= 1:
        w, h = WIDTH * scale, HEIGHT * scale
        return (window_width - w) // 2, (window_height - h) // 2, w, h
    if window_width * 3 >= window_height * 4:
        h, w = window_height, window_height * 4 // 3
    else:
        w, h = window_width, window_width * 3 // 4
    return (window_width - w) // 2, (window_height - h) // 2, w, h


def compare(shot_path, png_path, report=sys.stdout, limit=10, scaling="sharp", bits=(8, 8, 8)):
    """`bits`: the bits of red, green and blue that the display keeps."""
    width, height, shot = read_ppm(shot_path)
    png_width, png_height, palette, expected = read_palette_png(png_path)
    if bits != (8, 8, 8):
        keep = [0xFF << (8 - n) & 0xFF for n in bits]
        high = bytearray(shot)
        for channel, mask in enumerate(keep):
            high[channel::3] = high[channel::3].translate(bytes(v & mask for v in range(256)))
        shot = bytes(high)
        palette = [tuple(v & keep[i] for i, v in enumerate(rgb)) for rgb in palette]
    if (png_width, png_height) != (WIDTH, HEIGHT):
        raise ValueError(f"{png_path}: {png_width}x{png_height}, not {WIDTH}x{HEIGHT}")
    entries = {}
    for entry, rgb in enumerate(palette):
        entries.setdefault(rgb, set()).add(entry)
    left, top, w, h = fit_picture(width, height, scaling)
    # Every window pixel of the picture is to show the screen pixel that its
    # centre lies on. A window row is built from the PNG once for each screen
    # row and compared whole; only a row that differs is gone through.
    columns = [min(WIDTH - 1, (2 * i + 1) * WIDTH // (2 * w)) for i in range(w)]
    colours = [bytes(rgb) for rgb in palette]
    built = {}
    differences = 0
    for i in range(h):
        y = min(HEIGHT - 1, (2 * i + 1) * HEIGHT // (2 * h))
        if y not in built:
            built[y] = b"".join(colours[expected[y * WIDTH + x]] for x in columns)
        start = ((top + i) * width + left) * 3
        row = shot[start:start + w * 3]
        if row == built[y]:
            continue
        for j, x in enumerate(columns):
            rgb = tuple(row[j * 3:j * 3 + 3])
            want = expected[y * WIDTH + x]
            if want in entries.get(rgb, ()):
                continue
            differences += 1
            if differences <= limit:
                have = sorted(entries.get(rgb, ())) or "none"
                print(f"  window pixel ({left + j}, {top + i}) on screen pixel ({x}, {y}): shows "
                      f"{rgb} (palette entries {have}), expected entry {want} {palette[want]}",
                      file=report)
    if differences:
        print(f"{differences} of {w * h} window pixels of the picture differ", file=report)
    # The bars around the picture are black.
    lit = 0
    for wy in range(height):
        inside_rows = top <= wy < top + h
        for wx in range(width):
            if inside_rows and left <= wx < left + w:
                continue
            i = (wy * width + wx) * 3
            if shot[i:i + 3] != b"\0\0\0":
                lit += 1
                if lit <= limit:
                    print(f"  window pixel ({wx}, {wy}) on a bar is {tuple(shot[i:i + 3])}, not black",
                          file=report)
    if lit:
        print(f"{lit} pixels of the bars are not black", file=report)
    return differences == 0 and lit == 0


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        same = compare(sys.argv[1], sys.argv[2])
    except (OSError, ValueError, zlib.error) as error:
        print(f"compare_screen: {error}", file=sys.stderr)
        sys.exit(2)
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
