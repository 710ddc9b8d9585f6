#!/usr/bin/env bash
# Times the whole program on the capacity unit side by side with `cat` of the same file, and
# shows the peak resident memory of both.
#
# usage: bench/compare.sh [--dense] [RUNS]
#   RUNS runs of each, in alternating rounds (default 1000); --dense takes the unit whose lines are
#   nearly all interface (see bench/genunit.py) in place of the one with an implementation part.
# BUILD names the build folder (default build-bench); it is configured and built as a release.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build-bench}"
SHAPE=()
if [ "${1:-}" = "--dense" ]; then
  SHAPE=(--dense)
  shift
fi
RUNS="${1:-1000}"
ROUNDS=10

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKAVRIN2A_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target kavrin2a >/dev/null
PROGRAM="$BUILD/kavrin2a"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
python3 "$ROOT/bench/genunit.py" "${SHAPE[@]}" capacity.pas
printf '[COMMON]\r\nHINTS=YES\r\nCONSTINFO=YES\r\nTYPEINFO=YES\r\nVARINFO=YES\r\n' >kavrin.ini

# One run first: it must complete, and it shows what the run writes.
fail() {
  cat console.txt
  echo "$1" >&2
  exit 1
}
"$PROGRAM" capacity.pas >console.txt || fail "the run did not complete"
grep -q 'all memory was released exactly' console.txt || fail "the memory report is not exact"
echo "unit: $(wc -l <capacity.pas) lines, $(wc -c <capacity.pas) bytes;" \
  "$(ls -1 ./*.htm | wc -l) pages, $(cat ./*.htm | wc -c) bytes written"

# Seconds for N runs of a command, its output dropped.
timed() {
  local N=$1
  shift
  local START=$EPOCHREALTIME
  for ((I = 0; I < N; ++I)); do "$@" >/dev/null; done
  local END=$EPOCHREALTIME
  echo "$START $END" | awk '{ printf "%.6f", $2 - $1 }'
}

PER=$((RUNS / ROUNDS > 0 ? RUNS / ROUNDS : 1))
TPROG=0
TCAT=0
for ((R = 0; R < ROUNDS; ++R)); do
  TCAT=$(echo "$TCAT $(timed "$PER" cat capacity.pas)" | awk '{ printf "%.6f", $1 + $2 }')
  TPROG=$(echo "$TPROG $(timed "$PER" "$PROGRAM" capacity.pas)" | awk '{ printf "%.6f", $1 + $2 }')
done
TOTAL=$((PER * ROUNDS))

# Peak resident set in KiB, from the kernel's accounting of the finished process.
peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
if [ -x /usr/bin/time ]; then
  RSSPROG=$(peak "$PROGRAM" capacity.pas)
  RSSCAT=$(peak cat capacity.pas)
else
  RSSPROG=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$PROGRAM" capacity.pas)
  RSSCAT=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' cat capacity.pas)
fi

awk -v N="$TOTAL" -v P="$TPROG" -v C="$TCAT" -v RP="$RSSPROG" -v RC="$RSSCAT" 'BEGIN {
  printf "kavrin2a: %8.3f ms a run   peak RSS %6.2f MiB\n", 1000 * P / N, RP / 1024
  printf "cat     : %8.3f ms a run   peak RSS %6.2f MiB\n", 1000 * C / N, RC / 1024
  printf "ratio to cat: %.2f (%d runs each)\n", P / C, N
}'
