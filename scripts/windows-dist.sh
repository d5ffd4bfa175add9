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
               Exit codes: 0 done; 74 done, but log.txt, log_zero.txt or standard output
               could not be (fully) written (the error names it and why); -1 (4294967295)
               grid size refused; -2 (4294967294) out of memory; -3, -4, -5, -7 and -8
               (4294967293 ... 4294967288) a result that differs from the exact
               reference; 0xC000013A stopped by Ctrl-C.

Quorvane.exe   the viewer. Double-click it. It appends to log.txt in its working folder
               and keeps its settings and recent files in the registry under
               HKEY_CURRENT_USER\Software\Local AppWizard-Generated Applications\Quorvane.
               Documents may have any name Windows allows (Chinese, accents, emoji).
               "Quorvane.exe --headless image.png" draws the first pass without a window.
               The allocation trace (gigabytes per pass) goes to standard output when
               there is one: "Quorvane.exe > trace.txt" keeps it. Started from a console
               without a redirection, the console receives it, so slowly that a pass
               takes many minutes: use "Quorvane.exe > NUL" there (or double-click it)
               for a pass at full speed.
               Exit codes: 0 closed (or the headless image written); 2 --headless without
               a file name; 3 a document named on the command line cannot be opened; 74
               the headless image cannot be written; 254 out of memory.

The text files have Windows line ends (CR LF), as the programs always wrote them on Windows.

Chinese text under Wine (Linux, macOS): Wine has no Chinese font of its own, and without
one every menu, status and box text is drawn as boxes. Install one (on Debian:
apt-get install fonts-wqy-zenhei), put it into the prefix's Fonts folder and link Wine's
interface fonts to it, as Windows links its own:
  ln -s /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc ~/.wine/drive_c/windows/Fonts/
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
    wine reg add "HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink" \
      /v "$face" /t REG_MULTI_SZ /d "wqy-zenhei.ttc,WenQuanYi Zen Hei" /f
  done
The font in the Fonts folder alone still gives boxes. At menu size Wine draws some thin
strokes of these glyphs faintly.
TEXT
sed -i 's/$/\r/' "$dist/README.txt"
ls -l "$dist"
