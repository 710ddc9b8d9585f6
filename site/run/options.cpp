// The options and paths of the command line.

#include "site/run/options.h"

#include <algorithm>

#include "runtime/console.h"
#include "runtime/process.h"
#include "site/pages/projectpages.h"

// Turns the command line's arguments into an OPTIONS, then measures how much of a project is
// documented and holds that against the bound of "--fail-under". READOPTIONS goes through the
// arguments once, splits joined values off and hands each value to TAKEVALUE, which checks and
// stores it; a failure travels back as text, an empty text meaning success. After the units are
// done, the results are counted into a SHARE, which BELOW judges exactly in whole numbers, while
// the texts shown to the user are rounded. The count and the listing of undocumented declarations
// share one test, so they agree.
const char* const USAGE =
    "usage: kavrin2a-site [-o DIR] [-j N] [--ini FILE] [-q] [--undocumented] [--fail-under PCT]\n"
    "                     [--exclude PATTERN]... [--include-path DIR]... [--unit-path DIR]...\n"
    "                     [--no-source] PATH...\n"
    "Documents every Pascal unit of a project as one site: each PATH is a unit source or a folder\n"
    "searched through for files ending in .pas or .pp. Each unit's pages go to DIR/REL, REL being\n"
    "its path below the PATH it was found under without extension. Beside them stand the shell\n"
    "index.htm (the project bar and search over a view of the pages), which the site is opened\n"
    "with, the project pages units.htm (the overview of the units), names.htm (the index of the\n"
    "names pages, every declaration's name), hierarchy.htm (the object types by ancestor) and\n"
    "coverage.htm (what each unit documents of what it declares), and index.json (the project\n"
    "for other programs). Every declaration that the site's own reading of a unit's interface\n"
    "finds, include files too, is listed on its API page in DIR/kavrin2a-api/, each file read\n"
    "shown whole on a source page in DIR/kavrin2a-source/.\n"
    "DIR belongs to the site: a list in it names the files a run wrote, and a later run removes\n"
    "those it does not write again; a DIR that is not empty and has no list is refused.\n"
    "A value may also stand in its option's argument: --ini=FILE, --fail-under=80%, -oDIR, -j4.\n"
    "  -o DIR      the site's folder (default: docs)\n"
    "  -j N        N units documented at a time (default: one for each core)\n"
    "  --ini FILE  the settings of every unit (default: kavrin.ini, when there is one)\n"
    "  -q          no progress line\n"
    "  --undocumented\n"
    "              a line PATH:LINE: undocumented: KIND NAME for each undocumented declaration\n"
    "  --fail-under PCT\n"
    "              exit status 4, with a line that says why, when less than PCT per cent (0 to\n"
    "              100, decimals and a % after it allowed: 80, 61.5, 80%) of the project's\n"
    "              declarations are documented\n"
    "  --exclude PATTERN\n"
    "              leaves out each file or folder below a PATH whose path relative to that PATH\n"
    "              matches PATTERN: *, ? and [...] within one part, ** as a whole part for any\n"
    "              number of parts (tests, examples/**, **/fpmake.pp); may be given again\n"
    "  --include-path DIR\n"
    "              a folder that include files are looked for in after the including file's\n"
    "              own, and may be read from; may be given again\n"
    "  --unit-path DIR\n"
    "              a folder whose units a used unit's name means before the others of that\n"
    "              name (after the using unit's own folder); may be given again\n"
    "  --no-source no source pages, and no links to them\n"
    "  --help      shows this text\n"
    "  --version   shows the version\n"
    "The tags and settings are described in the manual of kavrin2a: man kavrin2a\n"
    "The site's pages, console and exit statuses: man kavrin2a-site\n";

