#!/bin/sh
# Compares the declarations that kavrin2a-site finds with those that the Free Pascal compiler
# lists (compare.py): the units are compiled in a scratch folder and the site is made of the same
# copies.
#   run.sh examples KAVRIN2A-SITE EXAMPLES  the example project: every difference explained, all
#                                           three units compared
#   run.sh reasons KAVRIN2A-SITE FIXTURE    the units of tests/parser/fixture and one past the
#                                           line capacity: each reason of the comparison, with
#                                           the counts worked out from the sources, and of two
#                                           sources of one name the one compiled; then the same
#                                           with two declarations taken out of the site's index,
#                                           which must show as unexplained
# Exit status 77 (a skip) when fpc, ppudump or python3 is missing.
set -eu
for TOOL in fpc ppudump python3; do
  command -v "$TOOL" >/dev/null || { echo "skipped: no $TOOL"; exit 77; }
done
MODE="$1"
SITE="$2"
SOURCES="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/src" "$WORK/units"

fail() {
  echo "$1" >&2
  exit 1
}

# Compiles the units named, each after the units it uses, from the copies in WORK/src.
compile() {
  for UNIT in "$@"; do
    fpc -Mobjfpc -FU"$WORK/units" -Fu"$WORK/units" "$UNIT.pas" >"$WORK/fpc.txt" 2>&1 || {
      cat "$WORK/fpc.txt"
      fail "fpc cannot compile $UNIT.pas"
    }
  done
}

# Runs compare.py on the site's index (or on the index named) into WORK/compare.txt; its status
# is left in STATUS.
compare() {
  STATUS=0
  python3 "$HERE/compare.py" "${1:-$WORK/site/index.json}" "$WORK/units" >"$WORK/compare.txt" ||
    STATUS=$?
  cat "$WORK/compare.txt"
}

case "$MODE" in
  examples)
    cp "$SOURCES/shapes.pas" "$SOURCES/polygons.pas" "$SOURCES/drawing.pas" "$WORK/src/"
    cd "$WORK/src"
    compile shapes polygons drawing
    "$SITE" -q -o "$WORK/site" shapes.pas polygons.pas drawing.pas
    compare
    [ "$STATUS" -eq 0 ] || fail "compare.py found differences it cannot explain"
    grep -q '^3 units compared (0 not read, 0 without a source): matched [1-9]' \
      "$WORK/compare.txt" || fail "not all three units were compared"
    ;;
  reasons)
    cp -R "$SOURCES"/. "$WORK/src/"
    cd "$WORK/src"
    touch -r other/twin.pas linux/twin.pas  # two sources of one name and time: one compiled
    # A unit whose last constant stands past the 5000 lines that the core loads.
    {
      printf 'unit Cap;\n\ninterface\n\nconst\n  Near = 1;\n'
      awk 'BEGIN { for (I = 7; I <= 5000; ++I) print "{ filler }" }'
      printf '  Far = 2;\n\nimplementation\n\nend.\n'
    } >cap.pas
    compile reasons split cap other/twin
    "$SITE" -q -o "$WORK/site" reasons.pas split.pas cap.pas linux/twin.pas other/twin.pas ||
      [ $? -eq 1 ]  # cap.pas fails
    compare
    [ "$STATUS" -eq 0 ] || fail "compare.py found differences it cannot explain"
    cat >"$WORK/expected.txt" <<'EOF'
cap.pas: matched 1, scanner only 0, ppudump only 1 (capacity 1)
reasons.pas: matched 23, scanner only 1 (other branch 1), ppudump only 4 (include file 1, interface end 3)
split.pas: matched 1, scanner only 1 (include file 1), ppudump only 0
other/twin.pas: matched 1, scanner only 0, ppudump only 0
4 units compared (0 not read, 0 without a source): matched 26, scanner only 2 (include file 1, other branch 1), ppudump only 5 (capacity 1, include file 1, interface end 3)
EOF
    diff "$WORK/expected.txt" "$WORK/compare.txt" || fail "compare.py counted otherwise"
    # The scanner's constant Plain and the method TLater.Run taken out of the index.
    python3 - "$WORK/site/index.json" "$WORK/less.json" <<'EOF'
import json, sys
index = json.load(open(sys.argv[1]))
for unit in index["units"]:
    unit["declarations"] = [d for d in unit["declarations"]
                            if (d["name"], d["owner"]) not in (("Plain", None), ("Run", "TLater"))]
json.dump(index, open(sys.argv[2], "w"))
EOF
    compare "$WORK/less.json"
    [ "$STATUS" -eq 1 ] || fail "compare.py explained what is missing from the index"
    grep -q '^reasons.pas:13: ppudump only: constant Plain$' "$WORK/compare.txt" &&
      grep -q '^reasons.pas:55: ppudump only: method TLater.Run$' "$WORK/compare.txt" &&
      grep -q 'matched 24, scanner only 2 (include file 1, other branch 1), ppudump only 7 (capacity 1, include file 1, interface end 3, unexplained 2)$' \
        "$WORK/compare.txt" || fail "compare.py did not list the two names as unexplained"
    ;;
  *)
    fail "usage: run.sh examples|reasons KAVRIN2A-SITE FOLDER"
    ;;
esac
