#!/usr/bin/env python3
"""Writes a window's pixels as a binary PPM of 8 bits a channel, read with
XGetImage and taken apart by the image's own channel masks: each channel's
bits become the high bits of its byte. (ImageMagick's import reads the
pixels of a 16-bit display with the wrong masks.) Usage: x11_shot.py
WINDOW_ID OUT.ppm [X Y WIDTH HEIGHT], with DISPLAY set: the whole window or
the rectangle given; for 8, 16 and 32 bits a pixel in true colour.
"""
import array
import ctypes
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_display import open_display  # noqa: E402


class XImage(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.POINTER(ctypes.c_ubyte))] + [
        (name, ctypes.c_int) for name in ("byte_order", "bitmap_unit", "bitmap_bit_order",
                                          "bitmap_pad", "depth", "bytes_per_line",
                                          "bits_per_pixel")] + [
        (name, ctypes.c_ulong) for name in ("red_mask", "green_mask", "blue_mask")]


ALL_PLANES, Z_PIXMAP, LSB_FIRST = 0xFFFFFFFF, 2, 0


def channel(value, mask):
    """The bits of `mask` in `value` as the high bits of a byte."""
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    bits = bin(mask).count("1")
    v = (value & mask) >> shift
    return (v << (8 - bits)) & 0xFF if bits <= 8 else v >> (bits - 8)


def main():
    window, out = int(sys.argv[1], 0), sys.argv[2]
    x11, display = open_display("x11_shot")
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    root, ints = ctypes.c_ulong(), [ctypes.c_int() for _ in range(2)]
    uints = [ctypes.c_uint() for _ in range(4)]
    x11.XGetGeometry(display, window, ctypes.byref(root), *(ctypes.byref(v) for v in ints),
                     *(ctypes.byref(v) for v in uints))
    left, top, width, height = 0, 0, uints[0].value, uints[1].value
    if len(sys.argv) == 7:
        left, top, width, height = (int(v) for v in sys.argv[3:])
    image = x11.XGetImage(display, window, left, top, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("x11_shot: no image of the window")
    im = image.contents
    size = im.bits_per_pixel // 8
    if size not in (1, 2, 4):
        sys.exit(f"x11_shot: {im.bits_per_pixel} bits a pixel")
    raw = ctypes.string_at(im.data, im.bytes_per_line * height)
    masks = (im.red_mask, im.green_mask, im.blue_mask)
    swap = (im.byte_order == LSB_FIRST) != (sys.byteorder == "little")
    rows, table = [], {}
    for y in range(height):
        words = array.array({1: "B", 2: "H", 4: "I"}[size])
        words.frombytes(raw[y * im.bytes_per_line:y * im.bytes_per_line + width * size])
        if swap:
            words.byteswap()
        row = bytearray()
        for v in words:
            rgb = table.get(v)
            if rgb is None:
                rgb = table[v] = bytes(channel(v, m) for m in masks)
            row += rgb
        rows.append(bytes(row))
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows))
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
