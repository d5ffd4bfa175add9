#!/usr/bin/env bash
# Puts the Windows programs of a cross build into a folder to ship, with a short
# text on running them; fails when a program needs a DLL that Windows lacks.
#   windows-dist.sh BUILD_FOLDER DIST_FOLDER
set -euo pipefail
build=$1
dist=$2
mkdir -p "$dist"

# DLLs that every Windows has; anything else would have to ship beside the .exe.
system_dlls='^(kernel32|user32|gdi32|comdlg32|comctl32|advapi32|shell32|ole32|oleaut32|uuid|winspool\.drv|winmm|shlwapi|version|rpcrt4|uxtheme|oleacc|imm32|msvcrt|ws2_32|psapi|gdiplus|msimg32|usp10|wininet|dwmapi|crypt32|bcrypt)(\.dll)?$'

for exe in "$build/harness/Pellinor.exe" "$build/viewer/Quorvane.exe"; do
  name=$(basename "$exe")
  x86_64-w64-mingw32-strip -o "$dist/$name" "$exe"
  foreign=$(x86_64-w64-mingw32-objdump -p "$dist/$name" | sed -n 's/^\s*DLL Name: //p' |
            tr 'A-Z' 'a-z' | grep -Ev "$system_dlls" || true)
  if [ -n "$foreign" ]; then
    echo "windows-dist: $name needs DLLs that Windows does not have: $foreign" >&2
    exit 1
  fi
done

cat >"$dist/README.txt" <<'TEXT'
Precision laboratory for Windows (64-bit): two programs, each one file, nothing to install.

Pellinor.exe   the console cross-check harness. Start it from a console (cmd.exe or
               PowerShell) in a folder of its own: it appends to log.txt and log_zero.txt
               there and prints its progress. "Pellinor.exe 480" starts at column 480
               (22 by default). Ctrl-C or Ctrl-Break stops it after the column being
               written; at the end it waits for one key. PELLINOR_JOBS=1 computes on one
               processor (all of them by default).
               Exit codes: 0 done, -1 (4294967295) grid size refused, -2 to -8 a failed
               reference check, 0xC000013A stopped by Ctrl-C.

Quorvane.exe   the viewer. Double-click it, or start it from a console to see the
               allocation trace. It appends to log.txt in its working folder and keeps
               its settings and recent files in the registry under
               HKEY_CURRENT_USER\Software\Local AppWizard-Generated Applications\Quorvane.
               "Quorvane.exe --headless image.png" draws the first pass without a window.

The text files have Windows line ends (CR LF), as the programs always wrote them on Windows.
TEXT
sed -i 's/$/\r/' "$dist/README.txt"
ls -l "$dist"
