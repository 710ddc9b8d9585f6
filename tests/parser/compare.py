#!/usr/bin/env python3
"""Compares the declarations that kavrin2a-site's scanner finds with those of a Pascal compiler.

usage: compare.py [--ppudump PROGRAM] [--jobs N] [--quiet] INDEX.json PPU-OR-FOLDER...

INDEX.json is a site's index (kavrin2a-site writes it into its output folder); each further
argument is a compiled unit (.ppu) of the Free Pascal compiler or a folder searched for them.
Each unit is read with ppudump, which lists the interface's symbols as the compiler parsed them,
and is compared, name by name, with the declarations that index.json holds for its source. The
sources are read at the paths that index.json gives, from the current folder.

Which source a unit is: its header lists the source files it was compiled from, the main one
first, with their modification times. The candidates are the units of index.json whose path has
the main file's base name; of those, the ones whose file has the recorded time are kept, when
any has; of those, the one where most of the compiler's names of the main file stand at the
same line in the scanner's list; then the one whose path holds a folder named linux, unix,
x86_64 or x86 (the platform the units were built for), earliest in that order; then the
shortest path, then the first in alphabetical order. A source that two units choose is compared
with the first only.

What is compared: constants (resourcestrings and typed constants among them), types, variables,
object types (object, class, class helper; an interface or a record or type helper is a type),
and each object type's fields (class var too), constructors, destructors and methods, by kind,
owner and name without regard to letter case. Left out on the compiler's side, as the scanner
does not count them: routines outside object types, properties, operators, types and typed
constants nested in an object type (a member with an initial value is such a constant), the
members of records and interfaces, a generic's parameters (listed as types of their own at the
generic's line), the types that the compiler declares itself in the System unit (at its word
"interface"), and the symbols the compiler makes (their names hold "$"). A generic's name
"TList$1" is TList; a class constructor or destructor, "$" and its name in small letters in the
dump, has the name that the source gives it. The dump does not tell a typed constant from a
variable with an initial value: such a name matches the scanner's constant or variable. For a
type declared forward ("TFoo = class;"), whose place the compiler keeps, the line of its full
declaration in the source counts.

A difference is explained by one of these reasons, else listed as unexplained:
  scanner only, "other branch": the name's line lies inside a conditional directive's region
    ({$IF...} to {$ENDIF} or {$IFEND}), where the compiler skipped the branches not taken and
    the scanner reads them all;
  scanner only, "include file": the name's line lies after an {$I FILE} whose file holds the
    word "implementation" at the start of a line: the compiler reads the rest as the
    implementation, and the scanner does not follow include files;
  ppudump only, "include file": the compiler found the name in an included file;
  ppudump only, "capacity": the name's line lies past the 5000 lines the core loads, which are
    all that the scanner reads;
  ppudump only, "interface end": the name's line lies past the line where the core takes the
    interface to end, the first whose 255 kept characters hold "implementation" in any letter
    case (in a string, a comment or a longer name too): the scanner reads the lines the core
    reads and no more;
  and a member of an object type that is missing for a reason has that reason too.
Exit status: 0 when every difference is explained, 1 when some are not or a unit cannot be
read, 2 when the index cannot be read.
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import re
import subprocess
import sys

MAXLINES = 5000  # the lines of a source that the core loads, and the scanner with it
LINECHARS = 255  # the characters the core keeps of a line

# The folders of the platform that the compiled units were built for, by preference.
PLATFORMS = ("linux", "unix", "x86_64", "x86")

FOLD = {c: c + 32 for c in range(ord("A"), ord("Z") + 1)}

# What the dumps hold: numbers that JSON has no words for, which ppudump writes all the same; a
# generic's name; a symbol's place in the text dump.
BADNUMBER = re.compile(r"(:\s*)[+-]?(Nan|Inf)\b")
GENERIC = re.compile(r"([A-Za-z_][A-Za-z_0-9]*)\$[0-9]+")
FILEPOS = re.compile(r"\s*File Pos : (\d+) \((\d+),")
# What the sources hold: a class constructor's or destructor's heading; the kind of a helper; the
# word that the System unit's own types stand at; line ends; the marks that open or close a
# string or a comment (a directive is a comment that begins with "$"); the file an {$I} names; a
# line of an included file that begins the implementation.
CLASSROUTINE = re.compile(r"(?i)\b(constructor|destructor)\s+([A-Za-z_][A-Za-z_0-9]*)")
HELPER = re.compile(r"(?i)\b(class|record|type)\s+helper\b")
INTERFACEWORD = re.compile(r"\binterface\b")
LINEEND = re.compile(r"\r\n|\r|\n")
MARK = re.compile(r"'|//|\{|\(\*|\}|\*\)|\n")
DIRECTIVE = re.compile(r"\$\s*([A-Za-z]+)")
INCLUDED = re.compile(r"\s+('[^']*'|[^\s}*]+)")
ENDSINCLUDED = re.compile(rb"(?im)^\s*implementation\b")


def fold(text):
    """TEXT with its ASCII capitals made small, as Pascal compares names."""
    return text.translate(FOLD)


def key(kind, owner, name):
    return (kind, fold(owner or ""), fold(name))


def shown(kind, owner, name):
    return "%s %s%s" % (kind, (owner + ".") if owner else "", name)


# The compiler's side.

def typed_consts(text):
    """The name, file and line of each typed constant in a text dump of the unit's symbols: the
    variables whose options hold TypedConst, which the JSON dump does not show."""
    found, name, pos = set(), None, None
    for line in text.splitlines():
        if line.startswith("Global Variable symbol "):
            name, pos = line.split()[-1], None
        elif line.startswith("** ") or not line.strip():
            name = None
        elif name is not None and pos is None and FILEPOS.match(line):
            match = FILEPOS.match(line)
            pos = (int(match.group(1)), int(match.group(2)))
        elif (name is not None and pos is not None and line.strip().startswith("Options :")
              and "TypedConst" in line):
            found.add((name,) + pos)
    return found


def dump(ppudump, ppu):
    """The unit's JSON dump and the places of its typed constants, or an error text."""
    try:
        as_json = subprocess.run([ppudump, "-Fj", "-VISD", ppu], capture_output=True,
                                 check=False)
        as_text = subprocess.run([ppudump, "-VS", ppu], capture_output=True, check=False)
    except OSError as error:
        return None, None, str(error)
    if as_json.returncode != 0 or as_text.returncode != 0:
        return None, None, "ppudump failed: " + as_json.stderr.decode("latin-1").strip()
    try:
        units = json.loads(BADNUMBER.sub(r"\1null", as_json.stdout.decode("latin-1")),
                           strict=False)
    except ValueError as error:
        return None, None, "ppudump's output is not JSON: %s" % error
    if not units or units[0].get("Type") != "unit":
        return None, None, "ppudump lists no unit"
    return units[0], typed_consts(as_text.stdout.decode("latin-1")), None


