#!/usr/bin/env bash
# Times the documenting of a whole source tree: kavrin2a-site with 1, 2, 4 and all cores' workers,
# side by side with the shell loop that a user would write without it, which runs kavrin2a once
# for each unit in a folder of its own (mkdir, copy kavrin.ini, run). Every run starts in an empty
# folder (the emptying is not timed); the best of RUNS runs counts. It prints units per second,
# the ratios against the targets and the peak resident memory, and checks that every unit folder
# of the site holds the very bytes of the loop's folder of that unit.
#
# usage: bench/site.sh [FOLDER [RUNS]]
#   FOLDER is searched for units as kavrin2a-site searches it (default /usr/share/fpcsrc, the Free
#   Pascal sources of Debian's fpc-source package, installed with apt-get when missing); RUNS runs
#   of each (default 3). SETTINGS names the kavrin.ini of every unit (default examples/kavrin.ini,
#   every switch on); BUILD the build folder (default build-bench), configured as a release;
#   KAVRIN2A_SITE a kavrin2a-site to time in place of the build's own.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build-bench}"
SETTINGS="$(realpath "${SETTINGS:-$ROOT/examples/kavrin.ini}")"
FOLDER="${1:-/usr/share/fpcsrc}"
RUNS="${2:-3}"
case "$RUNS" in
  '' | *[!0-9]* | 0) echo "usage: bench/site.sh [FOLDER [RUNS]]" >&2; exit 2 ;;
esac

fail() {
  echo "site.sh: $1" >&2
  exit 1
}

if [ ! -d "$FOLDER" ] && [ "$FOLDER" = /usr/share/fpcsrc ]; then
  echo "installing Debian's fpc-source for its units"
  SUDO=()
  [ "$(id -u)" = 0 ] || SUDO=(sudo)
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq fpc-source >/dev/null
fi
[ -d "$FOLDER" ] || fail "no folder $FOLDER"
FOLDER="$(realpath "$FOLDER")"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKAVRIN2A_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target kavrin2a kavrin2a-site >/dev/null
PROGRAM="$BUILD/kavrin2a"
SITE="${KAVRIN2A_SITE:-$BUILD/kavrin2a-site}"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The loop into folder $1: each unit into $1/REL, REL its path under FOLDER without the
# extension. A unit that ends on a fatal diagnostic is counted in FATAL; any other failure stops.
loop() {
  local F D STATUS
  FATAL=0
  while IFS= read -r -d '' F; do
    D="$1/${F#"$FOLDER"/}"
    D="${D%.*}"
    mkdir -p "$D" && cp "$SETTINGS" "$D/kavrin.ini"
    STATUS=0
    (cd "$D" && "$PROGRAM" "$F" >/dev/null) || STATUS=$?
    case "$STATUS" in
      0) ;;
      1) FATAL=$((FATAL + 1)) ;;
      *) fail "kavrin2a ended with status $STATUS on $F" ;;
    esac
  done <"$WORK/units"
}

# The site of FOLDER into folder $2 with $1 workers; status 1 (a unit that did not complete) is
# accepted, as the loop accepts fatal ends.
site() {
  local STATUS=0
  "$SITE" -q -j "$1" -o "$2" --ini "$SETTINGS" "$FOLDER" >"$WORK/site.txt" || STATUS=$?
  if [ "$STATUS" -gt 1 ]; then
    tail -n 5 "$WORK/site.txt"
    fail "kavrin2a-site -j $1 ended with status $STATUS"
  fi
}

# The units, in byte order of their paths, as kavrin2a-site takes them: the sources that its
# index.json names (symbolic links are not followed, programs and libraries are left out), the
# JSON escapes of quotes and backslashes in a path undone.
site "$(nproc)" "$WORK/probe"
sed -n 's/^{"path": "\(\([^"\\]\|\\.\)*\)".*/\1/p' "$WORK/probe/index.json" |
  sed 's/\\\(.\)/\1/g' | tr '\n' '\0' >"$WORK/units"
rm -rf "$WORK/probe"
UNITS=$(tr -cd '\0' <"$WORK/units" | wc -c)
[ "$UNITS" -gt 0 ] || fail "no unit under $FOLDER"
echo "$UNITS units under $FOLDER, $(xargs -0 cat <"$WORK/units" | wc -c) bytes;" \
  "settings $SETTINGS; $(nproc) cores"

# The best wall time in microseconds of RUNS runs of "$@" OUT, each into an empty folder OUT, into
# BEST.
best() {
  local I START END
  BEST=0
  for ((I = 0; I < RUNS; ++I)); do
    rm -rf "$WORK/out"
    START=${EPOCHREALTIME/[.,]/}
    "$@" "$WORK/out"
    END=${EPOCHREALTIME/[.,]/}
    if [ "$BEST" = 0 ] || [ $((END - START)) -lt "$BEST" ]; then BEST=$((END - START)); fi
  done
}

