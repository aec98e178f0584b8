#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What `cmake --install`, `cpack -G DEB` and the tarball give a player.

1. Installs the build into a temporary prefix with a blank in its name and
   checks every installed file: the exact list (none of the Debian package's
   own), each file's content against its source, the README's links, the
   desktop entry's command, the icons' sizes and pixels against
   tools/make-icons, the man page's compression and rendering.
2. Runs desktop-file-validate and appstreamcli on what was installed.
3. Moves the installed tree and runs its game from another folder in an
   Xvfb: the title screen pixel for pixel (so it found its font).
4. Makes sure cpack refuses a .deb for a prefix other than /usr, and one
   without the tools that find its dependencies.
5. Configures the game once more with the preset deb, builds the program
   alone (as scripts/play does), makes the .deb and looks inside it with
   dpkg-deb: its control fields, its files and their modes, the relative
   data folder, the hardening of the program, dependencies that cover every
   shared library it needs, and lintian's verdict.
6. Makes the relocatable tarball of that build, checks its files, unpacks it
   into a folder with a blank in its name and runs the game from another
   folder: the title screen pixel for pixel.

Exit status 0 when every check passes, 77 (reported as skipped) when a tool
it needs is missing, 1 otherwise.
"""
import argparse
import gzip
import io
import os
import pathlib
import platform
import re
import shutil
import stat
import struct
import subprocess
import sys
import tarfile
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
import compare_screen  # noqa: E402
import window_test  # noqa: E402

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
    "file": "file",
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "import": "imagemagick",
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


def game_files(source):
    """The files of the component game, relative to the prefix: what the
    tarball holds."""
    return {
        "games/bke",
        "share/bke/system.zfx",
        "share/man/man6/bke.6.gz",
        "share/doc/bke/README.md",
        "share/doc/bke/BEHAVIOUR.md",
        "share/doc/bke/copyright",
    } | {f"share/doc/bke/pictures/{p.name}" for p in (source / "docs/pictures").glob("*.png")}


def installed_files(source, app_id):
    """What `cmake --install` puts in: the game and the desktop's files."""
    return game_files(source) | {
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
    } | {f"share/icons/hicolor/{s}x{s}/apps/bke.png" for s in ICON_SIZES}


# The Debian package's own files, in the .deb only.
DEBIAN_FILES = {"share/doc/bke/changelog.Debian.gz", "share/lintian/overrides/bke"}


def same_set(got, want, what):
    return check(got == want, what
                 + "".join(f"\n          extra: {f}" for f in sorted(got - want))
                 + "".join(f"\n          missing: {f}" for f in sorted(want - got)))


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
    if not same_set(installed, installed_files(source, args.app_id),
                    "the install holds exactly the game's and the desktop's files, "
                    "none of the Debian package's own"):
        return

    bke = prefix / "games/bke"
    check(os.access(bke, os.X_OK), "games/bke is executable")
    same = {
        "share/bke/system.zfx": source / "data/system.zfx",
        f"share/metainfo/{args.app_id}.metainfo.xml": source / f"packaging/{args.app_id}.metainfo.xml",
        "share/doc/bke/BEHAVIOUR.md": source / "docs/BEHAVIOUR.md",
        "share/doc/bke/copyright": source / "packaging/copyright",
    }
    for picture in (source / "docs/pictures").glob("*.png"):
        same[f"share/doc/bke/pictures/{picture.name}"] = picture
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

    check_readme(source, prefix)
    check_desktop_entry(args, prefix, prefix / "games/bke")

    # The man page: gzip without a name or a time, rendered by groff without
    # a warning.
    check_gzipped(prefix, "share/man/man6/bke.6.gz", source / "packaging/bke.6")
    page = gzip.decompress((prefix / "share/man/man6/bke.6.gz").read_bytes()).decode()
    rendered = run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=page)
    check(rendered.returncode == 0 and not rendered.stderr,
          "groff renders the man page without a warning" + (f"\n{rendered.stderr}" if rendered.stderr else ""))


def check_gzipped(root, path, origin):
    packed = (root / path).read_bytes()
    flags, mtime = packed[3], struct.unpack("<I", packed[4:8])[0]
    check(not flags & 0x08 and mtime == 0, f"{path}: the gzip header holds no file name and no time")
    check(gzip.decompress(packed) == origin.read_bytes(), f"{path} is {origin.name}")


