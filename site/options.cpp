// The options and paths of the command line.

#include "site/options.h"

#include "runtime/process.h"

const char* const USAGE =
    "usage: kavrin2a-site [-o DIR] [-j N] [--ini FILE] [-q] PATH...\n"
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
    "  --help      shows this text\n"
    "  --version   shows the version\n"
    "The tags and settings are described in the manual: man kavrin2a-site\n";

namespace {

// A count of workers: a decimal number from 1 to 1024.
bool READJOBS(const std::string& S, int& N) {
  if (S.empty() || S.size() > 4) return false;
  N = 0;
  for (const char C : S) {
    if (C < '0' || C > '9') return false;
    N = N * 10 + (C - '0');
  }
  return N >= 1 && N <= 1024;
}

}  // namespace

std::string READOPTIONS(OPTIONS& O) {
  const int N = PARAMCOUNT();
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
    const bool JOINED = A.size() > 2 && (A.compare(0, 2, "-o") == 0 || A.compare(0, 2, "-j") == 0);
    const std::string OPTION = JOINED ? A.substr(0, 2) : A;
    if (OPTION != "-o" && OPTION != "-j" && OPTION != "--ini")
      return "unknown option \"" + SHOWNNAME(A) + "\"";
    if (!JOINED && I == N) return "\"" + OPTION + "\" wants a value";
    const std::string VALUE = JOINED ? A.substr(2) : PARAMSTR(++I);
    if (OPTION == "-o") {
      if (VALUE.empty()) return "\"-o\" wants a folder";
      O.DIR = VALUE;
      while (O.DIR.size() > 1 && O.DIR.back() == '/') O.DIR.pop_back();  // names join with "/"
    } else if (OPTION == "--ini") {
      if (VALUE.empty()) return "\"--ini\" wants a file";
      O.INI = VALUE;
    } else if (!READJOBS(VALUE, O.JOBS)) {
      return "\"-j\" wants a number from 1 to 1024, not \"" + SHOWNNAME(VALUE) + "\"";
    }
  }
  if (O.PATHS.empty()) return "no unit or folder given";
  return {};
}
