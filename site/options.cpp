// The options and paths of the command line.

#include "site/options.h"

#include <algorithm>

#include "runtime/console.h"
#include "runtime/process.h"
#include "site/projectpages.h"

// Turns the command line into an OPTIONS and works out how much of a project is documented, for
// the share shown and the bound it is held against. READOPTIONS walks the arguments once, hands
// number values to READJOBS and READPERCENT, and stops at the first error with its text, leaving O
// filled up to there. COUNTSDOCUMENTED is the one test of a documented declaration, so SHAREOF's
// counts and SHOWUNDOCUMENTED's lines agree. BELOW compares exact digits, while PERCENTTEXT rounds
// for display; the two can therefore differ in the last place.
const char* const USAGE =
    "usage: kavrin2a-site [-o DIR] [-j N] [--ini FILE] [-q] [--undocumented] "
    "[--fail-under PCT] PATH...\n"
    "Documents every Pascal unit of a project as one site: each PATH is a unit source or a folder\n"
    "searched through for files ending in .pas or .pp. Each unit's pages go to DIR/REL, REL being\n"
    "its path below the PATH it was found under without extension, beside the project pages\n"
    "index.htm (the units), names.htm (every documented name) and hierarchy.htm (the object\n"
    "types by ancestor). DIR belongs to the site: a list in it names the files a run wrote, and a\n"
    "later run removes those it does not write again; a DIR that is not empty and has no list is\n"
    "refused.\n"
    "  -o DIR      the site's folder (default: docs)\n"
    "  -j N        N units documented at a time (default: one for each core)\n"
    "  --ini FILE  the settings of every unit (default: kavrin.ini, when there is one)\n"
    "  -q          no progress line\n"
    "  --undocumented\n"
    "              a line PATH:LINE: undocumented: KIND NAME for each undocumented declaration\n"
    "  --fail-under PCT\n"
    "              exit status 4 when less than PCT per cent (0 to 100, decimals allowed) of\n"
    "              the project's declarations are documented\n"
    "  --help      shows this text\n"
    "  --version   shows the version\n"
    "The tags and settings are described in the manual: man kavrin2a-site\n";

namespace {

// A count of workers: a decimal number from 1 to 1024.
bool READJOBS(const std::string& S, int& N) {
  // Four characters at most keep N within 9999, so the sum can't overflow; "0008" passes as 8,
  // "00008" does not.
  if (S.empty() || S.size() > 4) return false;
  N = 0;
  for (const char C : S) {
    if (C < '0' || C > '9') return false;
    N = N * 10 + (C - '0');
  }
  return N >= 1 && N <= 1024;
}

// A share in per cent: digits, then a point and digits or not, from 0 to 100.
bool READPERCENT(const std::string& S, PERCENT& P) {
  const std::size_t POINT = S.find('.');
  const std::string WHOLE = S.substr(0, POINT);
  const std::string FRACTION = POINT == std::string::npos ? std::string() : S.substr(POINT + 1);
  // Digits are wanted on both sides of a point: ".5" and "5." are refused.
  if (WHOLE.empty() || (POINT != std::string::npos && FRACTION.empty())) return false;
  P = PERCENT{};
  for (const char C : WHOLE) {
    if (C < '0' || C > '9') return false;
    P.WHOLE = P.WHOLE * 10 + static_cast<unsigned>(C - '0');
    // Checked after each digit, so a long run of digits ends here before WHOLE can overflow.
    if (P.WHOLE > 100) return false;
  }
  for (const char C : FRACTION)
    if (C < '0' || C > '9') return false;
  // Without its trailing zeros "100.0" has an empty fraction and passes the last test, while
  // "100.01" fails it. For a fraction of zeros only, find_last_not_of gives npos, and adding 1
  // wraps to 0, an empty text.
  P.FRACTION = FRACTION.substr(0, FRACTION.find_last_not_of('0') + 1);
  return P.WHOLE < 100 || P.FRACTION.empty();
}

}  // namespace

bool BELOW(std::uint64_t DOCUMENTED, std::uint64_t DECLARED, const PERCENT& BOUND) {
  if (DECLARED == 0) return false;  // nothing to document: 100%
  // The share's decimal digits, one at a time by long division, against the bound's.
  const std::uint64_t HUNDREDFOLD = DOCUMENTED * 100;
  const std::uint64_t WHOLE = HUNDREDFOLD / DECLARED;
  if (WHOLE != BOUND.WHOLE) return WHOLE < BOUND.WHOLE;
  // The remainder stays below DECLARED, so each step yields one digit from 0 to 9. For 2 of 3
  // against 66.67: 200 / 3 is 66, rest 2; 20 / 3 gives 6, equal to the bound's 6, rest 2; the next
  // 6 is less than 7, so the share is below.
  std::uint64_t REST = HUNDREDFOLD % DECLARED;
  for (const char C : BOUND.FRACTION) {
    REST *= 10;
    const std::uint64_t DIGIT = REST / DECLARED, WANTED = static_cast<std::uint64_t>(C - '0');
    REST %= DECLARED;
    if (DIGIT != WANTED) return DIGIT < WANTED;
  }
  return false;  // equal to the bound, or above it
}

