#!/usr/bin/env bash
# Times the whole program on the capacity unit side by side with `cat` of the same file, in three
# situations: pages written into an empty folder, a rerun over the same site (every page
# unchanged, so none is written), and a rerun where every page changes (two settings files with
# other colours, taken in turn). Prints the time a run, the ratio to `cat` and the peak resident
# memory of each.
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
SWITCHES='[COMMON]\r\nHINTS=YES\r\nCONSTINFO=YES\r\nTYPEINFO=YES\r\nVARINFO=YES\r\n'
printf "$SWITCHES" >plain.ini
printf "$SWITCHES[COLORS]\r\nBARBACK=#102030\r\nMAINBACK=silver\r\n" >blue.ini
printf "$SWITCHES[COLORS]\r\nBARBACK=#302010\r\nMAINBACK=gray\r\n" >brown.ini
mkdir empty same changing
cp plain.ini empty/kavrin.ini
cp plain.ini same/kavrin.ini

# One run first: it must complete, and it shows what the run writes.
fail() {
  cat console.txt
  echo "$1" >&2
  exit 1
}
(cd same && "$PROGRAM" ../capacity.pas >../console.txt) || fail "the run did not complete"
grep -q 'all memory was released exactly' console.txt || fail "the memory report is not exact"
echo "unit: $(wc -l <capacity.pas) lines, $(wc -c <capacity.pas) bytes;" \
  "$(ls -1 same/*.htm | wc -l) pages, $(cat same/*.htm | wc -c) bytes written"

# Seconds of N runs of the program in FOLDER, each prepared by STEP (not timed).
STEP=
CHANGE=0
prepare() {
  case "$STEP" in
    empty) rm -f -- *.htm ;;
    changing)
      CHANGE=$((1 - CHANGE))
      if [ "$CHANGE" = 1 ]; then cp ../blue.ini kavrin.ini; else cp ../brown.ini kavrin.ini; fi
      ;;
  esac
}
timed() {
  local N=$1
  shift
  local SUM=0
  for ((I = 0; I < N; ++I)); do
    prepare
    local START=$EPOCHREALTIME
    "$@" >/dev/null
    local END=$EPOCHREALTIME
    SUM=$(echo "$SUM $START $END" | awk '{ printf "%.6f", $1 + $3 - $2 }')
  done
  echo "$SUM"
}

PER=$((RUNS / ROUNDS > 0 ? RUNS / ROUNDS : 1))
TOTAL=$((PER * ROUNDS))

# Peak resident set in KiB, from the kernel's accounting of the finished process.
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1
  else
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
  fi
}

printf '%-26s %12s %12s %8s %10s\n' situation kavrin2a cat ratio 'peak RSS'
for SITUATION in empty same changing; do
  cd "$WORK/$SITUATION"
  STEP=$SITUATION
  [ "$SITUATION" = changing ] && cp ../plain.ini kavrin.ini && "$PROGRAM" ../capacity.pas >/dev/null
  TPROG=0
  TCAT=0
  for ((R = 0; R < ROUNDS; ++R)); do
    TCAT=$(echo "$TCAT $(timed "$PER" cat ../capacity.pas)" | awk '{ printf "%.6f", $1 + $2 }')
    TPROG=$(echo "$TPROG $(timed "$PER" "$PROGRAM" ../capacity.pas)" | awk '{ printf "%.6f", $1 + $2 }')
  done
  prepare
  RSS=$(peak "$PROGRAM" ../capacity.pas)
  case "$SITUATION" in
    empty) LABEL="empty folder" ;;
    same) LABEL="rerun, pages unchanged" ;;
    changing) LABEL="rerun, every page changes" ;;
  esac
  awk -v L="$LABEL" -v N="$TOTAL" -v P="$TPROG" -v C="$TCAT" -v R="$RSS" 'BEGIN {
    printf "%-26s %9.3f ms %9.3f ms %8.2f %6.2f MiB\n", L, 1000 * P / N, 1000 * C / N, P / C, R / 1024
  }'
done
echo "($TOTAL runs of each, in $ROUNDS alternating rounds)"
