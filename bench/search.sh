#!/usr/bin/env bash
# The search benchmark: a site made of FOLDER (default: a generated project of about 100,000
# names, 55 units of 30 object types, each with 30 fields and 30 methods: tests/browser/project.js),
# whose shell bench/search.js then times in headless chromium, typing WORD (default kasenxevalue
# for the generated project).
#
# usage: bench/search.sh [FOLDER [WORD [LOADS [OPTION...]]]]
#   e.g. bench/search.sh /usr/share/fpcsrc/3.2.2 tstringlist 5 --include-path DIR
# The OPTIONs are given to kavrin2a-site as it makes the site of FOLDER.
# BUILD names the build folder (default build); its kavrin2a-site is used and BUILD/browser must
# hold playwright-core (`npm ci --prefix BUILD/browser`, as the browser tests do).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
if [ -n "${1:-}" ]; then
  STATUS=0
  "$BUILD/kavrin2a-site" -q -o "$WORK/site" "${@:4}" "$1" >/dev/null || STATUS=$?
  [ "$STATUS" -le 1 ] || { echo "search.sh: kavrin2a-site ended with status $STATUS" >&2; exit 1; }
else
  node "$ROOT/tests/browser/project.js" "$WORK/src" 55 30 30
  "$BUILD/kavrin2a-site" -q -o "$WORK/site" --ini "$WORK/src/kavrin.ini" "$WORK/src"
fi
NODE_PATH="$BUILD/browser/node_modules" \
  node "$ROOT/bench/search.js" "$WORK/site" "${2:-kasenxevalue}" "${3:-5}"
