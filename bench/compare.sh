#!/usr/bin/env bash
# Times the whole program on the capacity unit side by side with its floor, a static program that
# reads the unit whole and writes the very same page bytes, held in its own image (bench/floor.py
# generates them for bench/floor.cpp): what no run that makes the site can beat. Three situations:
#   empty folder               the program against the naive floor, which opens each page without
#                              truncating it and writes it in one piece; each run in an emptied
#                              folder (the emptying is not timed);
#   rerun, pages unchanged     over the same site: the program reads the old pages and writes none,
#                              the naive floor writes the same bytes into them;
#   rerun, every page changes  two settings files with other colours, taken in turn, against the
#                              replacing floor, which writes each page as a new file under a
#                              temporary name, exchanges it with the old page in one step and
#                              removes the old page; there is one such floor for each settings
#                              file, taken in turn as well, and it leaves out the pages that hold
#                              no colour (the frameset), which the program does not write either.
# `cat` of the unit is timed beside them. The ratio is that of the mean times, and again that of
# the median ones, which a burst of the machine's other work moves less. Then one run of each in
# every situation is measured for figures that do not drift: instructions (callgrind's total),
# minor page faults and peak resident memory. Before any timing, each floor is run in a scratch
# folder and must write exactly the pages of the program.
#
# usage: bench/compare.sh [--dense] [RUNS]
#   RUNS runs of each, in alternating rounds (default 1000); --dense takes the unit whose lines are
#   nearly all interface (see bench/genunit.py) in place of the one with an implementation part.
# BUILD names the build folder (default build-bench); it is configured and built as a release, and
# the floors are generated and built under BUILD/floor/ with the compiler and release flags of its
# cache.
# AGAINST names another build of the program (one with -DKAVRIN2A_PLAIN=ON, say), which must write
# the same pages: it is timed in the same rounds, right after the program, over folders of its
# own, and a second table gives the median time of each, the ratio of the medians and, as the
# spread, the least and the most of the ratio of the two medians of one round over the rounds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build-bench}"
SHAPE=()
SHAPENAME=capacity
if [ "${1:-}" = "--dense" ]; then
  SHAPE=(--dense)
  SHAPENAME=dense
  shift
fi
RUNS="${1:-1000}"
ROUNDS=10
case "$RUNS" in
  '' | *[!0-9]*) echo "usage: bench/compare.sh [--dense] [RUNS]" >&2; exit 2 ;;
esac

fail() {
  echo "compare.sh: $1" >&2
  exit 1
}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKAVRIN2A_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target kavrin2a >/dev/null
PROGRAM="$BUILD/kavrin2a"
AGAINST="${AGAINST:-}"
[ -z "$AGAINST" ] || [ -x "$AGAINST" ] || fail "AGAINST names no program: $AGAINST"

# The compiler and flags of the program's release build, from the cache.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
CXX="$(cached CMAKE_CXX_COMPILER)"
read -r -a CXXFLAGS <<<"$(cached CMAKE_CXX_FLAGS) $(cached CMAKE_CXX_FLAGS_RELEASE)"
CXXFLAGS+=(-Wall -Wextra -Wpedantic -std=c++20 -static)

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
UNIT="$WORK/capacity.pas"
python3 "$ROOT/bench/genunit.py" "${SHAPE[@]}" "$UNIT"
SWITCHES='[COMMON]\r\nHINTS=YES\r\nCONSTINFO=YES\r\nTYPEINFO=YES\r\nVARINFO=YES\r\n'
printf '%b' "$SWITCHES" >plain.ini
printf '%b' "${SWITCHES}[COLORS]\r\nBARBACK=#102030\r\nMAINBACK=silver\r\n" >blue.ini
printf '%b' "${SWITCHES}[COLORS]\r\nBARBACK=#302010\r\nMAINBACK=gray\r\n" >brown.ini

# The site of each settings file, written into an empty folder; each run must complete and give
# all its memory back.
for INI in plain blue brown; do
  mkdir "site-$INI"
  cp "$INI.ini" "site-$INI/kavrin.ini"
  (cd "site-$INI" && "$PROGRAM" "$UNIT" >../console.txt) || {
    cat console.txt
    fail "the run with $INI.ini did not complete"
  }
  grep -q 'all memory was released exactly' console.txt || {
    cat console.txt
    fail "the memory report of the run with $INI.ini is not exact"
  }
