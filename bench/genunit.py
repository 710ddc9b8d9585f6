#!/usr/bin/env python3
"""Writes a Pascal unit at the program's capacities, for the benchmark.

5000 lines in all, nearly all of them interface: a unit history, 10 used units, 30 documented
constants, 10 normal and 10 record types, 10 variables and 30 object types, each with an ancestor,
fields, constructors, a destructor and methods with parameters and a result. The output is the same
on every run.

usage: genunit.py [FILE]   (standard output without FILE)
"""
import sys

TOTAL = 5000
OBJECTS = 30
FIELDS = 5
CONSTRUCTORS = 2
DESTRUCTORS = 1
TAIL = ["implementation", "", "end."]


def block(tag, text, extra=()):
    """A tag block laid out as intended: tag, description lines, extra lines, closing brace."""
    return ["{" + tag] + list(text) + list(extra) + ["}"]


def header():
    lines = ["unit Capacity;", "", "interface", ""]
    lines += ["uses"] + ["  Unit%02d%s" % (i, ";" if i == 10 else ",") for i in range(1, 11)] + [""]
    lines += block("U", ["- %d.%d release %02d: %s" % (1 + i // 5, i % 5, i, "changes to the drawing code")
                         for i in range(10)])
    lines += ["", "const"]
    for i in range(1, 31):
        lines += block("S", ["limit number %d of the drawing code" % i, "kept for older callers"])
        lines.append("  MAXITEMS%02d = %d;" % (i, 100 * i))
    lines += ["", "type"]
    for i in range(1, 11):
        lines += block("T", ["a handle of kind %d" % i])
        lines.append("  THandle%02d = longint;" % i)
    for i in range(1, 11):
        lines += block("T", ["a point of layer %d" % i], ["> horizontal position", "> vertical position",
                                                          "> depth of the point"])
        lines += ["  TPoint%02d = record" % i, "    X: integer;", "    Y: integer;", "    Z: integer;",
                  "  end;"]
    lines += ["", "var"]
    for i in range(1, 11):
        lines += block("V", ["counter %d of drawn items" % i])
        lines.append("  COUNTER%02d: longint;" % i)
    return lines


def obj(n, methods):
    lines = [""]
    lines += block("O", ["object %d of the drawing code" % n, "- keeps its items in a list", "- draws them"])
    lines += block("I", ["the ancestor of every shape"])
    lines.append("  TShape%02d = object(TBase)" % n)
    for f in range(1, FIELDS + 1):
        lines += block("F", ["item count %d of the shape" % f])
        lines.append("    ITEMS%d: integer;" % f)
    for c in range(1, CONSTRUCTORS + 1):
        lines += block("C", ["makes the shape, kind %d" % c], ["> its origin", "> its size"])
        lines.append("    constructor Init%d(P: TPoint01; S: word);" % c)
    for d in range(1, DESTRUCTORS + 1):
        lines += block("D", ["removes the shape and its items"])
        lines.append("    destructor Done; virtual;")
    for m in range(1, methods + 1):
        lines += block("M", ["computes measure %d of the shape" % m, "for every item in the list"],
                       ["> the scale", "> the first offset", "> the second offset", "< the measure"])
        lines.append("    function Measure%02d(K: real; A, B: integer): real;" % m)
    lines.append("  end;")
    return lines


def unit():
    lines = header()
    fixed = len(lines) + len(TAIL) + OBJECTS * len(obj(0, 0))
    per_method = len(obj(0, 1)) - len(obj(0, 0))
    methods = (TOTAL - fixed) // (OBJECTS * per_method)
    for n in range(1, OBJECTS + 1):
        lines += obj(n, methods)
    pad = TOTAL - len(lines) - len(TAIL)
    lines += ["{ reserved for later use }"] * pad + TAIL
    assert len(lines) == TOTAL, len(lines)
    return lines


def main():
    text = "".join(line + "\r\n" for line in unit())
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="ascii", newline="") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
