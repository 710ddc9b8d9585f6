#!/bin/sh
# Makes a site from the example project and walks it in headless chromium (walk.js): every link
# of the pages named below must lead to a page that loads.
#   run.sh unit KAVRIN2A EXAMPLES       the frameset of one unit documented by kavrin2a
#   run.sh broken KAVRIN2A EXAMPLES     the same without its variables page: the walk must fail
#                                       on the two links to it and on nothing else
#   run.sh site KAVRIN2A-SITE EXAMPLES  the site's shell with its view, the project pages, one
#                                       unit's frameset, and an API page and source pages, whose
#                                       links lead to anchors of other pages
#   run.sh shell KAVRIN2A-SITE EXAMPLES the shell driven as a reader would (shell.js), on sites of
#                                       the example project with its settings and with none, of a
#                                       generated project and of the search's fixture ranking/;
#                                       with SCREENSHOT set, the picture of the site is written
#                                       there
#   run.sh address KAVRIN2A-SITE EXAMPLES the shell's address followed, reloaded, pasted and
#                                       refused (address.js), on a site of the example project
#   run.sh access KAVRIN2A-SITE EXAMPLES the shell and the project pages checked with axe-core,
#                                       on a phone and for a reader who prefers dark pages
#                                       (access.js), on sites of the example project with its
#                                       settings and with none, and of one with long names
#   run.sh apipages PAGESAMPLE          a sample API page and source page (written by
#                                       kavrin2a_pagesample) checked as the access mode checks
#                                       the project pages (apipages.js)
#   run.sh fetch BROWSERDIR             installs playwright-core and axe-core into BROWSERDIR
#                                       (npm ci) unless they are there; a failed install fails
#                                       with npm's reason
# Exit status 77 (a skip) when node, chromium or the program is missing, or playwright-core for
# the walks.
set -eu
MODE="$1"
PROGRAM="${2:-}"
EXAMPLES="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
command -v node >/dev/null || { echo "skipped: no node"; exit 77; }
if [ "$MODE" = fetch ]; then
  [ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "skipped: no chromium"; exit 77; }
  [ -d "$PROGRAM" ] || { echo "no folder $PROGRAM to install playwright-core into" >&2; exit 1; }
  if [ -f "$PROGRAM/node_modules/playwright-core/package.json" ] &&
    [ -f "$PROGRAM/node_modules/axe-core/axe.min.js" ]; then
    echo "playwright-core and axe-core are installed in $PROGRAM"
    exit 0
  fi
  command -v npm >/dev/null || { echo "cannot install playwright-core: no npm" >&2; exit 1; }
  npm ci --prefix "$PROGRAM" --no-audit --no-fund --loglevel=error || {
    echo "cannot install playwright-core and axe-core into $PROGRAM: npm ci failed (see above)" >&2
    exit 1
  }
  exit 0