def own_name(name):
    """The name as the source declares it, or None for a symbol that the compiler made."""
    if not name:
        return None
    match = GENERIC.fullmatch(name)
    if match:
        return match.group(1)
    return None if "$" in name else name


def source_line(pos, lines):
    """The main source's line at POS, or None for another file or a line it does not have."""
    if pos.get("File") != 1 or lines is None or not 0 < pos.get("Line", 0) <= len(lines):
        return None
    return lines[pos["Line"] - 1]


class NAMED:
    """One declaration as the compiler has it: kind, owner, name, file number and line."""

    def __init__(self, kind, owner, name, pos, either=False):
        self.kind, self.owner, self.name = kind, owner, name
        self.file, self.line = pos.get("File", 0), pos.get("Line", 0)
        self.either = either  # a constant that matches a variable of its name too


def declared_there(name, pos, lines, system):
    """Whether the main source declares NAME at POS: false for a generic's parameter ("T" of
    "TList<T: TObject>") and, in the System unit, for the compiler's own types, placed at the
    word "interface" without their name in that line. A name of another file is taken as is."""
    line = source_line(pos, lines)
    if line is None:
        return True
    line = fold(line)
    if system and fold(name) not in line and INTERFACEWORD.search(line):
        return False
    before = line[:max(pos.get("Col", 1) - 1, 0)]
    return before.count("<") <= before.count(">")


def object_kind(entry, lines):
    """"object type" for a class, an object or a class helper, else "type"."""
    kind = entry.get("ObjType")
    if kind in ("class", "object"):
        return "object type"
    if kind != "helper":
        return "type"
    # The dump does not tell a class helper from a record or type helper: the source does.
    pos = entry.get("Pos", {})
    if source_line(pos, lines) is None:
        return "type"
    match = HELPER.search(" ".join(lines[pos["Line"] - 1:pos["Line"] + 3]))
    return "object type" if match and fold(match.group(1)) == "class" else "type"


