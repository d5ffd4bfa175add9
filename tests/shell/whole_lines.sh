# shellcheck shell=bash
# Sourced by the tests of two copies of a program writing in one folder.

# True when text file $1 holds exactly the lines of $2 copies of file $3, each
# line whole, in whatever order the copies' groups interleaved: sorted, the
# two are the same bytes. Otherwise says which lines no single copy writes.
whole_copies_of() {
  local file=$1 copies=$2 single=$3 i
  local together alone
  together=$(LC_ALL=C sort -S 256M "$file" | md5sum)
  alone=$(for ((i = 0; i < copies; i++)); do cat "$single"; done | LC_ALL=C sort -S 256M | md5sum)
  [ "$together" = "$alone" ] && return 0
  echo "$file is not $copies copies of $single, line by line ($(wc -l <"$file") lines, $(wc -l <"$single") in one);" \
    "lines that no single copy writes:" >&2
  LC_ALL=C sort -u -S 256M "$single" >"$single.sorted"
  LC_ALL=C sort -u -S 256M "$file" | LC_ALL=C comm -23 - "$single.sorted" | head -5 | cut -c1-100 | sed 's/^/  /' >&2
  return 1
}
