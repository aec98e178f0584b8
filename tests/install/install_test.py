#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What `cmake --install` and `cpack -G DEB` give a player.

1. Installs the build into a temporary prefix and checks every installed
   file: the exact list, each file's content against its source, the icons'
   sizes and pixels against tools/make-icons, the man page's compression and
   rendering.
2. Runs desktop-file-validate and appstreamcli on what was installed.
3. Makes sure cpack refuses a package whose program would look for its font
   where the package does not put it.
4. Configures the game once more with the preset deb, makes the .deb and
   looks inside it with dpkg-deb: its control fields, its files and their
   modes, the compiled-in data directory, the hardening of the program,
   dependencies that cover every shared library it needs, and lintian's
   verdict.

Exit status 0 when every check passes, 77 (reported as skipped) when a tool
it needs is missing, 1 otherwise.
"""
import argparse
import gzip
import os
import pathlib
import re
import shutil
import stat
import struct
import subprocess
import sys
import zlib

SKIP = 77
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The tool each check needs, with the Debian package that has it.
TOOLS = {
    "desktop-file-validate": "desktop-file-utils",
    "appstreamcli": "appstream",
    "dpkg-deb": "dpkg",
    "dpkg-shlibdeps": "dpkg-dev",
    "objdump": "binutils",
    "groff": "groff-base",
    "readelf": "binutils",
    "lintian": "lintian",
}

failures = []


def check(ok, what):
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok:
        failures.append(what)
    return ok


def run(args, **kwargs):
    """Runs a command and gives its completed process, output captured as text."""
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, **kwargs)


def must(args, what, **kwargs):
    """Runs a command that has to succeed for the test to go on."""
    done = run(args, **kwargs)
    if done.returncode != 0:
        print(done.stdout + done.stderr)
        check(False, f"{what} (exit status {done.returncode})")
        finish()
    return done


def finish():
    print(f"install test: {len(failures)} failed" if failures else "install test: all passed")
    sys.exit(1 if failures else 0)


def expected_files(app_id):
    """Every file the game installs, relative to the prefix."""
    files = {
        "games/bke",
        "share/bke/system.zfx",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        "share/man/man6/bke.6.gz",
        "share/doc/bke/README.md",
        "share/doc/bke/BEHAVIOUR.md",
        "share/doc/bke/copyright",
        "share/doc/bke/changelog.Debian.gz",
        "share/lintian/overrides/bke",
    }
    files |= {f"share/icons/hicolor/{s}x{s}/apps/bke.png" for s in ICON_SIZES}
    return files


def files_under(root):
    return {str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir()}


def png_pixels(data):
    """(width, height, colour type, raw rows) of a PNG without interlacing."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]:
            raise ValueError(f"bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace:
        raise ValueError("not 8 bits per sample, or interlaced")
    return width, height, colour, zlib.decompress(idat)


def check_installed(args, prefix):
    source = args.source
    installed = files_under(prefix)
    want = expected_files(args.app_id)
    check(installed == want, "the install holds exactly the game's files"
          + "".join(f"\n          extra: {f}" for f in sorted(installed - want))
          + "".join(f"\n          missing: {f}" for f in sorted(want - installed)))
    if installed != want:
        return

    bke = prefix / "games/bke"
    check(os.access(bke, os.X_OK), "games/bke is executable")
    same = {
        "share/bke/system.zfx": source / "data/system.zfx",
        f"share/metainfo/{args.app_id}.metainfo.xml": source / f"packaging/{args.app_id}.metainfo.xml",
        "share/doc/bke/README.md": source / "README.md",
        "share/doc/bke/BEHAVIOUR.md": source / "docs/BEHAVIOUR.md",
        "share/doc/bke/copyright": source / "packaging/copyright",
        "share/lintian/overrides/bke": source / "packaging/lintian-overrides",
    }
    for size in ICON_SIZES:
        same[f"share/icons/hicolor/{size}x{size}/apps/bke.png"] = source / f"packaging/icons/{size}.png"
    for path, origin in same.items():
        check((prefix / path).read_bytes() == origin.read_bytes(), f"{path} is {origin.relative_to(source)}")
    wrong = [p for p in sorted(installed)
             if (stat.S_IMODE((prefix / p).stat().st_mode) & 0o644) != 0o644
             or stat.S_IMODE((prefix / p).stat().st_mode) & 0o022]
    check(not wrong, "every file is readable by all and writable by its owner only"
          + "".join(f"\n          not so: {p}" for p in wrong))

    # The icons are what tools/make-icons draws now, at the size of their folder.
    drawn = args.work / "icons"
    must([sys.executable, source / "tools/make-icons", drawn], "tools/make-icons runs")
    for size in ICON_SIZES:
        path = f"share/icons/hicolor/{size}x{size}/apps/bke.png"
        try:
            width, height, colour, rows = png_pixels((prefix / path).read_bytes())
            fresh = png_pixels((drawn / f"{size}.png").read_bytes())
        except (ValueError, zlib.error, TypeError) as error:
            check(False, f"{path} decodes ({error})")
            continue
        check((width, height, colour) == (size, size, 6), f"{path} is {size}x{size} RGBA")
        check((width, height, colour, rows) == fresh, f"{path} has the pixels that tools/make-icons draws")

    desktop = f"share/applications/{args.app_id}.desktop"
    check((prefix / desktop).read_text() == placed(args, source / f"packaging/{args.app_id}.desktop"),
          f"{desktop} is the source's, starting {args.program}")

    # The man page and the changelog: gzip without a name or a time; the man
    # page names this build's places and renders in groff without a warning.
    for path, origin, text in [("share/man/man6/bke.6.gz", "packaging/bke.6",
                                placed(args, source / "packaging/bke.6")),
                               ("share/doc/bke/changelog.Debian.gz", "packaging/changelog.Debian",
                                (source / "packaging/changelog.Debian").read_text())]:
        packed = (prefix / path).read_bytes()
        flags, mtime = packed[3], struct.unpack("<I", packed[4:8])[0]
        check(not flags & 0x08 and mtime == 0, f"{path}: the gzip header holds no file name and no time")
        check(gzip.decompress(packed).decode() == text, f"{path} is {origin}, with this build's places")
    page = gzip.decompress((prefix / "share/man/man6/bke.6.gz").read_bytes()).decode()
    rendered = run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=page)
    check(rendered.returncode == 0 and not rendered.stderr,
          "groff renders the man page without a warning" + (f"\n{rendered.stderr}" if rendered.stderr else ""))