fi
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
    node "$HERE/walk.js" "$WORK/docs" index.htm units.htm names.htm hierarchy.htm coverage.htm \
      shapes/index.htm kavrin2a-frames/shapes/TShape.htm kavrin2a-names/t.htm \
      kavrin2a-coverage/text/labels.htm kavrin2a-api/text/labels.htm kavrin2a-source/shapes.pas.htm \
      kavrin2a-source/text/labels.pas.htm
    ;;
  shell)
    # makesite STATUS FOLDER SOURCES [OPTION...]: the site in WORK/FOLDER, made from inside its
    # parent folder, so that the site without settings finds no settings file; the program must
    # end with STATUS.
    makesite() {
      WANT="$1"
      AT="$WORK/$(dirname "$2")"
      NAME="$(basename "$2")"
      FROM="$3"
      shift 3
      mkdir -p "$AT"
      GOT=0
      (cd "$AT" && "$PROGRAM" -q -o "$NAME" "$@" "$FROM") >"$WORK/console.txt" || GOT=$?
      [ "$GOT" = "$WANT" ] || {
        cat "$WORK/console.txt"
        echo "kavrin2a-site ended with status $GOT on $FROM" >&2
        exit 1
      }
    }
    node "$HERE/project.js" "$WORK/big/src" 1 2 30
    # The generated project also holds a unit that ends on a fatal diagnostic after a documented
    # object type, which the coverage page then lists, and its settings give dark heading bars, a
    # light bar and a text colour that stands out on none of them.
    printf '%s\n' 'unit Broken;' interface type '{O kept }' '  TKept=object' '  end;' '{O' lost \
      '}' '' '  TLost=object' '  end;' implementation 'end.' >"$WORK/big/src/broken.pas"
    printf '[COLORS]\r\nMAINBACK=navy\r\nBARBACK=#FFFFFF\r\nBARSELECT=#777\r\nDESC=#888888\r\n' \
      >>"$WORK/big/src/kavrin.ini"
    makesite 0 docs "$EXAMPLES" --ini "$EXAMPLES/kavrin.ini"
    makesite 0 plain/docs "$EXAMPLES"
    makesite 1 big/docs "$WORK/big/src" --ini "$WORK/big/src/kavrin.ini"
    makesite 0 ranking/docs "$HERE/ranking" --ini "$HERE/ranking/kavrin.ini"
    node "$HERE/shell.js" "$WORK/docs" "$WORK/plain/docs" "$WORK/big/docs" "$WORK/ranking/docs" \
      ${SCREENSHOT:+--screenshot "$SCREENSHOT"}
    ;;
  address)
    "$PROGRAM" -q -o "$WORK/docs" --ini "$EXAMPLES/kavrin.ini" "$EXAMPLES" >"$WORK/console.txt" || {
      cat "$WORK/console.txt"
      echo "kavrin2a-site did not complete on the example project" >&2
      exit 1
    }
    node "$HERE/address.js" "$WORK/docs"
    ;;
  access)
    # The sites made from inside WORK, where the sites without settings find no settings file.
    # The long project: the example's units without its settings, a unit whose names and folder
    # are over 100 characters long, and a unit that ends on a fatal diagnostic.
    cp -R "$EXAMPLES" "$WORK/src"
    rm "$WORK/src/kavrin.ini"
    L=Lengthy
    for I in 1 2 3 4; do L="$L$L"; done
    mkdir "$WORK/src/$L"
    printf '%s\n' "unit Unit$L;" interface const '{S documented }' "  Documented$L = 1;" \
      "  Undocumented$L = 2;" type '{O an object type }' "  T$L=object" '  end;' \
      "  TChild$L=object(T$L)" '  end;' implementation 'end.' >"$WORK/src/$L/long.pas"
    printf '%s\n' 'unit Broken;' interface type '{O kept }' '  TKept=object' '  end;' '{O' lost \
      '}' '' '  TLost=object' '  end;' implementation 'end.' >"$WORK/src/broken.pas"
    # built STATUS NAME ARGUMENT...: the site WORK/NAME; the program must end with STATUS.
    built() {
      WANT="$1"
      shift
      GOT=0
      (cd "$WORK" && "$PROGRAM" -q -o "$@") >"$WORK/console.txt" || GOT=$?
      [ "$GOT" = "$WANT" ] || {
        cat "$WORK/console.txt"
        echo "kavrin2a-site ended with status $GOT making $1" >&2
        exit 1
      }
    }
    built 0 example --ini "$EXAMPLES/kavrin.ini" "$EXAMPLES"
    built 0 plain "$EXAMPLES"
    built 1 long "$WORK/src"
    node "$HERE/access.js" "$WORK/example" "$WORK/plain" "$WORK/long"
    ;;
  apipages)
    "$PROGRAM" "$WORK"
    node "$HERE/apipages.js" "$WORK"
    ;;
  *)
    echo "usage: run.sh unit|broken|site|shell|address|access PROGRAM EXAMPLES, run.sh apipages" \
      "PAGESAMPLE, or run.sh fetch BROWSERDIR" >&2
    exit 2
    ;;
esac