def compiler_names(unit, consts, lines):
    """The declarations of the unit's interface that the scanner counts too, in the dump's
    order. LINES, the main source's lines, may be None: the rules that read it are left out."""
    found = []
    system = fold(unit.get("Name", "")) == "system"
    for entry in unit.get("Interface", []):
        name, pos, kind = own_name(entry.get("Name")), entry.get("Pos"), entry["Type"]
        if name is None or pos is None or not declared_there(name, pos, lines, system):
            continue
        if kind in ("proc", "prop", "undefined", "macro", "unit", "label", "sym"):
            continue
        if kind == "const":
            found.append(NAMED("constant", None, name, pos))
        elif kind == "var":
            typed = (entry["Name"], pos.get("File"), pos.get("Line")) in consts
            found.append(NAMED("constant" if typed else "variable", None, name, pos, typed))
        elif kind == "obj":
            found.append(NAMED(object_kind(entry, lines), None, name, pos))
            if found[-1].kind == "object type":
                found.extend(member_names(entry, name, lines))
        else:
            found.append(NAMED("type", None, name, pos))
    return found


def initialised(name, pos, lines):
    """Whether the main source's line at POS gives NAME an initial value: a "=" after it."""
    line = source_line(pos, lines)
    if line is None:
        return False
    at = fold(line).find(fold(name), max(pos.get("Col", 1) - 1, 0))
    return at >= 0 and "=" in line[at + len(name):].split("//")[0]


def member_names(entry, owner, lines):
    found = []
    for member in entry.get("Fields", []):
        raw, pos, kind = member.get("Name"), member.get("Pos"), member["Type"]
        if pos is None:
            continue
        name = own_name(raw)
        options = member.get("Options", [])
        made = None  # the kind of a class constructor or destructor
        if kind == "proc" and raw and raw[0] == "$" and options == ["classmethod"]:
            # A class constructor or destructor is "$" and its name in small letters.
            match = CLASSROUTINE.search(source_line(pos, lines) or "")
            if match and fold(match.group(2)) == raw[1:]:
                made, name = fold(match.group(1)), match.group(2)
        if name is None:
            continue
        if kind in ("field", "var"):
            # A class var and a typed constant nested in the object are both static fields
            # in the dump; only the constant has an initial value.
            if not initialised(name, pos, lines):
                found.append(NAMED("field", owner, name, pos))
        elif kind == "proc":
            if "operator" in options:
                continue
            if "constructor" in options or made == "constructor":
                found.append(NAMED("constructor", owner, name, pos))
            elif "destructor" in options or made == "destructor":
                found.append(NAMED("destructor", owner, name, pos))
            else:
                found.append(NAMED("method", owner, name, pos))
    return found


# The source's side.

def read_lines(path):
    """The lines of the file as the core reads them: ended by LF, CR or CR LF."""
    try:
        with open(path, "rb") as source:
            text = source.read().decode("latin-1")
    except OSError:
        return None
    lines = LINEEND.split(text)
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def interface_end(lines):
    """The last line that the core loads for the interface: the first that holds the word
    "implementation" in any letter case within the characters kept of it, else the last line;
    at most the line capacity."""
    for number, line in enumerate(lines[:MAXLINES], 1):
        if "implementation" in line[:LINECHARS].lower():
            return number
    return min(len(lines), MAXLINES)


def directives(lines):
    """The 1-based numbers of the lines inside a conditional directive's region, from the line
    of its {$IF...} to that of its {$ENDIF} or {$IFEND}; and the line and file name of each
    {$I FILE} or {$INCLUDE FILE}. Strings and the three kinds of comment are followed."""
    text = "\n".join(lines) + "\n"
    inside, opened, includes = set(), [], []  # opened: the lines where open regions begin
    line, until = 1, None  # until: the mark that ends the comment or string read, or None
    for mark in MARK.finditer(text):
        found = mark.group()
        if found == "\n":
            line += 1
            if until in ("'", "\n"):
                until = None
        elif until is not None:
            if found == until:
                until = None
        elif found == "'":
            until = "'"
        elif found == "//":
            until = "\n"
        elif found in ("{", "(*"):
            until = "}" if found == "{" else "*)"
            word = DIRECTIVE.match(text, mark.end())
            if not word:
                continue
            word_name = word.group(1).upper()
            if word_name in ("I", "INCLUDE"):
                name = INCLUDED.match(text, word.end())
                if name and not name.group(1).startswith("%"):  # {$I %DATE%} is no file
                    includes.append((line, name.group(1).strip("'")))
            elif word_name in ("ENDIF", "IFEND"):
                if opened:
                    inside.update(range(opened.pop(), line + 1))
            elif word_name.startswith("IF"):
                opened.append(line)
    for first in opened:  # a region that the file leaves open runs to its end
        inside.update(range(first, line + 1))
    return inside, includes


