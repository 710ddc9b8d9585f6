#!/usr/bin/env bash
# Times a fresh run of kavrin2a-site over the Free Pascal tree with the include folders of its
# run-time library, side by side with a cat of every .pas, .pp and .inc file of the tree, and
# prints for each run its wall time and its ratio to the cat's, user and system time, the peak
# resident memory of the site's process, of its largest worker of each round (the workers that
# document the units, then those that write the site's own pages; their high-water marks, read
# from /proc while it runs) and of the largest process of all (the maximum resident set of GNU
# time), and the bytes of the site against those of the files. The bounds: at most 8 times the
# cat, 64 MiB for the largest process, 5 times the bytes of the files.
#
# usage: bench/sitescale.sh [RUNS]
#   RUNS fresh runs (default 3), each into an empty folder; FPC the tree (default
#   /usr/share/fpcsrc/3.2.2); KAVRIN2A_SITE the program (default build/kavrin2a-site); AGAINST
#   another build's kavrin2a-site, run right after it in every round.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-3}"
FPC="${FPC:-/usr/share/fpcsrc/3.2.2}"
SITE="$(realpath "${KAVRIN2A_SITE:-$ROOT/build/kavrin2a-site}")"
[ -d "$FPC" ] || { echo "sitescale.sh: no folder $FPC" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ARGS=()
for D in inc objpas objpas/classes objpas/sysutils unix linux x86_64; do
  ARGS+=(--include-path "$FPC/rtl/$D")
done
find "$FPC" -type f \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' \) -print0 >"$WORK/files"
SOURCE=$(xargs -0 cat <"$WORK/files" | wc -c)

# Seconds of a command's wall time.
seconds() {
  local S E
  S=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  E=$(date +%s.%N)
  echo "$E - $S" | bc
}

# The high-water mark of resident memory of process $1 in KiB, or nothing once it has ended.
hwm() { awk '/VmHWM/{print $2}' "/proc/$1/status" 2>/dev/null || true; }

# One fresh run of the program $1, named $2, after a cat that took $3 seconds: its wall time and
# ratio to the cat's, user + system time, the peaks of the site's process, of its largest worker
# of each round and of the largest process, and the site's bytes against the files'. A worker
# first seen once every worker of the first round has ended is of the second.
run() {
  local P PID V SITEPID="" PARENT=0 FIRST=0 SECOND=0 ROUND=1 ALIVE S E U SY MAX BYTES WALL
  local -A OF=()
  rm -rf "$WORK/site"
  S=$(date +%s.%N)
  /usr/bin/time -f "%U %S %M" -o "$WORK/times" "$1" -q -o "$WORK/site" "${ARGS[@]}" "$FPC" \
    >/dev/null 2>&1 &
  P=$!
  while kill -0 "$P" 2>/dev/null; do
    [ -n "$SITEPID" ] || SITEPID=$(pgrep -P "$P" | head -1 || true)
    if [ -n "$SITEPID" ]; then
      V=$(hwm "$SITEPID")
      [ -n "$V" ] && [ "$V" -gt "$PARENT" ] && PARENT=$V
      ALIVE=0
      for PID in $(pgrep -P "$SITEPID" || true); do
        [ -n "${OF[$PID]:-}" ] || OF[$PID]=$ROUND
        [ "${OF[$PID]}" = 1 ] && ALIVE=1
        V=$(hwm "$PID")
        [ -n "$V" ] || continue
        if [ "${OF[$PID]}" = 1 ]; then
          [ "$V" -gt "$FIRST" ] && FIRST=$V
        elif [ "$V" -gt "$SECOND" ]; then
          SECOND=$V
        fi
      done
      [ "$ALIVE" = 1 ] || [ "${#OF[@]}" = 0 ] || ROUND=2
    fi
    sleep 0.02
  done
  wait "$P" || true
  E=$(date +%s.%N)
  read -r U SY MAX < <(tail -1 "$WORK/times")
  BYTES=$(du -sb "$WORK/site" | cut -f1)
  WALL=$(echo "$E - $S" | bc)
  printf '%s: wall %.2f s, %.1f times the cat, user+sys %.2f s, ' \
    "$2" "$WALL" "$(echo "$WALL / $3" | bc -l)" "$(echo "$U + $SY" | bc)"
  printf 'peak RSS %d MiB (site) %d MiB (worker of a unit) %d MiB (worker of pages) ' \
    $((PARENT / 1024)) $((FIRST / 1024)) $((SECOND / 1024))
  printf '%d MiB (largest process), site %d MB, %.2f times the files\n' $((MAX / 1024)) \
    $((BYTES / 1000000)) "$(echo "$BYTES / $SOURCE" | bc -l)"
}

echo "$(wc -l < <(tr '\0' '\n' <"$WORK/files")) files, $((SOURCE / 1000000)) MB"
for ((R = 1; R <= RUNS; R++)); do
  CAT=$(seconds sh -c "xargs -0 cat <'$WORK/files'")
  printf 'cat: %.2f s\n' "$CAT"
  run "$SITE" "kavrin2a-site" "$CAT"
  [ -z "${AGAINST:-}" ] || run "$(realpath "$AGAINST")" "against" "$CAT"
done