namespace {

// A count of workers: a decimal number from 1 to 1024.
bool READJOBS(const std::string& S, int& N) {
  // Four digits at most keep N from overflowing: "0008" is read as 8, "00008" is refused.
  if (S.empty() || S.size() > 4) return false;
  N = 0;
  for (const char C : S) {
    if (C < '0' || C > '9') return false;
    N = N * 10 + (C - '0');
  }
  return N >= 1 && N <= 1024;
}

// A share in per cent: digits, then a point and digits or not, from 0 to 100, and a "%" or not.
bool READPERCENT(std::string S, PERCENT& P) {
  // One "%" at most is dropped, so the second one of "80%%" fails the digit check below.
  if (!S.empty() && S.back() == '%') S.pop_back();
  const std::size_t POINT = S.find('.');
  const std::string WHOLE = S.substr(0, POINT);
  const std::string FRACTION = POINT == std::string::npos ? std::string() : S.substr(POINT + 1);
  // A point needs digits on both sides: ".5" and "80." are refused.
  if (WHOLE.empty() || (POINT != std::string::npos && FRACTION.empty())) return false;
  P = PERCENT{};
  for (const char C : WHOLE) {
    if (C < '0' || C > '9') return false;
    P.WHOLE = P.WHOLE * 10 + static_cast<unsigned>(C - '0');
    // Checked after each digit, so that a long row of digits cannot overflow; leading zeros pass,
    // "0080" being 80.
    if (P.WHOLE > 100) return false;
  }
  for (const char C : FRACTION)
    if (C < '0' || C > '9') return false;
  // Trailing zeros go because LESS compares fractions as texts: "50" becomes "5". For "00" or no
  // fraction the search gives npos, and npos + 1 wraps to 0, which leaves the fraction empty.
  P.FRACTION = FRACTION.substr(0, FRACTION.find_last_not_of('0') + 1);
  // Works on the trimmed fraction, so "100.0" passes and "100.5" does not.
  return P.WHOLE < 100 || P.FRACTION.empty();
}

// Whether the share A is less than B.
bool LESS(const PERCENT& A, const PERCENT& B) {
  // Without trailing zeros, decimals compare as their texts do.
  return A.WHOLE != B.WHOLE ? A.WHOLE < B.WHOLE : A.FRACTION < B.FRACTION;
}

// The share S in tenths of a per cent, rounded half up; 0 of 0 is 1000. Only a whole share is
// 1000, and only none is 0.
std::uint64_t TENTHSOF(const SHARE& S) {
  // Adding DECLARED before dividing by twice DECLARED rounds half up: 2 of 3 gives (4000 + 3) / 6
  // = 667, shown as 66.7%.
  std::uint64_t TENTHS =
      S.DECLARED == 0 ? 1000 : (S.DOCUMENTED * 2000 + S.DECLARED) / (2 * S.DECLARED);
  // A share that misses something never shows as whole, and one that has something never as
  // nothing.
  if (S.DOCUMENTED < S.DECLARED) TENTHS = std::min<std::uint64_t>(TENTHS, 999);
  // 1 of 3000 would come to 5000 / 6000 = 0 and is raised to 1, shown as 0.1%.
  if (S.DOCUMENTED > 0) TENTHS = std::max<std::uint64_t>(TENTHS, 1);
  return TENTHS;
}

// Takes VALUE as that of OPTION, one of those that take a value. Answers what is wrong with it,
// empty when nothing.
std::string TAKEVALUE(const std::string& OPTION, const std::string& VALUE, OPTIONS& O) {
  if (OPTION == "-o") {
    if (VALUE.empty()) return "\"-o\" wants a folder";
    // The loop stops at one byte, so "docs//" becomes "docs" but the root "/" stays.
    O.DIR = VALUE;
    while (O.DIR.size() > 1 && O.DIR.back() == '/') O.DIR.pop_back();  // names join with "/"
  } else if (OPTION == "--ini") {
    if (VALUE.empty()) return "\"--ini\" wants a file";
    O.INI = VALUE;
  } else if (OPTION == "--fail-under") {
    if (!READPERCENT(VALUE, O.FAILBOUND))
      return "\"--fail-under\" wants a number from 0 to 100, not \"" + SHOWNNAME(VALUE) + "\"";
    O.FAILUNDER = true;
    // The bound as the user wrote it, without the "%", for the message of FAILTEXT: "61.50" stays
    // so here, while FAILBOUND holds the fraction "5".
    O.FAILWRITTEN = VALUE.substr(0, VALUE.find('%'));
  } else if (OPTION == "--exclude") {
    if (VALUE.empty()) return "\"--exclude\" wants a pattern";
    O.EXCLUDE.emplace_back();
    if (std::string WHY = READPATTERN(VALUE, O.EXCLUDE.back()); !WHY.empty())
      return "\"--exclude\" wants a pattern, not \"" + SHOWNNAME(VALUE) + "\": " + WHY;
  } else if (OPTION == "--include-path" || OPTION == "--unit-path") {
    if (VALUE.empty()) return "\"" + OPTION + "\" wants a folder";
    (OPTION == "--unit-path" ? O.UNITPATH : O.INCLUDEPATH).push_back(VALUE);
  } else if (!READJOBS(VALUE, O.JOBS)) {
    // Reached by elimination: READOPTIONS lets only options with a value through, and "-j" is the
    // one left. A new option with a value needs a branch above, or its value is read as a count of
    // workers.
    return "\"-j\" wants a number from 1 to 1024, not \"" + SHOWNNAME(VALUE) + "\"";
  }
  return {};
}

}  // namespace