LINK = re.compile(r"\]\(([^)\s]+)\)")


def check_readme(source, prefix):
    """The installed README is the source's, but for its links to files of
    the source tree, which lead to installed files instead."""
    installed = (prefix / "share/doc/bke/README.md").read_text()
    docs = prefix / "share/doc/bke"
    targets = [t for t in LINK.findall(installed) if not re.match(r"[a-z]+:", t)]
    dangling = [t for t in targets if not (docs / t).is_file()]
    check(targets and not dangling, f"every link of the installed README leads to an installed file "
          f"({len(targets)} links)" + "".join(f"\n          dangling: {t}" for t in dangling))
    unlinked = LINK.sub("]()", installed) == LINK.sub("]()", (source / "README.md").read_text())
    check(unlinked, "the installed README is the source's but for its links")


def desktop_string(value):
    """A desktop entry's string value with its escapes undone."""
    return re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m[1], m[1]), value)


def desktop_command(value):
    """The program a desktop entry's Exec value names: the string's escapes
    undone, then the quoting of its first word."""
    text = desktop_string(value).replace("%%", "%")
    if text.startswith('"'):
        quoted = re.match(r'"((?:[^"\\]|\\.)*)"', text)
        return re.sub(r"\\(.)", r"\1", quoted[1]) if quoted else None
    return text.split(" ")[0]


def check_desktop_entry(args, root, program, named=None):
    """The entry is the source's, its Exec lines and TryExec naming `program`
    (as `named` says it, when the tree was made for another place)."""
    path = f"share/applications/{args.app_id}.desktop"
    entry = (root / path).read_text()
    named = named or str(program)
    tries = [desktop_string(v) for v in re.findall(r"^TryExec=(.*)$", entry, re.M)]
    commands = [desktop_command(v) for v in re.findall(r"^Exec=(.*)$", entry, re.M)]
    check(tries == [named] and commands == [named, named],
          f"{path}: TryExec and both Exec lines name {named} ({tries}, {commands})")
    back = re.sub(r"^TryExec=.*$", "TryExec=@BKE_TRYEXEC@", entry, flags=re.M)
    back = re.sub(r'^Exec=(?:"(?:[^"\\]|\\.)*"|[^"\s]\S*)', "Exec=@BKE_EXEC@", back, flags=re.M)
    check(back == (args.source / f"packaging/{args.app_id}.desktop").read_text(),
          f"{path} is the source's but for the program's place")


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
        "the command": os.path.basename(desktop_command(fields.get("Exec", "")) or ""),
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


def check_refusals(args, deb_build):
    """cpack stops rather than make a .deb outside /usr, or one without its
    dependencies: dpkg-shlibdeps and file out of reach, on no PATH and in
    none of the system's folders (which CMake searches besides PATH)."""
    system = ";".join(f"{top}{bin}" for top in ("/", "/usr/", "/usr/local/") for bin in ("bin", "sbin"))
    for what, reason, env, options in [
            ("a .deb for /opt", "installs under /usr", None, ["-D", "CPACK_PACKAGING_INSTALL_PREFIX=/opt"]),
            ("a .deb without dpkg-shlibdeps and file", "needs dpkg-shlibdeps and file",
             {**os.environ, "PATH": str(args.work / "no-tools")}, ["-D", f"CMAKE_IGNORE_PATH={system}"])]:
        done = run([args.cpack, "-G", "DEB", *options, "--config", deb_build / "CPackConfig.cmake",
                    "-B", args.work / "refused"], cwd=deb_build, env=env)
        said = " ".join((done.stdout + done.stderr).split())
        check(done.returncode != 0 and f"bke: a Debian package {reason}" in said
              and not list((args.work / "refused").glob("*.deb")), f"cpack refuses {what}, saying why")


