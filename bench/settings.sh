#!/usr/bin/env bash
# Times the whole program on a tiny unit with a "kavrin.ini" of 10,000 and of 80,000 section
# headers, and shows the time per 1,000 headers and the peak resident memory of each. The time per
# 1,000 is taken over that of an empty "kavrin.ini", so that starting the process and writing the
# pages do not count; reading the settings takes time in proportion to the file, so both figures
# come out about equal.
#
# usage: bench/settings.sh [RUNS]
#   RUNS runs on each file (default 5); the best of them is shown.
# BUILD names the build folder (default build-bench); it is configured and built as a release.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build-bench}"
RUNS="${1:-5}"
SIZES=(10000 80000)

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKAVRIN2A_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target kavrin2a >/dev/null
PROGRAM="$BUILD/kavrin2a"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
printf 'unit U;\ninterface\nimplementation\nend.\n' >u.pas

# A settings file of N headers "[S1]" to "[SN]", each line ended by CR LF.
headers() { awk -v N="$1" 'BEGIN { for (I = 1; I <= N; ++I) printf "[S%d]\r\n", I }'; }

# Seconds of the fastest of RUNS runs of the program on u.pas, its output dropped.
best() {
  local BEST=""
  for ((I = 0; I < RUNS; ++I)); do
    local START=$EPOCHREALTIME
    "$PROGRAM" u.pas >/dev/null
    local END=$EPOCHREALTIME
    BEST=$(echo "$START $END ${BEST:-inf}" | awk '{ T = $2 - $1; printf "%.6f", T < $3 ? T : $3 }')
  done
  echo "$BEST"
}

# Peak resident set in KiB, from the kernel's accounting of the finished process.
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' "$PROGRAM" u.pas 2>&1 >/dev/null | tail -n 1
  else
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$PROGRAM" u.pas
  fi
}

printf '%9s %11s %12s %16s %13s\n' headers "ini bytes" "best of $RUNS" "per 1,000 hdrs" "peak RSS"
BASE=""
for N in 0 "${SIZES[@]}"; do
  headers "$N" >kavrin.ini
  "$PROGRAM" u.pas >/dev/null || { echo "the run on $N headers did not complete" >&2; exit 1; }
  T=$(best)
  RSS=$(peak)
  BASE="${BASE:-$T}"
  awk -v N="$N" -v B="$(wc -c <kavrin.ini)" -v T="$T" -v T0="$BASE" -v R="$RSS" 'BEGIN {
    PER = N > 0 ? sprintf("%13.3f ms", 1e6 * (T - T0) / N) : sprintf("%16s", "(base)")
    printf "%9d %11d %10.1f ms %s %9.2f MiB\n", N, B, 1000 * T, PER, R / 1024
  }'
done
