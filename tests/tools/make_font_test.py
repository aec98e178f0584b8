#!/usr/bin/env python3
"""Checks of tools/make-font against the committed data/system.zfx.

    make_font_test.py <repository> reproduce|reencoded|bad-input

Exits 77 (skipped) when the source console font is not installed.
"""

import gzip
import importlib.machinery
import importlib.util
import pathlib
import struct
import subprocess
import sys
import tempfile

SKIP = 77
LENGTH = 4105


def LoadTool(tool):
    # Keep the source tree free of a compiled copy of the tool.
    sys.dont_write_bytecode = True
    loader = importlib.machinery.SourceFileLoader("make_font", str(tool))
    module_info = importlib.util.spec_from_loader("make_font", loader)
    module = importlib.util.module_from_spec(module_info)
    loader.exec_module(module)
    return module


def Run(tool, source, output):
    return subprocess.run([sys.executable, str(tool), str(source), str(output)],
                          capture_output=True, text=True)


def Fail(message):
    print("FAIL: " + message)
    return 1


def Reproduce(tool, expected, source, work):
    output = work / "system.zfx"
    result = Run(tool, source, output)
    print(result.stdout, end="")
    if result.returncode != 0:
        return Fail(f"make-font exited with {result.returncode}: {result.stderr}")
    made = output.read_bytes()
    if len(made) != LENGTH:
        return Fail(f"made {len(made)} bytes, not {LENGTH}")
    if made != expected:
        first = next(i for i in range(LENGTH) if made[i] != expected[i])
        return Fail(f"output differs from data/system.zfx, first at byte {first}")
    return 0


def CharsOfGlyphs(glyphs, table):
    chars = [[] for _ in glyphs]
    for char, index in sorted(table.items()):
        chars[index].append(char)
    return chars


# Each encoding below adds the sequence "A" + combining acute to glyph 0:
# were it read as single characters, glyph 0 would take the place of "A".

def EncodePsf1(glyphs, table):
    """The same glyphs and Unicode table, written as an uncompressed PSF1."""
    header = bytes([0x36, 0x04, 0x07 if len(glyphs) == 512 else 0x06, 16])
    body = b"".join(bytes(glyph) for glyph in glyphs)
    entries = [struct.pack(f"<{len(c)}H", *c) for c in CharsOfGlyphs(glyphs, table)]
    entries[0] += struct.pack("<3H", 0xFFFE, 0x41, 0x301)
    return header + body + b"".join(entry + b"\xff\xff" for entry in entries)


def EncodePsf2(glyphs, table):
    """The same glyphs and Unicode table, written as an uncompressed PSF2."""
    header = struct.pack("<8I", 0x864AB572, 0, 32, 1, len(glyphs), 16, 16, 8)
    body = b"".join(bytes(glyph) for glyph in glyphs)
    entries = ["".join(map(chr, c)).encode("utf-8") for c in CharsOfGlyphs(glyphs, table)]
    entries[0] += b"\xfe" + "A\u0301".encode("utf-8")
    return header + body + b"".join(entry + b"\xff" for entry in entries)


def Reencoded(tool, expected, source, work):
    glyphs, table = LoadTool(tool).ReadPsf(source)
    failures = 0
    for encode in (EncodePsf1, EncodePsf2):
        font = work / "font.psf"
        font.write_bytes(encode(glyphs, table))
        print(f"{encode.__name__}:")
        failures += Reproduce(tool, expected, font, work)
    return 1 if failures else 0


def BadInput(tool, expected, source, work):
    data = gzip.decompress(pathlib.Path(source).read_bytes())
    cases = [
        ("empty file", b""),
        ("not a font", b"hello, world\n" * 10),
        ("header cut short", data[:3]),
        ("glyphs cut short", data[:4 + 100 * 16]),
        ("Unicode table cut short", data[:-5]),
        ("broken gzip stream", gzip.compress(data)[:200]),
        ("8x14 glyphs", data[:3] + bytes([14]) + data[4:]),
    ]
    failures = 0
    for name, content in cases:
        source_file = work / "bad.psf"
        source_file.write_bytes(content)
        output = work / "bad.zfx"
        result = Run(tool, source_file, output)
        if result.returncode != 1 or not result.stderr.startswith("make-font: "):
            failures += Fail(f"{name}: exit {result.returncode}, stderr {result.stderr!r}")
        elif output.exists():
            failures += Fail(f"{name}: an output file was written")
        else:
            print(f"ok: {name}: {result.stderr.strip()}")
    return 1 if failures else 0


def main(argv):
    repository = pathlib.Path(argv[1])
    check = {"reproduce": Reproduce, "reencoded": Reencoded, "bad-input": BadInput}[argv[2]]
    tool = repository / "tools" / "make-font"
    expected = (repository / "data" / "system.zfx").read_bytes()
    source = LoadTool(tool).DEFAULT_SOURCE
    if not pathlib.Path(source).exists():
        print(f"skipped: the source font {source} is not installed "
              "(Debian package console-setup-linux)")
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        return check(tool, expected, source, pathlib.Path(work))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
