#!/usr/bin/env python3
"""Describes the mouse pointer the X server shows now, as XFixes reports it:
"WIDTHxHEIGHT opaque N white W black B" (N pixels not transparent, W of
them white, B black). Usage: x11_cursor.py, with DISPLAY set.
"""
import ctypes
import ctypes.util
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_display import open_display  # noqa: E402


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_short), ("y", ctypes.c_short),
        ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
        ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
        ("cursor_serial", ctypes.c_ulong),
        ("pixels", ctypes.POINTER(ctypes.c_ulong)),  # ARGB, one in each unsigned long
        ("atom", ctypes.c_ulong),
        ("name", ctypes.c_char_p),
    ]


def describe():
    xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

    x11, display = open_display("x11_cursor")
    a, b = ctypes.c_int(), ctypes.c_int()
    if not xfixes.XFixesQueryExtension(display, ctypes.byref(a), ctypes.byref(b)):
        sys.exit("x11_cursor: the X server has no XFixes")
    major, minor = ctypes.c_int(4), ctypes.c_int(0)
    xfixes.XFixesQueryVersion(display, ctypes.byref(major), ctypes.byref(minor))
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        sys.exit("x11_cursor: no cursor image")
    c = image.contents
    opaque = white = black = 0
    for i in range(c.width * c.height):
        argb = c.pixels[i] & 0xFFFFFFFF
        if argb >> 24 == 0:
            continue
        opaque += 1
        white += (argb & 0xFFFFFF) == 0xFFFFFF
        black += (argb & 0xFFFFFF) == 0
    result = f"{c.width}x{c.height} opaque {opaque} white {white} black {black}"
    x11.XFree(image)
    x11.XCloseDisplay(display)
    return result


if __name__ == "__main__":
    print(describe())
