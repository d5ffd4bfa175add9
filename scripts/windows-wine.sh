# shellcheck shell=bash
# Sourced by the scripts that run the Windows build under Wine: exports Wine's
# environment for the project's own prefix, sets $wine to the 64-bit loader,
# and makes the prefix the first time (with the CJK font the menus need).
# The prefix is ~/.cache/precision-lab/wine-prefix beside the libraries' cache
# (WINDOWS_TEST_PREFIX names another, e.g. for two checkouts tested at once).
windows_wine_here=$(dirname "${BASH_SOURCE[0]}")
windows_wine_deps=$(bash "$windows_wine_here/windows-deps.sh" --print)
export WINEPREFIX=${WINDOWS_TEST_PREFIX:-$(dirname "$windows_wine_deps")/wine-prefix}
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The 64-bit loader itself: Debian's wine script warns on standard error when
# the 32-bit one is missing, which would be read as the program's output.
wine=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows-wine: making the Wine prefix $WINEPREFIX"
  timeout 600 wineboot -i >/dev/null 2>&1
  timeout 120 wineserver -w
fi
# The menus and dialogs are Chinese: Debian's CJK font goes into the prefix's
# Fonts folder, and the user interface's fonts link to it for the glyphs they
# lack, as Windows links its own CJK fonts (without the link Wine draws boxes).
windows_wine_cjk_font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
if [ -f "$windows_wine_cjk_font" ] && [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/wqy-zenhei.ttc" ]; then
  ln -s "$windows_wine_cjk_font" "$WINEPREFIX/drive_c/windows/Fonts/wqy-zenhei.ttc"
fi
windows_wine_font_link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
if ! "$wine" reg query "$windows_wine_font_link" /v Tahoma 2>/dev/null | grep -q wqy-zenhei; then
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
    "$wine" reg add "$windows_wine_font_link" /v "$face" /t REG_MULTI_SZ \
      /d "wqy-zenhei.ttc,WenQuanYi Zen Hei" /f >/dev/null
  done
fi
