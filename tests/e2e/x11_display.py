"""The X client library through ctypes, for the small X11 tools of these
tests (x11_close.py, x11_cursor.py, x11_icon.py)."""
import ctypes
import ctypes.util
import sys


def open_display(tool):
    """libX11, with the calls that every tool makes typed, and a connection
    to the display that DISPLAY names; ends the tool, in its name, when there
    is none."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit(f"{tool}: cannot open the display")
    return x11, display
