#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when some are missing.
#   install-deps.sh run    what building and running both programs need
#   install-deps.sh test   that, plus the tools of the test suite, the benchmarks and the report
set -euo pipefail

# Building and running Pellinor, Quorvane and pellinor-study (Arb's ball arithmetic:
# headers in /usr/include with FLINT's under /usr/include/flint, library libflint-arb),
# and drawing the report's charts.
run_packages=(
  build-essential cmake pkg-config
  libgmp-dev libmpfr-dev libflint-arb-dev
  libwxgtk3.2-dev libgtk-3-dev libpng-dev fonts-wqy-zenhei
  gnuplot-nox
)

# The test suite (GoogleTest, sanitizers, valgrind, the window tests under Xvfb, the
# printed files' checks and the load that keeps every processor busy beside them), the
# benchmarks, the timing commands of the README, the browser that opens the report and the
# terminal that gives Pellinor.exe its console under Wine.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick openbox poppler-utils file stress-ng
  clang libclang-rt-14-dev valgrind time
  chromium
  tmux
  slurm-wlm munge iproute2 util-linux
)

packages=("${run_packages[@]}")
case "${1:-test}" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
