#!/bin/sh
# Makes a site from the example project and walks it in headless chromium (walk.js): every link
# of the pages named below must lead to a page that loads.
#   run.sh unit KAVRIN2A EXAMPLES       the frameset of one unit documented by kavrin2a
#   run.sh broken KAVRIN2A EXAMPLES     the same without its variables page: the walk must fail
#                                       on the two links to it and on nothing else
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
  unit | broken)
    cp "$EXAMPLES/kavrin.ini" "$WORK/"
    (cd "$WORK" && "$PROGRAM" "$EXAMPLES/shapes.pas" >console.txt) || {
      cat "$WORK/console.txt"
      echo "kavrin2a did not complete on shapes.pas" >&2
      exit 1
    }
    if [ "$MODE" = unit ]; then
      node "$HERE/walk.js" "$WORK" index.htm
      exit
    fi
    rm "$WORK/vars.htm"
    STATUS=0
    node "$HERE/walk.js" "$WORK" index.htm >"$WORK/walk.txt" || STATUS=$?
    cat "$WORK/walk.txt"
    [ "$STATUS" != 77 ] || exit 77
    EXPECTED='index.htm: all.htm: "vars.htm": no such file (ENOENT)
index.htm: unit.htm: "vars.htm": no such file (ENOENT)
1 start page, 14 links to 7 targets: 2 broken'
    [ "$STATUS" = 1 ] && [ "$(cat "$WORK/walk.txt")" = "$EXPECTED" ] || {
      echo "the walk did not find just the two links to the removed page" >&2
      exit 1
    }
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