done
PAGES=()
for F in site-plain/*; do
  [ -f "$F" ] && [ "${F##*/}" != kavrin.ini ] && PAGES+=("${F##*/}")
done
[ "${#PAGES[@]}" -gt 0 ] || fail "the run wrote no page"
echo "unit: $(wc -l <"$UNIT") lines, $(wc -c <"$UNIT") bytes;" \
  "${#PAGES[@]} pages, $(cd site-plain && cat -- "${PAGES[@]}" | wc -c) bytes written"

# Fails unless folder $1 holds just the pages, apart from "kavrin.ini", each the same bytes as
# in folder $2.
samesite() {
  local F
  for F in "$1"/* "$1"/.[!.]* "$1"/..?*; do
    [ -e "$F" ] || [ -L "$F" ] || continue
    case "${F##*/}" in kavrin.ini) continue ;; esac
    [[ " ${PAGES[*]} " == *" ${F##*/} "* ]] || fail "$1 holds ${F##*/}, which is not a page"
  done
  for F in "${PAGES[@]}"; do
    [ -f "$1/$F" ] || fail "$1 lacks the page $F"
    cmp -s "$1/$F" "$2/$F" || fail "$1/$F differs from $2/$F"
  done
}
samesite site-blue site-blue
samesite site-brown site-brown
if [ -n "$AGAINST" ]; then
  mkdir against
  cp plain.ini against/kavrin.ini
  (cd against && "$AGAINST" "$UNIT" >/dev/null) || fail "the run of $AGAINST did not complete"
  samesite against site-plain
fi
CHANGING=0
for F in "${PAGES[@]}"; do
  cmp -s "site-blue/$F" "site-brown/$F" || CHANGING=$((CHANGING + 1))
done
[ "$CHANGING" -gt 0 ] || fail "the colours change no page"

# The floors: the naive one of the plain site, a replacing one of each coloured site that runs over
# the other and so writes only the pages that change with the colours, as the program does.
FLOORS="$BUILD/floor/$SHAPENAME"
floor() {
  mkdir -p "$FLOORS/$1"
  python3 "$ROOT/bench/floor.py" "${@:3}" "$UNIT" "site-$2" "$FLOORS/$1/floorsite.h"
  "$CXX" "${CXXFLAGS[@]}" -I"$FLOORS/$1" "$ROOT/bench/floor.cpp" -o "$FLOORS/$1/floor"
}
floor naive plain
floor blue blue --replacing --over site-brown
floor brown brown --replacing --over site-blue
NAIVE="$FLOORS/naive/floor"
REPLACING=("$FLOORS/brown/floor" "$FLOORS/blue/floor")
COLOURS=(brown blue)

# Each floor in a scratch folder: the naive one into an empty folder and over its own site, the
# replacing ones in turn over the brown site.
mkdir naive replacing
(cd naive && "$NAIVE" "$UNIT") || fail "the naive floor did not complete"
samesite naive site-plain
(cd naive && "$NAIVE" "$UNIT") || fail "the naive floor did not complete over its site"
samesite naive site-plain
(cd site-brown && cp -- "${PAGES[@]}" ../replacing)
for TURN in 1 0 1; do
  (cd replacing && "${REPLACING[TURN]}" "$UNIT") ||
    fail "the ${COLOURS[TURN]} floor did not complete"
  samesite replacing "site-${COLOURS[TURN]}"
done
echo "floors: each writes exactly the pages of the program;" \
  "$CHANGING of the ${#PAGES[@]} pages change with the colours"

# Each situation has a folder for the program and one for the floor, both holding the plain site
# at first, or where the pages change, the brown one; `cat` runs in WORK.
for SITUATION in empty same changing; do
  INI=plain
  [ "$SITUATION" = changing ] && INI=brown
  for WHO in kavrin2a floor ${AGAINST:+against}; do
    mkdir -p "run/$SITUATION/$WHO"
    cp "$INI.ini" "run/$SITUATION/$WHO/kavrin.ini"
    (cd "site-$INI" && cp -- "${PAGES[@]}" "../run/$SITUATION/$WHO")
  done
