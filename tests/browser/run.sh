#!/bin/sh
# Makes a site from the example project and walks it in headless chromium (walk.js): every link
# of the pages named below must lead to a page that loads.
#   run.sh unit KAVRIN2A EXAMPLES       the frameset of one unit documented by kavrin2a
#   run.sh site KAVRIN2A-SITE EXAMPLES  the project pages of the site and one unit's frameset
# Exit status 77 (a skip) when node, chromium, playwright-core or the program is missing.
set -eu
MODE="$1"
PROGRAM="$2"
EXAMPLES="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
command -v node >/dev/null || { echo "skipped: no node"; exit 77; }
[ -n "$PROGRAM" ] && [ -x "$PROGRAM" ] || { echo "skipped: no program to make the site"; exit 77; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
case "$MODE" in
  unit)
    cp "$EXAMPLES/kavrin.ini" "$WORK/"
    (cd "$WORK" && "$PROGRAM" "$EXAMPLES/shapes.pas" >console.txt) || {
      cat "$WORK/console.txt"
      echo "kavrin2a did not complete on shapes.pas" >&2
      exit 1
    }
    node "$HERE/walk.js" "$WORK" index.htm
    ;;
  site)
    "$PROGRAM" -q -o "$WORK/docs" --ini "$EXAMPLES/kavrin.ini" "$EXAMPLES" >"$WORK/console.txt" || {
      cat "$WORK/console.txt"
      echo "kavrin2a-site did not complete on the example project" >&2
      exit 1
    }
    node "$HERE/walk.js" "$WORK/docs" index.htm names.htm hierarchy.htm shapes/index.htm
    ;;
  *)
    echo "usage: run.sh unit|site PROGRAM EXAMPLES" >&2
    exit 2
    ;;
esac
