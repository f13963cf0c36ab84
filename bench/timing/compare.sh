#!/bin/sh
# Runs the timing program of a Linux build and of a Windows build (under Wine) one after the
# other, both pinned to one core, and prints each case's times and the Windows/Linux ratio.
#   bench/timing/compare.sh [linux build dir] [windows build dir] [core]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
linux_build=${1:-build/bench}
windows_build=${2:-build/windows}
core=${3:-2}
linux_out=$(mktemp) windows_out=$(mktemp)
trap 'rm -f "$linux_out" "$windows_out"' EXIT
taskset -c "$core" "$linux_build/bench/timing/clib_platform_timing" 2>"$linux_out"
taskset -c "$core" "$here/../../cmake/wine-run.sh" \
  "$windows_build/bench/timing/clib_platform_timing.exe" 2>&1 >/dev/null | tr -d '\r' >"$windows_out"
grep '^#' "$linux_out" || true
printf '%-45s %12s %12s %8s\n' case "linux ns" "windows ns" ratio
awk 'NR == FNR { linux[$1] = $2; next }
     $1 in linux && $1 !~ /^#/ { printf "%-45s %12.1f %12.1f %8.2f\n", $1, linux[$1], $2, $2 / linux[$1] }' \
  "$linux_out" "$windows_out"
