#!/usr/bin/env python3
"""Prints the icon an X11 window has set (_NET_WM_ICON): "WIDTHxHEIGHT" and
then its pixels as 0xAARRGGBB numbers in hex, row by row; "none" without one.
Usage: x11_icon.py WINDOW_ID, with DISPLAY set.
"""
import ctypes
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_display import open_display  # noqa: E402


def main():
    window = int(sys.argv[1], 0)
    x11, display = open_display("x11_icon")
    x11.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
        ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    atom = x11.XInternAtom(display, b"_NET_WM_ICON", 0)
    status = x11.XGetWindowProperty(display, window, atom, 0, 1 << 20, 0, 0, ctypes.byref(kind),
                                    ctypes.byref(format_), ctypes.byref(count),
                                    ctypes.byref(after), ctypes.byref(data))
    if status != 0 or not data or format_.value != 32 or count.value < 2:
        print("none")
    else:
        # Format 32 comes as C longs, whatever their width.
        values = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
        width, height = values[0], values[1]
        print(f"{width}x{height}")
        print(" ".join(f"{values[2 + i] & 0xFFFFFFFF:08x}"
                       for i in range(min(width * height, count.value - 2))))
    if data:
        x11.XFree(data)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