def placed(args, source_file):
    """A source file naming the package's places, as this build installs it."""
    return (source_file.read_text().replace("/usr/games/bke", args.program)
            .replace("/usr/share/bke", args.datadir).replace("/usr/share/doc/bke", args.docdir))


# AppStream wants a reverse domain name as the id and warns of any other;
# the game's id is its command, bke, as the project owns no domain. Only that
# warning is lowered to a note, which still shows in the output.
NOT_RDNS = "--override=cid-desktopapp-is-not-rdns=info"


def check_identity(args, prefix):
    """One id everywhere a desktop looks for it: the entry's file name, its
    icon and StartupWMClass (X11's WM_CLASS), the AppStream id and what it
    launches, the icons' name and the command."""
    entry = (prefix / f"share/applications/{args.app_id}.desktop").read_text()
    fields = dict(re.findall(r"^(Icon|StartupWMClass|Exec)=(.*)$", entry, re.M))
    meta = (prefix / f"share/metainfo/{args.app_id}.metainfo.xml").read_text()
    ids = {
        "desktop entry": args.app_id,
        "Icon": fields.get("Icon"),
        "StartupWMClass": fields.get("StartupWMClass"),
        "the command": os.path.basename(fields.get("Exec", "").split(" ")[0]),
        "AppStream id": (re.findall(r"<id>(.*?)</id>", meta) or [None])[0],
        "AppStream launchable": (re.findall(r'<launchable type="desktop-id">(.*?)\.desktop<', meta)
                                 or [None])[0],
    }
    check(set(ids.values()) == {"bke"}, f"one id, bke, everywhere: {ids}")