// Compares without rounding. 2 of 3 against 66.7: 200 / 3 is 66 with rest 2, equal so far; the
// next digit is 20 / 3 = 6, less than 7, so the share is below. DOCUMENTED times 100 and DECLARED
// times 10 must fit in 64 bits.
bool BELOW(std::uint64_t DOCUMENTED, std::uint64_t DECLARED, const PERCENT& BOUND) {
  if (DECLARED == 0) return false;  // nothing to document: 100%
  // The share's decimal digits, one at a time by long division, against the bound's.
  const std::uint64_t HUNDREDFOLD = DOCUMENTED * 100;
  const std::uint64_t WHOLE = HUNDREDFOLD / DECLARED;
  if (WHOLE != BOUND.WHOLE) return WHOLE < BOUND.WHOLE;
  std::uint64_t REST = HUNDREDFOLD % DECLARED;
  // Only the bound's digits are walked: whatever the share has beyond them can only put it above
  // the bound.
  for (const char C : BOUND.FRACTION) {
    REST *= 10;
    const std::uint64_t DIGIT = REST / DECLARED, WANTED = static_cast<std::uint64_t>(C - '0');
    REST %= DECLARED;
    if (DIGIT != WANTED) return DIGIT < WANTED;
  }
  return false;  // equal to the bound, or above it
}

// Nothing in a unit that did not complete counts as documented, whatever its declarations say.
bool COUNTSDOCUMENTED(const UNITRESULT& R, const SITEDECLARATION& D) {
  return R.AT == OUTCOME::COMPLETED && D.DOCUMENTED;
}

// Declarations of units that failed still count as declared, so a failed unit lowers the share. No
// declarations at all give 0 of 0, which counts as 100%.
SHARE SHAREOF(const std::vector<UNITRESULT>& RESULTS) {
  SHARE S;
  for (const UNITRESULT& R : RESULTS) {
    S.DECLARED += R.DECLARATIONS.size();
    for (const SITEDECLARATION& D : R.DECLARATIONS) S.DOCUMENTED += COUNTSDOCUMENTED(R, D);
  }
  return S;
}

std::string PERCENTTEXT(const SHARE& S) {
  const std::uint64_t TENTHS = TENTHSOF(S);
  return std::to_string(TENTHS / 10) + "." + std::to_string(TENTHS % 10) + "%";
}

std::string FAILTEXT(const SHARE& S, const PERCENT& BOUND, const std::string& WRITTEN) {
  std::string SHOWN = PERCENTTEXT(S);
  const std::uint64_t TENTHS = TENTHSOF(S);
  PERCENT ROUNDED{static_cast<unsigned>(TENTHS / 10), std::string()};
  // A tenth of zero is left out, to give ROUNDED the trimmed form that READPERCENT gives a bound.
  if (TENTHS % 10 != 0) ROUNDED.FRACTION = std::to_string(TENTHS % 10);
  // Rounding can lift a share up to the bound it missed: 7999 of 10000 rounds to 80.0%, which
  // would read as absurd "below 80". The digits are then worked out anew and cut, giving 79.99%.
  if (!LESS(ROUNDED, BOUND) && S.DECLARED > 0) {
    // The share's digits by long division, as many as it takes: cut short, a share is never
    // shown as more than it is.
    const std::uint64_t HUNDREDFOLD = S.DOCUMENTED * 100;
    std::uint64_t REST = HUNDREDFOLD % S.DECLARED;
    std::string DIGITS;
    // At least two digits are made, and more until one is not zero: 1 of 100000 shows as 0.001%. A
    // share of nothing must start as true, since its digits are all zero and the loop would not
    // end.
    bool SOMETHING = HUNDREDFOLD / S.DECLARED > 0 || S.DOCUMENTED == 0;
    while (DIGITS.size() < 2 || !SOMETHING) {
      REST *= 10;
      DIGITS += static_cast<char>('0' + REST / S.DECLARED);
      REST %= S.DECLARED;
      SOMETHING = SOMETHING || DIGITS.back() != '0';
    }
    SHOWN = std::to_string(HUNDREDFOLD / S.DECLARED) + "." + DIGITS + "%";
  }
  return SHOWN + " documented, below --fail-under " + WRITTEN;
}

