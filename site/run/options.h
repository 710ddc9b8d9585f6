// The command line of kavrin2a-site.
#ifndef KAVRIN2A_SITE_RUN_OPTIONS_H_
#define KAVRIN2A_SITE_RUN_OPTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "site/run/exclude.h"
#include "site/site.h"

// A share in per cent from 0 to 100 as written, kept as its digits so that a share is compared
// with it exactly: WHOLE the part before the point, FRACTION the digits after it (no trailing
// zeros).
struct PERCENT {
  unsigned WHOLE = 0;
  std::string FRACTION;
};

// Whether DOCUMENTED of DECLARED declarations is a share below BOUND, unrounded; 0 of 0 is 100%.
bool BELOW(std::uint64_t DOCUMENTED, std::uint64_t DECLARED, const PERCENT& BOUND);

// The declarations of a project's runs, and how many of them are documented: a run that did not
// complete documents none of its declarations, whatever they say.
struct SHARE {
  std::uint64_t DOCUMENTED = 0, DECLARED = 0;
};
SHARE SHAREOF(const std::vector<UNITRESULT>& RESULTS);

// Whether the declaration D of the run R counts as documented.
bool COUNTSDOCUMENTED(const UNITRESULT& R, const SITEDECLARATION& D);

// A share in per cent with one decimal, rounded half up, and "%": "61.5%"; 0 of 0 is "100.0%".
// Only a whole share shows as "100.0%", and only none as "0.0%".
std::string PERCENTTEXT(const SHARE& S);

// Why the share S is below BOUND, written as WRITTEN, as the line on standard error says it after
// the program's name: "61.5% documented, below --fail-under 80". The share is the one of the
// summary line, with one decimal and rounded, when that is below the bound; else it is cut short,
// not rounded, after the fewest decimals, two or more, that show something of a share that has
// something ("79.96%" against 80, "0.001%" against 0.005), so that it never shows at or above the
// bound.
std::string FAILTEXT(const SHARE& S, const PERCENT& BOUND, const std::string& WRITTEN);

// On the console, a line PATH:LINE: undocumented: KIND NAME for each declaration of RESULTS (those
// of the units UNITS, one each) that is not documented, in unit order and each unit's line order;
// PATH and NAME as SHOWNNAME writes them, a member's NAME qualified by its owner.
void SHOWUNDOCUMENTED(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS);

struct OPTIONS {
  bool HELP = false;     // "--help": the usage text only
  bool VERSION = false;  // "--version": the version line only
  std::string DIR = "docs";
  int JOBS = 0;        // 0: one worker for each core of the machine
  std::string INI;     // empty: "kavrin.ini" when there is one
  bool QUIET = false;  // no progress line
  bool UNDOCUMENTED = false;  // a console line for each undocumented declaration
  bool FAILUNDER = false;     // "--fail-under": a share below FAILBOUND ends with status 4
  PERCENT FAILBOUND;
  std::string FAILWRITTEN;           // the bound as the command line gave it, without its "%"
  std::vector<PATHPATTERN> EXCLUDE;  // "--exclude": what the search of the paths leaves out
  std::vector<std::string> INCLUDEPATH;  // "--include-path": where include files are looked for
  std::vector<std::string> UNITPATH;     // "--unit-path": where used units are looked for
  bool NOSOURCE = false;                 // "--no-source": no source pages, no links to them
  std::vector<std::string> PATHS;
};

// The usage text that "--help" writes.
extern const char* const USAGE;

// The lines of USAGE that show the command line, which follow a wrong one.
std::string_view SYNOPSIS();

struct PROCESSPLATFORM;

// Reads [-o DIR] [-j N] [--ini FILE] [-q] [--undocumented] [--fail-under PCT] [--exclude
// PATTERN]... [--include-path DIR]... [--unit-path DIR]... [--no-source] PATH... (or "--help",
// "--version" alone) from the command line of P; the value of a long option may also follow
// it after "=" in the same argument ("--ini=FILE"), that of "-o" and "-j" directly ("-oDIR",
// "-j4"), a bound may end in "%", and "--" ends the options.
// A flag given a value ("--undocumented=yes") is wrong. Answers an empty text, or what is wrong
// with the command line.
std::string READOPTIONS(PROCESSPLATFORM& P, OPTIONS& O);

#endif  // KAVRIN2A_SITE_RUN_OPTIONS_H_