done

# Gets the next run of WHO in SITUATION ready, untimed: the folder is emptied, or the colours are
# taken in turn (for the floor, by its command RUN).
KTURN=0
ATURN=0
FTURN=0
prepare() {
  case "$SITUATION:$1" in
    *:cat) ;;
    empty:*) rm -f -- "${PAGES[@]}" ;;
    changing:kavrin2a)
      KTURN=$((1 - KTURN))
      cp "$WORK/${COLOURS[KTURN]}.ini" kavrin.ini
      ;;
    changing:against)
      ATURN=$((1 - ATURN))
      cp "$WORK/${COLOURS[ATURN]}.ini" kavrin.ini
      ;;
    changing:floor)
      FTURN=$((1 - FTURN))
      RUN=("${REPLACING[FTURN]}" "$UNIT")
      ;;
  esac
}
# Goes into the folder of WHO in SITUATION and sets RUN, its command.
enter() {
  case "$1" in
    cat) cd "$WORK" && RUN=(cat "$UNIT") ;;
    kavrin2a) cd "$WORK/run/$SITUATION/kavrin2a" && RUN=("$PROGRAM" "$UNIT") ;;
    against) cd "$WORK/run/$SITUATION/against" && RUN=("$AGAINST" "$UNIT") ;;
    floor) cd "$WORK/run/$SITUATION/floor" && RUN=("$NAIVE" "$UNIT") ;;
  esac
}

# Adds the microseconds of N runs of WHO in SITUATION to the total of WHO, and each run's to the
# lists of WHO, all runs and this round's, one a line.
declare -A TOTALUS EACHUS ROUNDUS
timed() {
  local I START END
  enter "$1"
  for ((I = 0; I < $2; ++I)); do
    prepare "$1"
    START=${EPOCHREALTIME/[.,]/}
    "${RUN[@]}" >/dev/null || fail "a run of $1 did not complete"
    END=${EPOCHREALTIME/[.,]/}
    TOTALUS[$1]=$((TOTALUS[$1] + END - START))
    EACHUS[$1]+="$((END - START))"$'\n'
    ROUNDUS[$1]+="$((END - START))"$'\n'
  done
}

PER=$((RUNS / ROUNDS > 0 ? RUNS / ROUNDS : 1))
TOTAL=$((PER * ROUNDS))
declare -A LABELS KINDS
LABELS=([empty]="empty folder" [same]="rerun, pages unchanged"
  [changing]="rerun, every page changes")
KINDS=([empty]=naive [same]=naive [changing]=replacing)

# The median of the microseconds in the list $1, one a line.
medianof() { sort -n <<<"${1%$'\n'}" | awk '{ T[NR] = $1 } END { print T[int((NR + 1) / 2)] }'; }
# The median of the microseconds of the runs of WHO.
median() { medianof "${EACHUS[$1]}"; }
declare -A AGAINSTROW

echo
printf '%-26s %12s %12s %-10s %7s %12s %9s\n' situation kavrin2a floor "floor is" ratio cat \
  "median"
