#!/usr/bin/python3
"""Puts the licences of everything the Windows folder carries into its licenses folder.

Usage: windows_licences.py QT_PREFIX COMPILER FOLDER

Every DLL in FOLDER must be accounted for, or the script fails: Qt's own (found in QT_PREFIX)
with the third-party code built into each of them (QT_PREFIX/licenses, collected when Qt was
built), and the compiler's runtime (the Debian package that holds the file the compiler links
against, whose copyright file carries the licence). So must Qt's translations in
FOLDER/translations, which come from Debian's translations package, not from qtbase. The
faces' licences are already there.
FOLDER/licenses/README.txt says what is under which licence and where Qt's source is.
"""
import json
import os
import shutil
import subprocess
import sys

# Face, licence, the Debian package (the faces come from it unchanged, and its copyright
# file is the licence's text).
FACES = [
    ("Liberation Sans, Liberation Mono", "SIL Open Font License 1.1", "fonts-liberation2"),
    ("Liberation Sans Narrow", "GNU General Public License, версия 2, с исключением для шрифтов",
     "fonts-liberation"),
    ("Dancing Script", "SIL Open Font License 1.1", "fonts-dancingscript"),
]


def dlls(folder):
    found = []
    for where, _, files in os.walk(folder):
        for name in files:
            if name.lower().endswith(".dll"):
                found.append(os.path.relpath(os.path.join(where, name), folder))
    return sorted(found)


def runtime_package(compiler, name):
    path = subprocess.run([compiler, f"-print-file-name={name}"], check=True,
                          capture_output=True, text=True).stdout.strip()
    if not os.path.isabs(path):
        return None
    owner = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True,
                           text=True)
    if owner.returncode != 0:
        owner = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    if owner.returncode != 0:
        return None
    return owner.stdout.split(":")[0].strip()


def translations_package(name):
    """The Debian package and its source package and version, for a file of Qt's translations."""
    owner = subprocess.run(["dpkg-query", "-S", f"/usr/share/qt6/translations/{name}"],
                           capture_output=True, text=True)
    if owner.returncode != 0:
        return None
    package = owner.stdout.split(":")[0].strip()
    source = subprocess.run(["dpkg-query", "-W", "-f=${source:Package} ${source:Version}",
                             package], check=True, capture_output=True, text=True).stdout.split()
    return package, source[0], source[1]


def windows(path):
    return path.replace("/", "\\")