def check_validators(args, prefix):
    desktop = prefix / f"share/applications/{args.app_id}.desktop"
    metainfo = prefix / f"share/metainfo/{args.app_id}.metainfo.xml"
    for what, command in [
        ("desktop-file-validate passes the desktop entry", ["desktop-file-validate", desktop]),
        ("appstreamcli validate passes the metadata",
         ["appstreamcli", "validate", "--no-net", NOT_RDNS, metainfo]),
        # The tree check also finds the desktop entry the metadata launches.
        ("appstreamcli validate-tree passes the installed tree",
         ["appstreamcli", "validate-tree", "--no-net", NOT_RDNS, prefix]),
    ]:
        done = run(command)
        output = (done.stdout + done.stderr).strip()
        print(f"        $ {' '.join(map(str, command[:-1]))} ...\n" +
              "".join(f"        | {line}\n" for line in output.splitlines()), end="")
        check(done.returncode == 0, what)


def check_refusal(args):
    """cpack stops rather than package a program that would miss its font."""
    if args.datadir == "/usr/share/bke":
        return  # this build is for /usr: nothing to refuse
    done = run([args.cpack, "-G", "DEB", "-D", "CPACK_PACKAGING_INSTALL_PREFIX=/usr",
                "--config", args.build / "CPackConfig.cmake", "-B", args.work / "refused"],
               cwd=args.build)
    check(done.returncode != 0 and "-DCMAKE_INSTALL_PREFIX=/usr" in done.stdout + done.stderr,
          f"cpack refuses a .deb of a build that looks in {args.datadir}")


def package_of_library(name):
    """The Debian package that has the shared library `name`, or None."""
    listing = run(["/sbin/ldconfig", "-p"]).stdout
    for path in re.findall(rf"^\s*{re.escape(name)} \(.*\) => (\S+)$", listing, re.M):
        candidates = {path, os.path.realpath(path)}
        # With merged /usr, dpkg may know the file by either name.
        for p in list(candidates):
            candidates.add(p[4:] if p.startswith("/usr/") else "/usr" + p)
        for p in sorted(candidates):
            owner = run(["dpkg-query", "-S", p])
            if owner.returncode == 0:
                return owner.stdout.split(":")[0].strip()
    return None


