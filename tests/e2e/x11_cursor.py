#!/usr/bin/env python3
"""Describes the mouse pointer the X server shows now, as XFixes reports it:
"WIDTHxHEIGHT opaque N white W black B" (N pixels not transparent, W of
them white, B black). Usage: x11_cursor.py, with DISPLAY set.
"""
import ctypes
import ctypes.util
import sys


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
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x11_cursor: cannot open the display")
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