class INCLUDEFILES:
    """Finds the files that a source includes, by name: in the source's folder, then anywhere
    below the folder above it, where the include paths of a build usually point."""

    def __init__(self):
        self.walked = {}
        self.ends = {}

    def below(self, root):
        if root not in self.walked:
            found = {}
            for folder, folders, files in os.walk(root):
                folders.sort()
                for name in sorted(files):
                    found.setdefault(fold(name), []).append(os.path.join(folder, name))
            self.walked[root] = found
        return self.walked[root]

    def ends_interface(self, source, name):
        """Whether the file NAME that SOURCE includes holds a line that begins with the word
        "implementation", so that the compiler reads the rest of SOURCE as the
        implementation."""
        here = os.path.dirname(source) or "."
        places = [os.path.join(here, name)] + self.below(os.path.dirname(here) or ".").get(
            fold(os.path.basename(name)), [])
        for place in places:
            if place not in self.ends:
                try:
                    with open(place, "rb") as included:
                        self.ends[place] = ENDSINCLUDED.search(included.read()) is not None
                except OSError:
                    self.ends[place] = None
            if self.ends[place] is not None:
                return self.ends[place]
        return False


def full_declaration(name, line, lines):
    """The line of the full declaration of the type NAME that the compiler places at LINE:
    LINE itself, unless a forward declaration ("TFoo = class;") stands there; then the later
    line that declares it whole, or None when the main source has none."""
    forward = re.compile(r"(?i)\b%s\s*=\s*(class|interface|dispinterface)\s*;" % re.escape(name))
    if not 0 < line <= len(lines) or not forward.search(lines[line - 1]):
        return line
    whole = re.compile(r"(?i)\b%s\s*=\s*(packed\s+)?(class|object|interface|dispinterface)\b"
                       r"(?!\s*;)" % re.escape(name))
    for number in range(line, len(lines) + 1):
        if whole.search(lines[number - 1]):
            return number
    return None


def mtime_text(path):
    try:
        return datetime.datetime.fromtimestamp(os.stat(path).st_mtime).strftime(
            "%Y-%m-%d %H:%M:%S")
    except OSError:
        return None


# Matching a compiled unit with its source.

def choose_source(files, candidates, compiler):
    """The unit of index.json that the compiled unit was made from, or None."""
    if not candidates:
        return None
    time = files[0].get("Time") if files else None
    candidates = [u for u in candidates if mtime_text(u["path"]) == time] or candidates
    if len(candidates) == 1:
        return candidates[0]
    main = {(key(n.kind, n.owner, n.name), n.line) for n in compiler if n.file == 1}

    def rank(unit):
        held = sum((key(d["kind"], d["owner"], d["name"]), d["line"]) in main
                   for d in unit["declarations"])
        parts = unit["path"].split("/")
        platform = min((PLATFORMS.index(p) for p in parts if p in PLATFORMS),
                       default=len(PLATFORMS))
        return (-held, platform, len(unit["path"]), unit["path"])

    return min(candidates, key=rank)


# The comparison.

class TALLY:
    """What a comparison found: the names matched, those of one side only by reason, and the
    lines of the unexplained ones."""

    def __init__(self):
        self.matched = 0
        self.scanner_only = {}
        self.ppudump_only = {}
        self.unexplained = []

    def add(self, other):
        self.matched += other.matched
        for mine, theirs in ((self.scanner_only, other.scanner_only),
                             (self.ppudump_only, other.ppudump_only)):
            for reason, count in theirs.items():
                mine[reason] = mine.get(reason, 0) + count
        self.unexplained += other.unexplained


def reasons(counts):
    parts = ", ".join("%s %d" % (reason, n) for reason, n in sorted(counts.items()))
    return "%d (%s)" % (sum(counts.values()), parts) if parts else "0"