def main():
    qt, compiler, folder = sys.argv[1:4]
    licences = os.path.join(qt, "licenses")
    out = os.path.join(folder, "licenses")
    with open(os.path.join(licences, "attributions.json"), encoding="utf-8") as file:
        attributions = json.load(file)
    qt_names = {name for _, _, files in os.walk(qt) for name in files if name.endswith(".dll")}

    ours, runtime = [], {}
    for dll in dlls(folder):
        name = os.path.basename(dll)
        if name in qt_names:
            ours.append(dll)
            continue
        package = runtime_package(compiler, name)
        if not package:
            sys.exit(f"windows_licences: {dll}: neither Qt's nor the compiler's; whose licence?")
        runtime.setdefault(package, []).append(dll)

    translations = {}
    translations_folder = os.path.join(folder, "translations")
    for name in sorted(os.listdir(translations_folder) if os.path.isdir(translations_folder)
                       else []):
        found = translations_package(name)
        if not found:
            sys.exit(f"windows_licences: translations\\{name}: from which package?")
        translations.setdefault(found, []).append("translations\\" + name)

    shipped = {os.path.basename(dll) for dll in ours}
    used = [entry for entry in attributions if shipped & set(entry["Libraries"])]

    # Qt's licence and Debian's account of its source, then the third-party code in it.
    os.makedirs(os.path.join(out, "Qt"), exist_ok=True)
    for name in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt", "debian-copyright.txt"):
        shutil.copyfile(os.path.join(licences, name), os.path.join(out, "Qt", name))
    for entry in used:
        for licence in entry["LicenseFiles"]:
            target = os.path.join(out, "Qt", licence)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(os.path.join(licences, licence), target)
    for package in [*runtime, *(package for package, _, _ in translations)]:
        shutil.copyfile(f"/usr/share/doc/{package}/copyright",
                        os.path.join(out, f"{package}.txt"))
    with open(os.path.join(licences, "source.txt"), encoding="utf-8") as file:
        dsc = file.read().split()[0]
    with open(os.path.join(licences, "build-flags.txt"), encoding="utf-8") as file:
        flags = file.read().split()
    # qt6-base_6.4.2+dfsg-10.dsc
    package, version = dsc[:-len(".dsc")].split("_", 1)

    lines = [
        "Лицензии того, что поставляется вместе с программой",
        "=" * 51,
        "",
        "Программа пользуется библиотеками и шрифтами других авторов. Ниже сказано, что под",
        "какой лицензией и где лежат тексты лицензий (пути — от этой папки).",
        "",
        "Qt " + version.split("+")[0],
        "-" * 8,
        "Файлы: " + ", ".join(windows(dll) for dll in ours) + ".",
        "Лицензия: GNU Lesser General Public License, версия 3 (Qt\\LGPL-3.0-only.txt; она",
        "дополняет GNU General Public License, версия 3: Qt\\GPL-3.0-only.txt).",
        f"Исходный код: пакет исходников Debian {package} {version} ({dsc}), без",
        "изменений: https://sources.debian.org/src/" + f"{package}/{version}/ и",
        f"https://snapshot.debian.org/package/{package}/{version}/; как Debian описывает",
        "авторов и лицензии этого пакета — Qt\\debian-copyright.txt. Библиотеки собраны",
        "компилятором MinGW-w64 (GCC 12) с параметрами CMake:",
        *("    " + flag for flag in flags),
        "Вы вправе заменить эти библиотеки своей сборкой Qt 6.4 с тем же набором модулей:",
        "программа загружает их из своей папки (plug-ins — из папок platforms и imageformats).",
        "",
        "Код других авторов внутри библиотек Qt",
        "-" * 38,
    ]
    for entry in sorted(used, key=lambda entry: entry["Name"].lower()):
        title = entry["Name"] + (f" {entry['Version']}" if entry["Version"] else "")
        lines.append(title)
        lines.append(f"    Лицензия: {entry['License']}" +
                     (f" ({entry['LicenseId']})" if entry["LicenseId"] else ""))
        for copyright_line in entry["Copyright"].splitlines():
            lines.append("    " + copyright_line.strip())
        if entry["LicenseFiles"]:
            lines.append("    Текст: " + ", ".join("Qt\\" + windows(licence)
                                                  for licence in entry["LicenseFiles"]))
        lines.append("    Входит в: " + ", ".join(sorted(shipped & set(entry["Libraries"]))))
        lines.append("")
    for (package, source, source_version), files in sorted(translations.items()):
        lines += [
            "Переводы Qt",
            "-" * 11,
            "Файлы: " + ", ".join(files) + ".",
            f"Пакет Debian {package} (пакет исходников {source} {source_version}), без изменений:",
            f"https://sources.debian.org/src/{source}/{source_version}/.",
            "Лицензия: GNU General Public License, версия 3, с исключением The Qt Company GPL",
            f"Exception 1.0: авторы, лицензия и текст исключения — {package}.txt, текст GPL 3 —",
            "Qt\\GPL-3.0-only.txt.",
            "",
        ]
    lines += ["Среда выполнения компилятора", "-" * 28]
    for package, files in sorted(runtime.items()):
        lines.append(", ".join(windows(dll) for dll in files) + f": {package}.txt")
    lines += [
        "(libstdc++ и libgcc: GNU General Public License, версия 3, с GCC Runtime Library",
        "Exception 3.1; winpthreads: лицензии MIT и BSD — тексты в тех же файлах.)",
        "",
        "Шрифты (встроены в randgen.exe)",
        "-" * 31,
    ]
    for face, licence, package in FACES:
        if not os.path.isfile(os.path.join(out, package + ".txt")):
            sys.exit(f"windows_licences: no {package}.txt for {face}")
        lines.append(f"{face}: {licence} ({package}.txt; без изменений из пакета Debian {package})")
    lines.append("")
    with open(os.path.join(out, "README.txt"), "w", encoding="utf-8-sig", newline="\r\n") as file:
        file.write("\n".join(lines))
    print(f"windows_licences: Qt with {len(used)} third-party parts, "
          f"{sum(map(len, runtime.values()))} runtime DLLs")


if __name__ == "__main__":
    main()