for SITUATION in empty same changing; do
  TOTALUS=([cat]=0 [kavrin2a]=0 [floor]=0)
  EACHUS=([cat]="" [kavrin2a]="" [floor]="" [against]="")
  RATIOS=""
  for ((R = 0; R < ROUNDS; ++R)); do
    ROUNDUS=([kavrin2a]="" [against]="")
    for WHO in cat kavrin2a ${AGAINST:+against} floor; do timed "$WHO" "$PER"; done
    [ -z "$AGAINST" ] ||
      RATIOS+="$(medianof "${ROUNDUS[kavrin2a]}") $(medianof "${ROUNDUS[against]}")"$'\n'
  done
  samesite "$WORK/run/$SITUATION/floor" "$WORK/run/$SITUATION/kavrin2a"
  if [ -n "$AGAINST" ]; then
    samesite "$WORK/run/$SITUATION/against" "$WORK/run/$SITUATION/kavrin2a"
    AGAINSTROW[$SITUATION]="$(median kavrin2a) $(median against) $(awk '{ R = $1 / $2
      if (NR == 1 || R < LO) LO = R
      if (NR == 1 || R > HI) HI = R } END { print LO, HI }' <<<"${RATIOS%$'\n'}")"
  fi
  awk -v L="${LABELS[$SITUATION]}" -v K="${KINDS[$SITUATION]}" -v N="$TOTAL" \
    -v P="${TOTALUS[kavrin2a]}" -v F="${TOTALUS[floor]}" -v C="${TOTALUS[cat]}" \
    -v MP="$(median kavrin2a)" -v MF="$(median floor)" 'BEGIN {
    printf "%-26s %9.3f ms %9.3f ms %-10s %7.2f %9.3f ms %9.2f\n", L, P / N / 1000, F / N / 1000,
      K, P / F, C / N / 1000, MP / MF
  }'
done
echo "($TOTAL runs of each, in $ROUNDS alternating rounds; the ratio of the mean times, and of the"
echo " median ones, which a burst of the machine's other work moves less)"
# The instructions, minor page faults and peak resident set in KiB of one run of WHO in
# SITUATION, into FIGURES; the instructions are "-" without valgrind.
VALGRIND="$(command -v valgrind || true)"
measure() {
  local INSTR=- FAULTS
  enter "$1"
  if [ -n "$VALGRIND" ]; then
    prepare "$1"
    INSTR=$("$VALGRIND" --tool=callgrind --callgrind-out-file=/dev/null "${RUN[@]}" 2>&1 \
      >/dev/null | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p') || fail "callgrind failed on $1"
    [ -n "$INSTR" ] || fail "callgrind gave no total for $1"
  fi
  prepare "$1"
  if [ -x /usr/bin/time ]; then
    FAULTS=$(/usr/bin/time -f '%R %M' "${RUN[@]}" 2>&1 >/dev/null | tail -n 1)
  else
    FAULTS=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
USAGE = resource.getrusage(resource.RUSAGE_CHILDREN)
print(USAGE.ru_minflt, USAGE.ru_maxrss)' "${RUN[@]}")
  fi
  FIGURES="$INSTR $FAULTS"
}

echo
printf '%-26s %25s %19s %23s\n' "one run" instructions "minor faults" "peak RSS"
printf '%-26s %12s %12s %9s %9s %11s %11s\n' "" kavrin2a floor kavrin2a floor kavrin2a floor
for SITUATION in empty same changing; do
  measure kavrin2a
  K="$FIGURES"
  measure floor
  awk -v L="${LABELS[$SITUATION]}" -v K="$K" -v F="$FIGURES" 'BEGIN {
    split(K, A, " ")
    split(F, B, " ")
    printf "%-26s %12s %12s %9d %9d %7.2f MiB %7.2f MiB\n", L, A[1], B[1], A[2], B[2],
      A[3] / 1024, B[3] / 1024
  }'
done
[ -n "$VALGRIND" ] || echo "(no valgrind on this machine: instructions not counted)"
echo "(the floor is the naive one but where every page changes, there the replacing one)"

if [ -n "$AGAINST" ]; then
  echo
  echo "against: $AGAINST"
  printf '%-26s %12s %12s %7s %15s %25s\n' situation kavrin2a against ratio "over the rounds" \
    instructions
  for SITUATION in empty same changing; do
    measure kavrin2a
    K="$FIGURES"
    measure against
    awk -v L="${LABELS[$SITUATION]}" -v A="${AGAINSTROW[$SITUATION]}" -v K="$K" -v G="$FIGURES" '
    BEGIN {
      split(A, F, " ")
      split(K, I, " ")
      split(G, J, " ")
      printf "%-26s %9.3f ms %9.3f ms %7.3f %7.3f - %.3f %12s %12s\n", L, F[1] / 1000,
        F[2] / 1000, F[1] / F[2], F[3], F[4], I[1], J[1]
    }'
  done
  echo "(the medians of all runs and their ratio, the least and the most ratio of the medians of"
  echo " one round, and the instructions of one run of each)"
fi