def compare(unit, compiler, lines, finder):
    tally = TALLY()
    lines = lines or []
    scanned = {}
    for d in unit["declarations"]:
        scanned.setdefault(key(d["kind"], d["owner"], d["name"]), d)
    theirs = {}
    for n in compiler:
        if n.either and key("variable", None, n.name) in scanned:
            n.kind = "variable"
        theirs.setdefault(key(n.kind, n.owner, n.name), n)
    regions, includes = directives(lines)
    # The first line that an included file makes the implementation's, when one does.
    implementation = next((at for at, name in includes
                           if finder.ends_interface(unit["path"], name)), None)
    end = interface_end(lines)

    def count(side, reason):
        side[reason] = side.get(reason, 0) + 1

    for k, d in scanned.items():
        if k in theirs:
            tally.matched += 1
        elif d["line"] in regions:
            count(tally.scanner_only, "other branch")
        elif implementation is not None and d["line"] > implementation:
            count(tally.scanner_only, "include file")
        else:
            count(tally.scanner_only, "unexplained")
            tally.unexplained.append("%s:%d: scanner only: %s" % (
                unit["path"], d["line"], shown(d["kind"], d["owner"], d["name"])))
    owner_reasons = {}  # an object type's own reason, for its members
    for k, n in theirs.items():
        if k in scanned:
            continue
        line = n.line
        if n.file == 1 and n.owner is None and n.kind in ("object type", "type"):
            line = full_declaration(n.name, line, lines)
        if n.file != 1 or line is None:
            reason = "include file"
        elif line > MAXLINES:
            reason = "capacity"
        elif line > end:
            reason = "interface end"
        else:
            reason = owner_reasons.get(fold(n.owner or ""), "unexplained")
        if n.owner is None and n.kind == "object type":
            owner_reasons[fold(n.name)] = reason
        count(tally.ppudump_only, reason)
        if reason == "unexplained":
            tally.unexplained.append("%s:%d: ppudump only: %s" % (
                unit["path"], n.line, shown(n.kind, n.owner, n.name)))
    return tally


def ppu_files(arguments):
    found = []
    for argument in arguments:
        if os.path.isdir(argument):
            for root, folders, files in os.walk(argument):
                folders.sort()
                found += [os.path.join(root, f) for f in sorted(files) if f.endswith(".ppu")]
        else:
            found.append(argument)
    return found


def main():
    parser = argparse.ArgumentParser(
        description="Compares a site's declarations with those that ppudump lists.")
    parser.add_argument("index", help="the site's index.json")
    parser.add_argument("ppu", nargs="+", help="compiled units (.ppu) or folders that hold them")
    parser.add_argument("--ppudump", default="ppudump", help="the unit dumper to run")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="ppudump runs at a time")
    parser.add_argument("--quiet", action="store_true", help="no line per unit")
    options = parser.parse_args()
    try:
        with open(options.index, "rb") as index_file:
            index = json.loads(index_file.read().decode("utf-8", "surrogateescape"))
    except (OSError, ValueError) as error:
        print("compare.py: cannot read %s: %s" % (options.index, error), file=sys.stderr)
        return 2
    by_base = {}
    for unit in index.get("units", []):
        if unit.get("folder") is not None:
            by_base.setdefault(os.path.basename(unit["path"]), []).append(unit)
    ppus = ppu_files(options.ppu)
    with concurrent.futures.ThreadPoolExecutor(max(options.jobs, 1)) as pool:
        dumps = list(pool.map(lambda ppu: dump(options.ppudump, ppu), ppus))
    total, compared, unmatched, failed, taken = TALLY(), 0, [], [], {}
    finder = INCLUDEFILES()
    for ppu, (unit, consts, error) in zip(ppus, dumps):
        if error:
            failed.append("%s: %s" % (ppu, error))
            continue
        files = unit.get("Files", [])
        main_file = files[0]["Name"] if files else ""
        source = choose_source(files, by_base.get(main_file, []),
                               compiler_names(unit, consts, None))
        if source is None:
            unmatched.append("%s (%s)" % (ppu, main_file))
            continue
        if source["path"] in taken:
            unmatched.append("%s (%s, compared with %s)" % (ppu, main_file, taken[source["path"]]))
            continue
        taken[source["path"]] = ppu
        lines = read_lines(source["path"])
        tally = compare(source, compiler_names(unit, consts, lines), lines, finder)
        compared += 1
        total.add(tally)
        if not options.quiet:
            print("%s: matched %d, scanner only %s, ppudump only %s" % (
                source["path"], tally.matched, reasons(tally.scanner_only),
                reasons(tally.ppudump_only)))
    for line in failed:
        print("not read: " + line)
    for line in unmatched:
        print("no source in the index: " + line)
    for line in total.unexplained:
        print(line)
    print("%d units compared (%d not read, %d without a source): matched %d, scanner only %s, "
          "ppudump only %s" % (compared, len(failed), len(unmatched), total.matched,
                               reasons(total.scanner_only), reasons(total.ppudump_only)))
    return 1 if total.unexplained or failed else 0


if __name__ == "__main__":
    sys.exit(main())
