#!/bin/sh
# Compares the declarations that kavrin2a-site finds in the example project with those that the
# Free Pascal compiler lists for it: the units are compiled in a scratch folder, the site is made
# of the same copies, and compare.py must explain every difference, all three units compared.
#   run.sh KAVRIN2A-SITE EXAMPLES
# Exit status 77 (a skip) when fpc, ppudump or python3 is missing.
set -eu
for TOOL in fpc ppudump python3; do
  command -v "$TOOL" >/dev/null || { echo "skipped: no $TOOL"; exit 77; }
done
SITE="$1"
EXAMPLES="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/src" "$WORK/units"
UNITS="shapes polygons drawing"  # each after the units it uses
for UNIT in $UNITS; do
  cp "$EXAMPLES/$UNIT.pas" "$WORK/src/"
done
cd "$WORK/src"
for UNIT in $UNITS; do
  fpc -Mobjfpc -FU"$WORK/units" -Fu"$WORK/units" "$UNIT.pas" >"$WORK/fpc.txt" 2>&1 || {
    cat "$WORK/fpc.txt"
    echo "fpc cannot compile $UNIT.pas" >&2
    exit 1
  }
done
"$SITE" -q -o "$WORK/site" shapes.pas polygons.pas drawing.pas
STATUS=0
python3 "$HERE/compare.py" "$WORK/site/index.json" "$WORK/units" >"$WORK/compare.txt" || STATUS=$?
cat "$WORK/compare.txt"
[ "$STATUS" -eq 0 ] || { echo "compare.py found differences it cannot explain" >&2; exit 1; }
grep -q '^3 units compared (0 not read, 0 without a source): matched [1-9]' "$WORK/compare.txt" || {
  echo "not all three units were compared" >&2
  exit 1
}
