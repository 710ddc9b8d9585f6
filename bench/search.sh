#!/usr/bin/env bash
# The search benchmark: a generated project of about 100,000 names (55 units of 30 object types,
# each with 30 fields and 30 methods: tests/browser/project.js) made into a site, whose shell
# bench/search.js then times in headless chromium.
#
# usage: bench/search.sh [LOADS]
# BUILD names the build folder (default build); its kavrin2a-site is used and BUILD/browser must
# hold playwright-core (`npm ci --prefix BUILD/browser`, as the browser tests do).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
node "$ROOT/tests/browser/project.js" "$WORK/src" 55 30 30
"$BUILD/kavrin2a-site" -q -o "$WORK/site" --ini "$WORK/src/kavrin.ini" "$WORK/src"
NODE_PATH="$BUILD/browser/node_modules" \
  node "$ROOT/bench/search.js" "$WORK/site" kasenxevalue "${1:-5}"
