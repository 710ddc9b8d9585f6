#!/usr/bin/env bash
# Times a fresh run of kavrin2a-site over the Free Pascal tree with the include folders of its
# run-time library, side by side with a cat of every .pas, .pp and .inc file of the tree, and
# prints for each run its wall time, user and system time, the peak resident memory of the site's
# process and of its largest worker (their high-water marks, read from /proc while it runs) and the
# bytes of the site against those of the files.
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

# One fresh run of the program $1, named $2: its wall time, user + system time, the peaks of the
# site's process and of its largest worker, and the site's bytes against the files'.
run() {
  local P PID V SITEPID="" PARENT=0 WORKER=0 S E U SY BYTES
  rm -rf "$WORK/site"
  S=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$WORK/times" "$1" -q -o "$WORK/site" "${ARGS[@]}" "$FPC" \
    >/dev/null 2>&1 &
  P=$!
  while kill -0 "$P" 2>/dev/null; do
    [ -n "$SITEPID" ] || SITEPID=$(pgrep -P "$P" | head -1 || true)
    if [ -n "$SITEPID" ]; then
      V=$(awk '/VmHWM/{print $2}' "/proc/$SITEPID/status" 2>/dev/null || true)
      [ -n "$V" ] && [ "$V" -gt "$PARENT" ] && PARENT=$V
      for PID in $(pgrep -P "$SITEPID" || true); do
        V=$(awk '/VmHWM/{print $2}' "/proc/$PID/status" 2>/dev/null || true)
        [ -n "$V" ] && [ "$V" -gt "$WORKER" ] && WORKER=$V
      done
    fi
    sleep 0.02
  done
  wait "$P" || true
  E=$(date +%s.%N)
  read -r U SY < <(tail -1 "$WORK/times")
  BYTES=$(du -sb "$WORK/site" | cut -f1)
  printf '%s: wall %.2f s, user+sys %.2f s, peak RSS %d MiB (site) %d MiB (largest worker), ' \
    "$2" "$(echo "$E - $S" | bc)" "$(echo "$U + $SY" | bc)" $((PARENT / 1024)) $((WORKER / 1024))
  printf 'site %d MB, %.2f times the files\n' $((BYTES / 1000000)) \
    "$(echo "$BYTES / $SOURCE" | bc -l)"
}

echo "$(wc -l < <(tr '\0' '\n' <"$WORK/files")) files, $((SOURCE / 1000000)) MB"
for ((R = 1; R <= RUNS; R++)); do
  printf 'cat: %.2f s\n' "$(seconds sh -c "xargs -0 cat <'$WORK/files'")"
  run "$SITE" "kavrin2a-site"
  [ -z "${AGAINST:-}" ] || run "$(realpath "$AGAINST")" "against"
done
