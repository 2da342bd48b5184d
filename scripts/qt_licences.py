#!/usr/bin/python3
"""Collects, from a finished Qt build, what the licences of its libraries ask to ship with them.

Usage: qt_licences.py QTBASE_SOURCE NINJA_BUILD OUTPUT [SOURCE_PACKAGE_FOLDER]

Qt's source lists the code of others it carries in qt_attribution.json files. An entry belongs
to a library when a file the entry names (its "Path", its "Files", or else the entry's folder)
was compiled into it or included by what was: ninja knows both, from the build graph and from
the compiler's dependency records. A library's code excludes that of the DLLs it links to. OUTPUT receives:
  attributions.json  every entry used, with the libraries and plugins (file names) it is in
  third-party/ID/    each entry's licence files
  LGPL-3.0-only.txt, GPL-3.0-only.txt   Qt's own licence (the LGPL builds on the GPL's text)
  debian-copyright.txt, source.txt      Debian's account of the source, and which source
"""
import json
import os
import re
import shutil
import subprocess
import sys


def ninja(build, *args):
    return subprocess.run(["ninja", "-C", build, *args], check=True, capture_output=True,
                          text=True).stdout


def built_libraries(build):
    """The DLLs the build makes, relative to the build folder."""
    names = []
    for line in ninja(build, "-t", "targets", "all").splitlines():
        target = line.split(": ")[0]
        if target.endswith(".dll"):
            names.append(target)
    return sorted(set(names))


def objects_of(build, target):
    """The object files whose code ends up in target, its static libraries' included, but
    also those of the DLLs it links against (their import libraries are its inputs)."""
    return {path for path in ninja(build, "-t", "inputs", target).split()
            if path.endswith((".obj", ".o"))}


def used_files(build, objects):
    """Every file compiled into these objects or included while compiling them."""
    files = set()
    objects = sorted(objects)
    for start in range(0, len(objects), 500):
        for line in ninja(build, "-t", "deps", *objects[start:start + 500]).splitlines():
            if line.startswith("    "):
                files.add(os.path.normpath(os.path.join(build, line.strip())))
    return files


def entries(source):
    """(folder, entry) for every attribution in the source tree. The files are not strict
    JSON: strings run over lines, and a key may stand twice (the last one counts)."""
    for folder, dirs, files in os.walk(source):
        dirs.sort()
        if "qt_attribution.json" not in files:
            continue
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as file:
            data = json.loads(file.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            yield folder, entry


def covered(folder, entry):
    """The files or folders an entry speaks for."""
    if "Path" in entry:
        return [os.path.normpath(os.path.join(folder, entry["Path"]))]
    if "Files" in entry:
        return [os.path.normpath(os.path.join(folder, name)) for name in entry["Files"].split()]
    return [folder]


def licence_files(folder, entry):
    names = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if "LicenseFile" in entry else [])
    return [os.path.normpath(os.path.join(folder, name)) for name in names]


def main():
    source, build, output = (os.path.abspath(arg) for arg in sys.argv[1:4])
    package = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
    os.makedirs(os.path.join(output, "third-party"), exist_ok=True)

    objects = {target: objects_of(build, target) for target in built_libraries(build)}
    libraries = {}
    for target, own in objects.items():
        # A DLL's code is its own, not that of each library linked against it.
        for other, theirs in objects.items():
            if other != target and theirs < objects[target]:
                own = own - theirs
        libraries[os.path.basename(target)] = used_files(build, own)
    if not libraries:
        sys.exit("qt_licences: the build made no DLL")

    found = []
    for folder, entry in entries(source):
        paths = covered(folder, entry)
        inside = sorted(name for name, files in libraries.items()
                        if any(file == path or file.startswith(path + os.sep)
                               for file in files for path in paths))
        if not inside:
            continue
        ident = re.sub(r"[^A-Za-z0-9._-]", "-", entry.get("Id", os.path.basename(folder)))
        copies = []
        for licence in licence_files(folder, entry):
            if not os.path.isfile(licence):
                sys.exit(f"qt_licences: {ident}: no licence file {licence}")
            target = os.path.join("third-party", ident, os.path.basename(licence))
            os.makedirs(os.path.dirname(os.path.join(output, target)), exist_ok=True)
            shutil.copyfile(licence, os.path.join(output, target))
            copies.append(target.replace(os.sep, "/"))
        found.append({
            "Id": ident,
            "Name": entry.get("Name", ident),
            "Version": entry.get("Version", ""),
            "License": entry.get("License", ""),
            "LicenseId": entry.get("LicenseId", ""),
            "Copyright": entry.get("Copyright", ""),
            "Homepage": entry.get("Homepage", ""),
            "LicenseFiles": copies,
            "Libraries": inside,
        })
    with open(os.path.join(output, "attributions.json"), "w", encoding="utf-8") as file:
        json.dump(found, file, ensure_ascii=False, indent=1)

    for name in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt"):
        shutil.copyfile(os.path.join(source, "LICENSES", name), os.path.join(output, name))
    if package:
        shutil.copyfile(os.path.join(source, "debian", "copyright"),
                        os.path.join(output, "debian-copyright.txt"))
        dsc = sorted(name for name in os.listdir(package) if name.endswith(".dsc"))
        with open(os.path.join(output, "source.txt"), "w", encoding="utf-8") as file:
            file.write("\n".join(dsc) + "\n")
    print(f"qt_licences: {len(found)} attributions in {len(libraries)} libraries")


if __name__ == "__main__":
    main()
