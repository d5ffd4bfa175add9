#!/usr/bin/env bash
# Quorvane --headless FILE.png without a display: the start-up pass at
# 500 x 250 on the in-memory backend, written as a PNG of that size whose
# pixel (0, 0) has the escape colour RGB 222,184,135 and whose pixel (141, 125)
# (c = 0.006, inside the set) is black; exit status 0.
#
#   headless.sh QUORVANE WORK_DIR
set -u
quorvane=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
  echo "FAIL: $*" >&2
  sed 's/^/  program stderr: /' stderr.txt >&2
  exit 1
}

# Standard output carries the decimal allocation trace, gigabytes per pass; at
# the null device it is not produced.
env -u DISPLAY -u WAYLAND_DISPLAY "$quorvane" --headless image.png >/dev/null 2>stderr.txt </dev/null
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s image.png ] || fail "no image written"
size=$(identify -format "%wx%h" image.png)
[ "$size" = "500x250" ] || fail "image is $size, not 500x250"
pixel() { convert image.png -crop "1x1+$1+$2" -depth 8 -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:; }
[ "$(pixel 0 0)" = "222,184,135" ] || fail "pixel (0, 0) is $(pixel 0 0)"
[ "$(pixel 141 125)" = "0,0,0" ] || fail "pixel (141, 125) is $(pixel 141 125)"
grep -q "Client region:origin:(0,0)w:500,h:250" draw_coordinates.txt || fail "no 500 x 250 pass logged"
echo "headless run passed"
