#!/usr/bin/env bash
# Times reruns of kavrin2a-site over its own site of a source tree, side by side with `cat` of
# every .pas, .pp and .inc file of the tree: a fresh run, a rerun after nothing changed and a
# rerun after one unit's declarations changed (a constant of a new name added to its interface
# each time). The tree is copied first, its files' times kept, so that the unit can be changed;
# the best of RUNS runs counts (the fresh run is timed once). It prints each time and its ratio
# to the cat's, against the bounds of once the cat for an unchanged rerun and 1.5 times for a
# changed one.
#
# usage: bench/rerun.sh [TREE [RUNS]]
#   TREE is a Free Pascal source tree (default /usr/share/fpcsrc/3.2.2, Debian's fpc-source), run
#   with --include-path for its rtl/inc, rtl/objpas, rtl/objpas/classes, rtl/objpas/sysutils,
#   rtl/unix, rtl/linux and rtl/x86_64 and the default number of workers; RUNS runs of each
#   (default 3). UNIT names the unit to change, below TREE (default
#   packages/fcl-base/src/ascii85.pp, which no other unit uses); BUILD the build folder (default
#   build-bench), configured as a release; KAVRIN2A_SITE a kavrin2a-site to time in place of the
#   build's own.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build-bench}"
TREE="${1:-/usr/share/fpcsrc/3.2.2}"
RUNS="${2:-3}"
UNIT="${UNIT:-packages/fcl-base/src/ascii85.pp}"
case "$RUNS" in
  '' | *[!0-9]* | 0) echo "usage: bench/rerun.sh [TREE [RUNS]]" >&2; exit 2 ;;
esac
fail() {
  echo "rerun.sh: $1" >&2
  exit 1
}
[ -d "$TREE" ] || fail "no folder $TREE"
[ -f "$TREE/$UNIT" ] || fail "no unit $TREE/$UNIT"
grep -qi '^interface' "$TREE/$UNIT" || fail "$UNIT has no line \"interface\""

if [ -z "${KAVRIN2A_SITE:-}" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKAVRIN2A_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target kavrin2a-site >/dev/null
fi
SITE="${KAVRIN2A_SITE:-$BUILD/kavrin2a-site}"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -a "$TREE" "$WORK/tree"
F="$WORK/tree"
ARGS=()
for D in rtl/inc rtl/objpas rtl/objpas/classes rtl/objpas/sysutils rtl/unix rtl/linux rtl/x86_64; do
  ARGS+=(--include-path "$F/$D")
done
ARGS+=("$F")
find "$F" -type f \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' \) -print0 >"$WORK/files"

# The wall time in microseconds of "$@" into TOOK.
took() {
  local START END
  START=${EPOCHREALTIME/[.,]/}
  "$@"
  END=${EPOCHREALTIME/[.,]/}
  TOOK=$((END - START))
}
# The best of RUNS times of "$@" into BEST; BEFORE, when set, is run (untimed) before each.
best() {
  local I
  BEST=0
  for ((I = 0; I < RUNS; ++I)); do
    if [ -n "${BEFORE:-}" ]; then "$BEFORE"; fi
    took "$@"
    if [ "$BEST" = 0 ] || [ "$TOOK" -lt "$BEST" ]; then BEST=$TOOK; fi
  done
}
catall() { xargs -0 cat <"$WORK/files" >/dev/null; }
# The site's run; status 1 (a unit that did not complete) is accepted.
site() {
  local STATUS=0
  "$SITE" -q -o "$WORK/out" "${ARGS[@]}" >"$WORK/site.txt" || STATUS=$?
  [ "$STATUS" -le 1 ] || fail "kavrin2a-site ended with status $STATUS"
}
touchunit() { touch "$F/$UNIT"; }
CHANGES=0
change() {
  CHANGES=$((CHANGES + 1))
  sed -i "0,/^interface/I s//interface\n\nconst BENCHRERUN$CHANGES = $CHANGES;\n/" "$F/$UNIT"
}
row() {
  awk -v L="$1" -v U="$2" -v C="$CATUS" -v B="${3:-}" 'BEGIN {
    printf "%-36s %7.3f s %7.2f x cat", L, U / 1e6, U / C
    if (B != "") printf "   (bound %s)", B
    printf "\n"
  }'
}

echo "$(tr -cd '\0' <"$WORK/files" | wc -c) .pas, .pp and .inc files," \
  "$(xargs -0 cat <"$WORK/files" | wc -c) bytes; $(nproc) cores"
catall
best catall
CATUS=$BEST
row "cat of the files" "$CATUS"
took site
row "kavrin2a-site, fresh" "$TOOK"
best site
row "rerun, nothing changed" "$BEST" 1
BEFORE=touchunit best site
row "rerun, one unit touched" "$BEST"
BEFORE=change best site
row "rerun, one unit's declarations" "$BEST" 1.5