def check_package(args):
    build = args.work / "deb-build"
    out = args.work / "deb"
    jobs = str(os.cpu_count() or 2)
    must([args.cmake, "--preset", "deb", "-B", build, "-G", args.generator,
          f"-DCMAKE_CXX_COMPILER={args.compiler}"],
         "the preset deb configures", cwd=args.source)
    must([args.cmake, "--build", build, "-j", jobs], "the build for /usr builds")
    must([args.cpack, "-G", "DEB", "--config", build / "CPackConfig.cmake", "-B", out],
         "cpack -G DEB makes the package", cwd=build)
    debs = sorted(out.glob("*.deb"))
    if not check(len(debs) == 1, "cpack made one .deb"):
        return
    deb = debs[0]
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    check(deb.name == f"bke_1.0-1_{arch}.deb", f"the package file is bke_1.0-1_{arch}.deb ({deb.name})")

    info = must(["dpkg-deb", "-I", deb], "dpkg-deb -I reads the package").stdout
    print("".join(f"        | {line}\n" for line in info.splitlines()), end="")
    fields = dict(re.findall(r"^ (\S+): (.*)$", info, re.M))
    for field, value in [("Package", "bke"), ("Version", "1.0-1"), ("Architecture", arch),
                         ("Section", "games"), ("Priority", "optional")]:
        check(fields.get(field) == value, f"{field}: {value}")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@bke\.invalid>", fields.get("Maintainer", "")) is not None,
          "a Maintainer whose address claims no domain (.invalid)")
    check(fields.get("Description", "").startswith("tic-tac-toe"), "a Description")
    depends = {d.strip().split(" ")[0].split(":")[0]
               for alt in fields.get("Depends", "").split(",") for d in alt.split("|") if d.strip()}
    check("libsdl2-2.0-0" in depends, f"Depends has libsdl2-2.0-0 ({fields.get('Depends')})")

    listing = must(["dpkg-deb", "-c", deb], "dpkg-deb -c lists the package").stdout
    entries = {}
    for line in listing.splitlines():
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        entries[path] = (mode, owner)
    files = {p[len("./usr/"):] for p, (mode, _) in entries.items() if not mode.startswith("d")}
    check(all(p.startswith("./usr/") for p in entries), "everything in the package lies under /usr")
    check(files == expected_files(args.app_id), "the package holds exactly the game's files"
          + "".join(f"\n          extra: {f}" for f in sorted(files - expected_files(args.app_id)))
          + "".join(f"\n          missing: {f}" for f in sorted(expected_files(args.app_id) - files)))
    check(all(owner == "root/root" for _, owner in entries.values()), "every entry belongs to root/root")
    def mode_wanted(path, mode):
        if mode.startswith("d"):
            return "drwxr-xr-x"
        return "-rwxr-xr-x" if path == "./usr/games/bke" else "-rw-r--r--"

    wrong = [f"{p} {m}" for p, (m, _) in sorted(entries.items()) if m != mode_wanted(p, m)]
    check(not wrong, "folders and bke are rwxr-xr-x, the other files rw-r--r--"
          + "".join(f"\n          not so: {w}" for w in wrong))

    root = args.work / "deb-root"
    must(["dpkg-deb", "-x", deb, root], "dpkg-deb -x unpacks the package")
    program = root / "usr/games/bke"
    check(b"../share/bke\0" in program.read_bytes(),
          "the packaged bke looks for its font in ../share/bke from its own folder")
    sections = must(["objdump", "-h", program], "objdump reads bke").stdout
    check(".symtab" not in sections and ".comment" not in sections,
          "the packaged bke is stripped, of the compiler's notes too")
    check_hardening(program)
    needed = re.findall(r"^\s*NEEDED\s+(\S+)", must(["objdump", "-p", program], "objdump reads bke").stdout, re.M)
    check(bool(needed), f"bke needs shared libraries: {', '.join(needed)}")
    for library in needed:
        package = package_of_library(library)
        check(package is not None and package in depends,
              f"Depends covers {library} (package {package})")

    verdict = run(["lintian", "--fail-on", "error,warning", deb])
    print("        $ lintian --fail-on error,warning ...\n" +
          "".join(f"        | {line}\n" for line in verdict.stdout.splitlines()), end="")
    check(verdict.returncode == 0 and not re.search(r"^[EW]: ", verdict.stdout, re.M),
          "lintian reports no error and no warning")


def check_hardening(program):
    """The flags Debian builds with: PIE, RELRO with immediate binding, the
    stack protector and the fortified C library calls."""
    dynamic = must(["readelf", "-d", program], "readelf reads bke").stdout
    segments = must(["readelf", "-lW", program], "readelf reads bke").stdout
    symbols = must(["readelf", "--dyn-syms", "-W", program], "readelf reads bke").stdout
    check(re.search(r"FLAGS_1\).*\bPIE\b", dynamic) is not None, "bke is a position-independent executable")
    check("GNU_RELRO" in segments and re.search(r"FLAGS\).*\bBIND_NOW\b", dynamic) is not None,
          "bke is linked with -z relro -z now")
    check("__stack_chk_fail" in symbols, "bke is built with the stack protector")
    check(re.search(r"__\w+_chk\b", symbols.replace("__stack_chk_fail", "")) is not None,
          "bke calls the fortified C library functions (_FORTIFY_SOURCE)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("source", "build", "work", "cmake", "cpack", "generator", "compiler", "datadir", "docdir",
                 "program", "app-id"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    for name in ("source", "build", "work", "cmake", "cpack"):
        setattr(args, name, pathlib.Path(getattr(args, name)))

    missing = [f"{tool} ({package})" for tool, package in TOOLS.items() if not shutil.which(tool)]
    if missing:
        print("install test skipped: missing " + ", ".join(missing))
        return SKIP

    shutil.rmtree(args.work, ignore_errors=True)
    args.work.mkdir(parents=True)
    prefix = args.work / "prefix"
    done = must([args.cmake, "--install", args.build, "--prefix", prefix], "cmake --install runs")
    print("".join(f"        | {line}\n" for line in done.stdout.splitlines()), end="")
    check_installed(args, prefix)
    check_identity(args, prefix)
    check_validators(args, prefix)
    check_refusal(args)
    check_package(args)
    finish()


if __name__ == "__main__":
    sys.exit(main())
