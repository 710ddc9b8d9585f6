#!/usr/bin/env python3
"""Writes a Pascal unit at the program's capacities, for the benchmark.

5000 lines in all: a unit history, 10 used units, 30 documented constants, 10 normal and 10 record
types, 10 variables and 30 object types, each with an ancestor, fields, two constructors, a
destructor and methods with parameters and a result; then the implementation part with a body for
every constructor, destructor and method, as a real unit has. The number of methods is what fills
the 5000 lines. With --dense there are no bodies, and the methods fill the lines instead: nearly
the whole file is interface, which is the most the extraction can be given. The output is the same
on every run.

usage: genunit.py [--dense] [FILE]   (standard output without FILE)
"""
import sys

TOTAL = 5000
OBJECTS = 30
FIELDS = 5
CONSTRUCTORS = 2
DESTRUCTORS = 1
TAIL = ["", "end."]


def block(tag, text, extra=()):
    """A tag block laid out as intended: tag, description lines, extra lines, closing brace."""
    return ["{" + tag] + list(text) + list(extra) + ["}"]


def header():
    lines = ["unit Capacity;", "", "interface", ""]
    lines += ["uses"] + ["  Unit%02d%s" % (i, ";" if i == 10 else ",") for i in range(1, 11)] + [""]
    history = ["- %d.%d release %02d: changes to the drawing code" % (1 + i // 5, i % 5, i)
               for i in range(10)]
    lines += block("U", history)
    lines += ["", "const"]
    for i in range(1, 31):
        lines += block("S", ["limit number %d of the drawing code" % i, "kept for older callers"])
        lines.append("  MAXITEMS%02d = %d;" % (i, 100 * i))
    lines += ["", "type"]
    for i in range(1, 11):
        lines += block("T", ["a handle of kind %d" % i])
        lines.append("  THandle%02d = longint;" % i)
    for i in range(1, 11):
        fields = ["> horizontal position", "> vertical position", "> depth of the point"]
        lines += block("T", ["a point of layer %d" % i], fields)
        lines += ["  TPoint%02d = record" % i, "    X: integer;", "    Y: integer;",
                  "    Z: integer;", "  end;"]
    lines += ["", "var"]
    for i in range(1, 11):
        lines += block("V", ["counter %d of drawn items" % i])
        lines.append("  COUNTER%02d: longint;" % i)
    return lines


def obj(n, methods):
    """The declaration of object n with its documented members."""
    lines = [""]
    lines += block("O", ["object %d of the drawing code" % n, "- keeps its items in a list",
                         "- draws them"])
    lines += block("I", ["the ancestor of every shape"])
    lines.append("  TShape%02d=object(TBase)" % n)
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
                       ["> the scale", "> the first offset", "> the second offset",
                        "< the measure"])
        lines.append("    function Measure%02d(K: real; A, B: integer): real;" % m)
    lines.append("  end;")
    return lines


def bodies(n, methods):
    """The implementation of object n's constructors, destructor and methods."""
    lines = []
    for c in range(1, CONSTRUCTORS + 1):
        lines += ["constructor TShape%02d.Init%d(P: TPoint01; S: word);" % (n, c), "begin",
                  "  inherited Init;", "  ITEMS1 := S;", "  ITEMS2 := P.X;", "end;", ""]
    for d in range(1, DESTRUCTORS + 1):
        lines += ["destructor TShape%02d.Done;" % n, "begin", "  inherited Done;", "end;", ""]
    for m in range(1, methods + 1):
        lines += ["function TShape%02d.Measure%02d(K: real; A, B: integer): real;" % (n, m), "var",
                  "  I: integer;", "begin", "  Measure%02d := 0;" % m, "  for I := A to B do",
                  "    Measure%02d := Measure%02d + K * ITEMS%d;" % (m, m, 1 + m % FIELDS),
                  "end;", ""]
    return lines


def unit(dense):
    lines = header()

    def objects(counts):
        part = []
        for n, methods in enumerate(counts, 1):
            part += obj(n, methods)
        part += ["", "implementation", ""]
        if not dense:
            for n, methods in enumerate(counts, 1):
                part += bodies(n, methods)
        return part

    def fits(counts):
        return len(lines) + len(objects(counts)) + len(TAIL) <= TOTAL

    # As many methods as fit, spread evenly: the first objects get one more than the others.
    counts = [0] * OBJECTS
    while True:
        more = counts[:]
        more[counts.index(min(counts))] += 1
        if not fits(more):
            break
        counts = more
    lines += objects(counts)
    pad = TOTAL - len(lines) - len(TAIL)
    lines += ["{ reserved for later use }"] * pad + TAIL
    assert len(lines) == TOTAL, len(lines)
    return lines


def main():
    args = sys.argv[1:]
    dense = "--dense" in args
    args = [a for a in args if a != "--dense"]
    text = "".join(line + "\r\n" for line in unit(dense))
    if args:
        with open(args[0], "w", encoding="ascii", newline="") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
