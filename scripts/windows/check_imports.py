#!/usr/bin/env python3
"""Fails when a program or DLL in FOLDER (plugins in its subfolders included) imports a DLL that is neither in
FOLDER nor part of Windows itself: such a folder starts on the build machine, where Wine finds the cross
libraries, and fails on a learner's computer.

Usage: check_imports.py FOLDER
"""
import pathlib
import re
import subprocess
import sys

# What every 64-bit Windows has, from Windows 7 on.
SYSTEM = {
    "advapi32.dll", "comdlg32.dll", "d3d9.dll", "d3d11.dll", "dwmapi.dll", "dxgi.dll", "gdi32.dll", "imm32.dll",
    "kernel32.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winhttp.dll", "winmm.dll",
    "ws2_32.dll", "wtsapi32.dll", "authz.dll", "mpr.dll", "crypt32.dll", "bcrypt.dll", "ntdll.dll", "comctl32.dll",
    "dwrite.dll", "d2d1.dll", "shcore.dll", "winspool.drv",
}


def imports(path):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(path)], check=True, capture_output=True,
                          text=True).stdout
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}


def main(folder):
    folder = pathlib.Path(folder)
    present = {path.name.lower() for path in folder.glob("*.dll")}
    missing = []
    for binary in sorted(list(folder.rglob("*.exe")) + list(folder.rglob("*.dll"))):
        for name in sorted(imports(binary)):
            if name not in present and name not in SYSTEM and not name.startswith("api-ms-win-"):
                missing.append(f"{binary.relative_to(folder)} needs {name}")
    if missing:
        raise SystemExit("DLLs missing from the program's folder:\n  " + "\n  ".join(missing))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
