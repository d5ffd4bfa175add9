#!/usr/bin/env bash
# Where the threads of a running Windows program wait, for a test that gave up
# on it: attaches winedbg to the process running EXE under the current Wine
# prefix, prints every thread's backtrace and names the program's own frames
# from its symbol table (winedbg names only Wine's), then detaches.
#   windows-thread-stacks.sh EXE
# Wine's environment (WINEPREFIX, ...) comes from the caller.
set -u
exe=$1
name=$(basename "$exe")
nm=x86_64-w64-mingw32-nm
# The process's id as winedbg lists it: " 00000020 3        'Quorvane.exe'".
pid=$(timeout 60 winedbg --command "info process" 2>/dev/null |
      awk -v n="'$name'" 'tolower($NF) == tolower(n) { print $1; exit }')
if [ -z "$pid" ]; then
  echo "windows-thread-stacks: no process runs $name"
  exit 1
fi
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
# Text symbols, by address: "address name".
"$nm" -n -C "$exe" 2>/dev/null | awk '$2 ~ /^[TtWw]$/ { a = $1; $1 = ""; $2 = ""; sub(/^  /, ""); print a, $0 }' >"$symbols"
module=$(echo "${name%.*}" | tr '[:upper:]' '[:lower:]')
echo "windows-thread-stacks: the threads of $name (process 0x$pid)"
printf 'attach 0x%s\nbt all\ndetach\nquit\n' "$pid" | timeout 120 winedbg 2>&1 |
  awk -v module="$module" -v symbols="$symbols" -v pid="$pid" '
    BEGIN { while ((getline line < symbols) > 0) { n++; split(line, f, " "); addr[n] = f[1]; sub(/^[^ ]+ /, "", line); fn[n] = line } }
    # The last symbol at or below the address (both 16 hex digits).
    function lookup(a,   lo, hi, mid) {
      lo = 1; hi = n; if (n == 0 || a < addr[1]) return "?"
      while (lo < hi) { mid = int((lo + hi + 1) / 2); if (addr[mid] <= a) lo = mid; else hi = mid - 1 }
      return fn[lo]
    }
    # "bt all" walks every process of the prefix: only this one is shown.
    function number(h) { sub(/^0+/, "", h); return tolower(h) }
    /^Backtracing for thread/ { mine = (number($7) == number(pid)); if (mine) print "thread " $4 ":"; next }
    !mine { next }
    /^(=>| ) *[0-9]+ 0x/ {
      match($0, /0x[0-9a-f]+/); a = substr($0, RSTART + 2, RLENGTH - 2)
      while (length(a) < 16) a = "0" a
      if (index($0, " in " module " ")) print "    " a " " lookup(a)
      else { sub(/^ *(=>)? *[0-9]+ /, ""); print "    " substr($0, 1, 110) }
    }'