def check_title(args, display, program, what):
    """The game at `program`, started at scale 1 from a folder of its own
    (neither the program's nor its tree's), shows the title screen pixel for
    pixel, which it cannot without its font, and ends with status 0 when its
    window is closed."""
    elsewhere = args.work / ("elsewhere-" + re.sub(r"\W+", "-", what))
    elsewhere.mkdir(parents=True)
    bke = window_test.Bke(str(program), display, str(elsewhere), BKE_SCALE="1")
    try:
        bke.wait_window()
        shot = str(elsewhere / "title.ppm")
        bke.settled_screenshot(shot)
        report = io.StringIO()
        same = compare_screen.compare(shot, str(args.source / "docs/pictures/title.png"), report)
        check(same, f"{what}: the title screen, pixel for pixel" + ("" if same else "\n" + report.getvalue()))
        bke.close_window()
        status = bke.wait_exit()
        check(status == 0 and not bke.errors, f"{what}: ends with status 0 and says nothing on closing "
              f"(status {status}, {bke.errors})")
        check(not (elsewhere / "system.zfx").exists(), f"{what}: no font file made in the current folder")
    except window_test.Failure as failure:
        check(False, f"{what}: {failure}")
    finally:
        bke.stop()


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


def build_for_usr(args):
    """The preset deb's build in the test's own folder, of the program alone."""
    build = args.work / "deb-build"
    jobs = str(os.cpu_count() or 2)
    must([args.cmake, "--preset", "deb", "-B", build, "-G", args.generator,
          f"-DCMAKE_CXX_COMPILER={args.compiler}"],
         "the preset deb configures", cwd=args.source)
    must([args.cmake, "--build", build, "--target", "bke", "-j", jobs], "the build for /usr builds bke")
    return build


def check_package(args, build):
    out = args.work / "deb"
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
    same_set(files, installed_files(args.source, args.app_id) | DEBIAN_FILES,
             "the package holds exactly the game's, the desktop's and its own files")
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
    if (root / "usr/share/applications").is_dir():
        check_desktop_entry(args, root / "usr", program, named="/usr/games/bke")
    if (root / "usr/share/doc/bke/changelog.Debian.gz").is_file():
        check_gzipped(root / "usr", "share/doc/bke/changelog.Debian.gz", args.source / "packaging/changelog.Debian")
    overrides = root / "usr/share/lintian/overrides/bke"
    if overrides.is_file():
        check(overrides.read_bytes() == (args.source / "packaging/lintian-overrides").read_bytes(),
              "share/lintian/overrides/bke is packaging/lintian-overrides")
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


def check_tarball(args, build, display):
    """The tarball holds the component game alone in one folder named after
    it, and its game runs from wherever it is unpacked."""
    must([args.cmake, "--build", build, "--target", "bke_tarball"], "the target bke_tarball builds")
    name = f"bke-1.0-linux-{platform.machine()}"
    tarball = build / f"{name}.tar.gz"
    if not check(tarball.is_file(), f"the tarball is {tarball.name}"):
        return
    with tarfile.open(tarball) as archive:
        members = archive.getmembers()
    files = {m.name[len(name) + 1:] for m in members if not m.isdir() and m.name.startswith(name + "/")}
    check(all(m.name == name or m.name.startswith(name + "/") for m in members),
          f"everything in the tarball lies in {name}/")
    same_set(files, game_files(args.source), "the tarball holds exactly the game's files, "
             "none of the desktop's (whose entry would name a place) nor the Debian package's")
    check(all(m.uid == 0 and m.gid == 0 for m in members), "every entry of the tarball belongs to 0/0")
    unpacked = args.work / "un packed"
    unpacked.mkdir()
    must(["tar", "-xzf", tarball, "-C", unpacked], "tar unpacks the tarball")
    check_title(args, display, unpacked / name / "games/bke", "the unpacked tarball's game")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("source", "build", "work", "cmake", "cpack", "generator", "compiler", "app-id"):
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
    (args.work / "no-tools").mkdir()
    prefix = args.work / "a prefix"
    done = must([args.cmake, "--install", args.build, "--prefix", prefix], "cmake --install runs")
    print("".join(f"        | {line}\n" for line in done.stdout.splitlines()), end="")
    check_installed(args, prefix)
    check_identity(args, prefix)
    check_validators(args, prefix)
    try:
        display = window_test.VirtualDisplay()
    except window_test.NoDisplay as error:
        check(False, f"a virtual display for the game: {error}")
        finish()
    with display:
        moved = args.work / "moved prefix"
        prefix.rename(moved)
        check_title(args, display, moved / "games/bke", "the installed game, moved")
        build = build_for_usr(args)
        check_refusals(args, build)
        check_package(args, build)
        check_tarball(args, build, display)
    finish()


if __name__ == "__main__":
    sys.exit(main())
