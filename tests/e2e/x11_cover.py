#!/usr/bin/env python3
"""Covers the whole screen with a white window of its own until the X server
has drawn it, then takes it away, so that every window beneath is exposed
and must draw itself again. Usage: x11_cover.py, with DISPLAY set.
"""
import ctypes
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_display import open_display  # noqa: E402

EXPOSURE_MASK, EXPOSE = 1 << 15, 12


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def main():
    x11, display = open_display("x11_cover")
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XRootWindow.restype = ctypes.c_ulong
    x11.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    for name in ("XDisplayWidth", "XDisplayHeight"):
        getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XWhitePixel.restype = ctypes.c_ulong
    x11.XWhitePixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    for name in ("XMapRaised", "XDestroyWindow"):
        getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    screen = x11.XDefaultScreen(display)
    white = x11.XWhitePixel(display, screen)
    cover = x11.XCreateSimpleWindow(display, x11.XRootWindow(display, screen), 0, 0,
                                    x11.XDisplayWidth(display, screen),
                                    x11.XDisplayHeight(display, screen), 0, white, white)
    x11.XSelectInput(display, cover, EXPOSURE_MASK)
    x11.XMapRaised(display, cover)
    event = XEvent()
    x11.XWindowEvent(display, cover, EXPOSURE_MASK, ctypes.byref(event))  # mapped and white
    x11.XSync(display, 0)
    x11.XDestroyWindow(display, cover)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