# The peak resident memory in KiB of the command "$@": the largest of the process and of every
# child that it waited for (the maximum resident set size of wait4). GNU time is small enough that
# its own memory before it starts the command does not show; python's would.
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' -o "$WORK/rss.txt" "$@" >/dev/null || true
    tail -n 1 "$WORK/rss.txt"
    return
  fi
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}
mib() { awk -v K="$1" 'BEGIN { printf "%.2f MiB", K / 1024 }'; }

# A line of the table: what ran, its best wall time in microseconds, and its ratio to the time
# in microseconds of what it is compared with, named by $4.
row() {
  awk -v L="$1" -v U="$2" -v B="${3:-}" -v W="${4:-}" -v N="$UNITS" 'BEGIN {
    printf "%-24s %8.2f s %9.0f units/s", L, U / 1e6, N / (U / 1e6)
    if (B != "") printf "   %5.2f x %s", B / U, W
    printf "\n"
  }'
}

echo
best loop
LOOPUS=$BEST
row "loop of kavrin2a" "$LOOPUS"
echo "(best of $RUNS runs each, into an empty folder; $FATAL units end on a fatal diagnostic)"
LARGEST="$(xargs -0 stat -c '%s %n' <"$WORK/units" | sort -n | tail -n 1 | cut -d ' ' -f 2-)"
mkdir "$WORK/one"
cp "$SETTINGS" "$WORK/one/kavrin.ini"
ONERSS=$(cd "$WORK/one" && peak "$PROGRAM" "$LARGEST")
echo "peak RSS of kavrin2a on the largest unit, ${LARGEST#"$FOLDER"/}: $(mib "$ONERSS")"

# Every unit folder of the site holds what the loop's run of that unit left; the site's own files
# are the shell, the project pages and data, the framesets and the list of what it wrote.
loop "$WORK/loop"
site "$(nproc)" "$WORK/site"
diff -rq "$WORK/loop" "$WORK/site" |
  grep -Ev "^Only in $WORK/site: (index\.htm|units\.htm|names\.htm|hierarchy\.htm|coverage\.htm|index\.json|kavrin2a-.*|\.kavrin2a-site)$" \
    >"$WORK/differences" || true
if [ -s "$WORK/differences" ]; then
  head -n 20 "$WORK/differences"
  fail "unit folders of the site differ from those of single runs"
fi
rm -rf "$WORK/loop" "$WORK/site"
echo "every unit folder of the site equals the loop's"

ALL=$(nproc)
JOBS=(1 2 4)
case " ${JOBS[*]} " in *" $ALL "*) ;; *) JOBS+=("$ALL") ;; esac
declare -A SITEUS
for J in "${JOBS[@]}"; do
  best site "$J"
  SITEUS[$J]=$BEST
  if [ "$J" = 1 ]; then
    row "kavrin2a-site -j 1" "$BEST" "$LOOPUS" "the loop (target 1.5)"
  elif [ "$J" = 4 ]; then
    row "kavrin2a-site -j 4" "$BEST" "${SITEUS[1]}" "-j 1 (target 2.4)"
  else
    row "kavrin2a-site -j $J" "$BEST" "${SITEUS[1]}" "-j 1"
  fi
done
# The worker's own peak: its high-water mark of resident memory (VmHWM), read from /proc while it
# runs, until it ends; the site's process, which gathers every unit's names for the project pages,
# is measured apart, as the maximum resident set size of the whole run.
workerpeak() {
  "$@" >/dev/null &
  local SITEPID=$! HWM=0 KB
  while kill -0 "$SITEPID" 2>/dev/null; do
    for CHILD in $(pgrep -P "$SITEPID" || true); do
      KB=$(awk '/^VmHWM:/ { print $2 }' /proc/"$CHILD"/status 2>/dev/null || true)
      if [ -n "$KB" ] && [ "$KB" -gt "$HWM" ]; then HWM=$KB; fi
    done
    sleep 0.01
  done
  wait "$SITEPID" || true
  echo "$HWM"
}
WORKERRSS=$(workerpeak "$SITE" -q -j 1 -o "$WORK/rss-worker" --ini "$SETTINGS" "$FOLDER")
SITERSS=$(peak "$SITE" -q -j 1 -o "$WORK/rss" --ini "$SETTINGS" "$FOLDER")
echo "peak RSS of the worker of -j 1: $(mib "$WORKERRSS") (target 4 MiB);" \
  "of the whole run, the site's process included: $(mib "$SITERSS")"