bool COUNTSDOCUMENTED(const UNITRESULT& R, const SITEDECLARATION& D) {
  return R.AT == OUTCOME::COMPLETED && D.DOCUMENTED;
}

SHARE SHAREOF(const std::vector<UNITRESULT>& RESULTS) {
  SHARE S;
  for (const UNITRESULT& R : RESULTS) {
    // Declarations of a run that did not complete still count here, which lowers the share.
    S.DECLARED += R.DECLARATIONS.size();
    for (const SITEDECLARATION& D : R.DECLARATIONS) S.DOCUMENTED += COUNTSDOCUMENTED(R, D);
  }
  return S;
}

std::string PERCENTTEXT(const SHARE& S) {
  // Tenths of a per cent, with half the divisor added to round half up: 8 of 13 gives 16013 / 26 =
  // 615, shown as "61.5%".
  std::uint64_t TENTHS =
      S.DECLARED == 0 ? 1000 : (S.DOCUMENTED * 2000 + S.DECLARED) / (2 * S.DECLARED);
  // A share that misses something never shows as whole, and one that has something never as
  // nothing.
  if (S.DOCUMENTED < S.DECLARED) TENTHS = std::min<std::uint64_t>(TENTHS, 999);
  // 1 of 3000 rounds to 0 tenths and is lifted to "0.1%"; 1999 of 2000 rounds to 1000 and was held
  // at "99.9%" above.
  if (S.DOCUMENTED > 0) TENTHS = std::max<std::uint64_t>(TENTHS, 1);
  return std::to_string(TENTHS / 10) + "." + std::to_string(TENTHS % 10) + "%";
}

void SHOWUNDOCUMENTED(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  // RESULTS is read at the index of UNITS, so it must hold a result for each unit, in the same
  // order.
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

std::string READOPTIONS(OPTIONS& O) {
  const int N = PARAMCOUNT();
  // Taken only as the sole argument; beside others "--help" ends as an unknown option below.
  if (N == 1 && PARAMSTR(1) == "--help") {
    O.HELP = true;
    return {};
  }
  if (N == 1 && PARAMSTR(1) == "--version") {
    O.VERSION = true;
    return {};
  }
  bool OPTIONSEND = false;
  for (int I = 1; I <= N; ++I) {
    const std::string A = PARAMSTR(I);
    // The test for an empty argument must come before A[0] is looked at; an empty argument and a
    // lone "-" count as paths.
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
    // "-j8" splits into "-j" and "8"; the long options take their value from the next argument
    // only.
    const bool JOINED = A.size() > 2 && (A.compare(0, 2, "-o") == 0 || A.compare(0, 2, "-j") == 0);
    const std::string OPTION = JOINED ? A.substr(0, 2) : A;
    if (OPTION != "-o" && OPTION != "-j" && OPTION != "--ini" && OPTION != "--fail-under")
      return "unknown option \"" + SHOWNNAME(A) + "\"";
    if (!JOINED && I == N) return "\"" + OPTION + "\" wants a value";
    // The increment steps over the value, which is taken whatever it looks like: "-o -q" names a
    // folder "-q".
    const std::string VALUE = JOINED ? A.substr(2) : PARAMSTR(++I);
    if (OPTION == "-o") {
      if (VALUE.empty()) return "\"-o\" wants a folder";
      O.DIR = VALUE;
      while (O.DIR.size() > 1 && O.DIR.back() == '/') O.DIR.pop_back();  // names join with "/"
    } else if (OPTION == "--ini") {
      if (VALUE.empty()) return "\"--ini\" wants a file";
      O.INI = VALUE;
    } else if (OPTION == "--fail-under") {
      if (!READPERCENT(VALUE, O.FAILBOUND))
        return "\"--fail-under\" wants a number from 0 to 100, not \"" + SHOWNNAME(VALUE) + "\"";
      O.FAILUNDER = true;
    } else if (!READJOBS(VALUE, O.JOBS)) {
      return "\"-j\" wants a number from 1 to 1024, not \"" + SHOWNNAME(VALUE) + "\"";
    }
  }
  if (O.PATHS.empty()) return "no unit or folder given";
  return {};
}