// RESULTS must hold an entry for each of UNITS, at the same index.
void SHOWUNDOCUMENTED(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const std::string PATH = SHOWNNAME(UNITS[I].PATH);
    for (const SITEDECLARATION& D : RESULTS[I].DECLARATIONS) {
      if (COUNTSDOCUMENTED(RESULTS[I], D)) continue;
      TEXTCOLOR(9);
      WRITE(PATH + ":" + std::to_string(D.LINE) + ": ");
      TEXTCOLOR(11);
      WRITE("undocumented: ");
      TEXTCOLOR(15);
      WRITELN(KINDNAMEOF(D.KIND) + " " +
              SHOWNNAME(QUALIFIED(RESULTS[I], D)));
    }
  }
}

std::string_view SYNOPSIS() {
  // The first line, and those that go on from it indented.
  const std::string_view ALL = USAGE;
  // END is always the start of a line, and moves on while that line is indented. This needs USAGE
  // to end its lines with "\n" and to follow the synopsis with an unindented line.
  std::size_t END = ALL.find('\n') + 1;
  while (END < ALL.size() && ALL[END] == ' ') END = ALL.find('\n', END) + 1;
  return ALL.substr(0, END);
}

std::string READOPTIONS(PROCESSPLATFORM& P, OPTIONS& O) {
  const int N = P.ARGCOUNT();
  // Taken only as the sole argument; beside others, "--help" and "--version" end as unknown
  // options below.
  if (N == 1 && P.ARG(1) == "--help") {
    O.HELP = true;
    return {};
  }
  if (N == 1 && P.ARG(1) == "--version") {
    O.VERSION = true;
    return {};
  }
  bool OPTIONSEND = false;
  for (int I = 1; I <= N; ++I) {
    const std::string A = P.ARG(I);
    // An empty argument and a lone "-" are paths too, and paths may stand between options. After
    // "--" everything is a path.
    if (OPTIONSEND || A.empty() || A[0] != '-' || A == "-") {
      O.PATHS.push_back(A);
      continue;
    }
    if (A == "--") {
      OPTIONSEND = true;
      continue;
    }
    if (A == "-q") {
      O.QUIET = true;
      continue;
    }
    if (A == "--undocumented") {
      O.UNDOCUMENTED = true;
      continue;
    }
    if (A == "--no-source") {
      O.NOSOURCE = true;
      continue;
    }
    // The option and its value in the same argument: "--ini=FILE", "-oDIR".
    const std::size_t EQUALS = A.compare(0, 2, "--") == 0 ? A.find('=') : std::string::npos;
    // Short options are not split at "=": "-o=docs" names the folder "=docs".
    const bool SHORTJOINED =
        A.size() > 2 && (A.compare(0, 2, "-o") == 0 || A.compare(0, 2, "-j") == 0);
    const bool JOINED = SHORTJOINED || EQUALS != std::string::npos;
    const std::string OPTION = SHORTJOINED ? A.substr(0, 2) : A.substr(0, EQUALS);
    if (JOINED && (OPTION == "--undocumented" || OPTION == "--no-source" || OPTION == "--help" ||
                   OPTION == "--version"))
      return "\"" + OPTION + "\" takes no value";
    // Checked before a value is fetched, so that an unknown option is named itself rather than
    // reported as lacking a value.
    if (OPTION != "-o" && OPTION != "-j" && OPTION != "--ini" && OPTION != "--fail-under" &&
        OPTION != "--exclude" && OPTION != "--include-path" && OPTION != "--unit-path")
      return "unknown option \"" + SHOWNNAME(A) + "\"";
    // Only a missing argument is caught here: "-o -q" takes "-q" as the folder, and the empty
    // value of "--ini=" is left to TAKEVALUE.
    if (!JOINED && I == N) return "\"" + OPTION + "\" wants a value";
    // Splits at the first "=", so "--exclude=a=b" gives "a=b". A separate value is stepped over by
    // ++I, or the loop would read it again as a path.
    const std::string VALUE =
        SHORTJOINED ? A.substr(2) : JOINED ? A.substr(EQUALS + 1) : P.ARG(++I);
    // The first error ends the reading, with O holding what was read so far. Given twice, "-o",
    // "--ini", "-j" and "--fail-under" keep the last value, while the others gather theirs.
    if (std::string WRONG = TAKEVALUE(OPTION, VALUE, O); !WRONG.empty()) return WRONG;
  }
  if (O.PATHS.empty()) return "no unit or folder given";
  return {};
}
