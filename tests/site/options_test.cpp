// The options of the share of documented declarations: how the command line is read, how the
// share is counted, shown and held against the bound, in process on results made by hand, and
// the console lines and exit statuses of whole runs.

#include "site/run/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/process.h"
#include "tests/fakeplatform.h"
#include "tests/siterun.h"

namespace {

// READOPTIONS on the command line ARGS of the platform F.
std::string READ(FAKEPLATFORM& F, const std::vector<std::string>& ARGS, OPTIONS& O) {
  // The arguments are handed over through the fake platform, so READOPTIONS reads them from there
  // and no process is started. The return value is the message about a wrong command line, or ""
  // when it is right; the values read land in O.
  F.ARGS = ARGS;
  return READOPTIONS(F, O);
}

// A declaration with its texts.
struct DECLARED {
  std::uint8_t KIND;
  // Both pointers are kept as given and nothing is copied, so they must outlive the DECLARED; the
  // tables here pass string literals. OWNER is "" for a declaration that stands by itself, else
  // the type it belongs to, which the listing puts in front, as in "TShape.Draw".
  const char *NAME, *OWNER;
  std::uint32_t LINE;
  bool DOCUMENTED;
};

DECLARED DECL(std::uint8_t KIND, const char* NAME, const char* OWNER, std::uint32_t LINE,
              bool DOCUMENTED) {
  return DECLARED{KIND, NAME, OWNER, LINE, DOCUMENTED};
}

// Builds the result of a unit by hand, without documenting anything. The declarations are added
// whatever the outcome is, so a FATAL or FAILED result can hold ones marked as documented; the
// tests of the share and of the listing depend on that.
UNITRESULT RESULTOF(OUTCOME AT, const std::vector<DECLARED>& DECLARATIONS) {
  UNITRESULT R;
  R.AT = AT;
  // A documented declaration gets the page "p.htm" and any other an empty page name, so the flag
  // and the page agree in each result made here.
  for (const DECLARED& D : DECLARATIONS)
    R.ADDDECLARATION(D.KIND, D.NAME, D.OWNER, D.LINE, D.DOCUMENTED, D.DOCUMENTED ? "p.htm" : "");
  return R;
}

// A project folder "p" of two units: good.pas documents both of its declarations, lost.pas ends
// on a fatal diagnostic after documenting its constant.
struct PROJECT : SCRATCH {
  PROJECT() {
    // The folder has to be there before the two files are written, since an ofstream creates no
    // folders and would fail without a word, leaving the runs no sources.
    fs::create_directory(AT / "p");
    std::ofstream(AT / "p" / "good.pas") << "unit Good;\n\ninterface\n\nconst\n{S\na number\n}\n"
                                            "  One = 1;\n\nvar\n{V\na count\n}\n"
                                            "  Count: integer;\n\nimplementation\n\nend.\n";
    std::ofstream(AT / "p" / "lost.pas") << "unit Lost;\n\ninterface\n\nconst\n{S\na number\n}\n"
                                            "  Kept = 1;\n\ntype\n{O\nlost its declaration\n}\n"
                                            "\n  TLost = object\n  end;\n\nimplementation\n\n"
                                            "end.\n";
  }
};

// The whole console line of the fatal diagnostic, newline included, because the runs compare their
// standard output as one string that begins with it.
const char* const LOSTFATAL =
    "p/lost.pas:15: fatal: \"=object\"-statement has to follow \"{O...} [{I..}]\" on the next "
    "line\n";

}  // namespace

TEST(OPTIONS, TheShareOptionsAreReadAndAWrongBoundIsNamed) {
  // In each right row the expected values follow the empty message in field order. In a wrong row
  // they are left at their defaults and are not looked at.
  static const struct {
    std::vector<std::string> ARGS;
    const char* WRONG;  // "" for a command line that is right
    // FAILUNDER tells a bound of 0 from no bound at all: "--fail-under 0" and a line without the
    // option both give WHOLE 0 and no fraction, and differ in this flag alone.
    bool UNDOCUMENTED = false, FAILUNDER = false;
    unsigned WHOLE = 0;
    // The digits after the point are expected as text without their trailing zeros, so "007.250"
    // gives 7 and "25", and "100.000" gives 100 and "". As text, a fraction of twenty nines stays
    // exact, where a double would round 99.999... up to 100 and lose the difference.
    const char* FRACTION = "";
  } CASES[] = {
      {{"p"}, "", false, false, 0, ""},
      {{"--undocumented", "p"}, "", true, false, 0, ""},
      {{"p", "--undocumented", "--fail-under", "61.5"}, "", true, true, 61, "5"},
      {{"--fail-under", "0", "p"}, "", false, true, 0, ""},
      {{"--fail-under", "100", "p"}, "", false, true, 100, ""},
      {{"--fail-under", "100.000", "p"}, "", false, true, 100, ""},
      {{"--fail-under", "007.250", "p"}, "", false, true, 7, "25"},
      {{"--fail-under", "99.99999999999999999999", "p"}, "", false, true, 99,
       "99999999999999999999"},
      {{"--fail-under", "50", "--fail-under", "60", "p"}, "", false, true, 60, ""},
      {{"--fail-under", "100.01", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"100.01\""},
      {{"--fail-under", "101", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"101\""},
      {{"--fail-under", "1000000000000", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"1000000000000\""},
      {{"--fail-under", "-1", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"-1\""},
      {{"--fail-under", "", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"\""},
      {{"--fail-under", ".5", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \".5\""},
      {{"--fail-under", "5.", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"5.\""},
      {{"--fail-under", "1.2.3", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"1.2.3\""},
      {{"--fail-under", "50%", "p"}, "", false, true, 50, ""},
      {{"--fail-under=61.5", "p"}, "", false, true, 61, "5"},
      {{"--fail-under=80.50%", "p"}, "", false, true, 80, "5"},
      {{"p", "--fail-under", "100%"}, "", false, true, 100, ""},
      {{"--fail-under", "50%%", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"50%%\""},
      {{"--fail-under", "%", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"%\""},
      {{"--fail-under", "5%0", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"5%0\""},
      {{"--fail-under", "%50", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"%50\""},
      {{"--fail-under", "50 %", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"50 %\""},
      {{"--fail-under=101%", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"101%\""},
      {{"--fail-under=", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"\""},
      {{"--fail-under==5", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"=5\""},
      {{"--fail-under", "5e1", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"5e1\""},
      {{"--fail-under", " 50", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \" 50\""},
      {{"--fail-under", "+50", "p"}, "\"--fail-under\" wants a number from 0 to 100, not \"+50\""},
      {{"--fail-under", "5\x1b", "p"},
       "\"--fail-under\" wants a number from 0 to 100, not \"5\\x1b\""},
      {{"p", "--fail-under"}, "\"--fail-under\" wants a value"},
      {{"--fail-under=50", "p"}, "", false, true, 50, ""},
      // A flag takes no value.
      {{"--undocumented=yes", "p"}, "\"--undocumented\" takes no value"},
      {{"--undocumented=", "p"}, "\"--undocumented\" takes no value"},
      {{"--help=all"}, "\"--help\" takes no value"},
      {{"--version=", "p"}, "\"--version\" takes no value"},
      {{"-q=1", "p"}, "unknown option \"-q=1\""},
      {{"-qq", "p"}, "unknown option \"-qq\""},
      {{"--fail=50", "p"}, "unknown option \"--fail=50\""},
      {{"--=50", "p"}, "unknown option \"--=50\""},
      // After "--" they are paths.
      {{"--", "--undocumented", "--fail-under"}, "", false, false, 0, ""},
  };
  for (const auto& C : CASES) {
    std::string ROW;
    // The brackets keep the arguments apart in a failure message, so that an empty one shows as
    // "[]" and " 50" can be told from "50".
    for (const std::string& A : C.ARGS) ROW += " [" + A + "]";
    // Platform and options are new for each row; a bound or flag read in one row would otherwise
    // still be set when a row without it is checked.
    FAKEPLATFORM F;
    OPTIONS O;
    EXPECT_EQ(C.WRONG, READ(F, C.ARGS, O)) << ROW;
    // Once a command line is refused, the contents of O are not part of what is tested, so only
    // right rows go on to the values.
    if (*C.WRONG != '\0') continue;
    EXPECT_EQ(C.UNDOCUMENTED, O.UNDOCUMENTED) << ROW;
    EXPECT_EQ(C.FAILUNDER, O.FAILUNDER) << ROW;
    EXPECT_EQ(C.WHOLE, O.FAILBOUND.WHOLE) << ROW;
    EXPECT_EQ(C.FRACTION, O.FAILBOUND.FRACTION) << ROW;
  }
}

// The options with a value other than the share's, each in the forms it may take: "--NAME VALUE"
// and "--NAME=VALUE" for a long one, "-X VALUE" and "-XVALUE" for a short one.
TEST(OPTIONS, AValueFollowsItsOptionOrStandsInTheSameArgument) {
  // The rows are filled in field order, so a row that sets a late field has to spell out the
  // defaults before it: a row about the patterns writes "docs", 0 and "" before its count. A new
  // field therefore belongs at the end, or each longer row changes its meaning.
  static const struct {
    std::vector<std::string> ARGS;
    const char* WRONG;  // "" for a command line that is right
    // The folder expected when no "-o" is given. Slashes at the end of a given one are dropped, so
    // "-oout//" gives "out".
    const char* DIR = "docs";
    // 0 stands for no "-j" on the command line. It cannot be mistaken for a given number, since
    // those accepted run from 1 to 1024.
    int JOBS = 0;
    const char* INI = "";
    // Only the number of patterns is compared, not what they match; "--exclude" adds one each time
    // it is given, also after a path.
    std::size_t EXCLUDES = 0;
    // The bound as it was typed, less a "%" at its end: "080.50%" gives "080.50", with the leading
    // and trailing zeros that the parsed bound drops. When the option is repeated the last one
    // counts, so 7 and then 8% give "8".
    const char* FAILWRITTEN = "";
    std::vector<std::string> PATHS = {"p"};
    // The folders of both search paths are expected in the order given, and a value is taken whole
    // even when it begins with "-" or holds a "=", as "-x" and "b=c" do.
    std::vector<std::string> INCLUDEPATH = {};
    std::vector<std::string> UNITPATH = {};
    bool NOSOURCE = false;
  } CASES[] = {
      {{"-o", "out", "p"}, "", "out"},
      {{"-oout", "p"}, "", "out"},
      {{"-oout//", "p"}, "", "out"},
      {{"-o=out", "p"}, "", "=out"},  // a short option's value is all that follows it
      {{"-o", "", "p"}, "\"-o\" wants a folder"},
      {{"-j", "4", "p"}, "", "docs", 4},
      {{"-j4", "p"}, "", "docs", 4},
      {{"-j1024", "p"}, "", "docs", 1024},
      {{"-j=4", "p"}, "\"-j\" wants a number from 1 to 1024, not \"=4\""},
      {{"-j", "4x", "p"}, "\"-j\" wants a number from 1 to 1024, not \"4x\""},
      {{"--ini", "k.ini", "p"}, "", "docs", 0, "k.ini"},
      {{"--ini=k.ini", "p"}, "", "docs", 0, "k.ini"},
      {{"--ini=a=b.ini", "p"}, "", "docs", 0, "a=b.ini"},  // split at the first "="
      {{"--ini=", "p"}, "\"--ini\" wants a file"},
      {{"--ini", "", "p"}, "\"--ini\" wants a file"},
      {{"p", "--ini"}, "\"--ini\" wants a value"},
      {{"--exclude", "tests", "p"}, "", "docs", 0, "", 1},
      {{"--exclude=tests", "--exclude", "**/fpmake.pp", "p", "--exclude=examples/"},
       "",
       "docs",
       0,
       "",
       3},
      {{"--exclude", "-x", "p"}, "", "docs", 0, "", 1},  // a value, though it begins with "-"
      {{"p", "--exclude"}, "\"--exclude\" wants a value"},
      {{"--exclude=", "p"}, "\"--exclude\" wants a pattern"},
      {{"--exclude", "", "p"}, "\"--exclude\" wants a pattern"},
      {{"--exclude", "a/[bc", "p"},
       "\"--exclude\" wants a pattern, not \"a/[bc\": a \"[\" without its \"]\""},
      {{"--exclude", "[]", "p"},
       "\"--exclude\" wants a pattern, not \"[]\": a \"[\" without its \"]\""},
      {{"--exclude", "[!]", "p"},
       "\"--exclude\" wants a pattern, not \"[!]\": a \"[\" without its \"]\""},
      {{"--exclude", "[a\\]", "p"},
       "\"--exclude\" wants a pattern, not \"[a\\]\": a \"[\" without its \"]\""},
      {{"--exclude", "[a/b]", "p"},
       "\"--exclude\" wants a pattern, not \"[a/b]\": a \"[\" without its \"]\""},
      {{"--exclude", "[z-a]", "p"},
       "\"--exclude\" wants a pattern, not \"[z-a]\": a range that runs backwards"},
      {{"--exclude", "x\\", "p"},
       "\"--exclude\" wants a pattern, not \"x\\\": a \"\\\" with nothing after it"},
      {{"--exclude", "/src", "p"},
       "\"--exclude\" wants a pattern, not \"/src\": a part that is empty, \".\" or \"..\""},
      {{"--exclude", "./src", "p"},
       "\"--exclude\" wants a pattern, not \"./src\": a part that is empty, \".\" or \"..\""},
      {{"--exclude", "a//b", "p"},
       "\"--exclude\" wants a pattern, not \"a//b\": a part that is empty, \".\" or \"..\""},
      {{"--exclude", "a/../b", "p"},
       "\"--exclude\" wants a pattern, not \"a/../b\": a part that is empty, \".\" or \"..\""},
      {{"--exclude", "a//", "p"},
       "\"--exclude\" wants a pattern, not \"a//\": a part that is empty, \".\" or \"..\""},
      {{"--exclude", "/", "p"},
       "\"--exclude\" wants a pattern, not \"/\": a part that is empty, \".\" or \"..\""},
      {{"--exclude", "\x1b[", "p"},
       "\"--exclude\" wants a pattern, not \"\\x1b[\": a \"[\" without its \"]\""},
      {{"--fail-under", "080.50%", "p"}, "", "docs", 0, "", 0, "080.50"},
      {{"--fail-under=7", "--fail-under", "8%", "p"}, "", "docs", 0, "", 0, "8"},
      {{"-j4", "-oout", "--ini=k.ini", "--exclude=t", "--fail-under=1%", "p", "q"},
       "",
       "out",
       4,
       "k.ini",
       1,
       "1",
       {"p", "q"}},
      // After "--" they are paths.
      {{"--", "--exclude=x", "-oout"}, "", "docs", 0, "", 0, "", {"--exclude=x", "-oout"}},
      {{"--include-path", "rtl/inc", "--include-path=rtl/unix", "--unit-path=rtl/objpas", "p"},
       "",
       "docs",
       0,
       "",
       0,
       "",
       {"p"},
       {"rtl/inc", "rtl/unix"},
       {"rtl/objpas"}},
      {{"--unit-path", "a", "--no-source", "--unit-path", "b=c", "p"},
       "",
       "docs",
       0,
       "",
       0,
       "",
       {"p"},
       {},
       {"a", "b=c"},
       true},
      {{"--include-path", "-x", "p"}, "", "docs", 0, "", 0, "", {"p"}, {"-x"}},
      {{"--include-path=", "p"}, "\"--include-path\" wants a folder"},
      {{"p", "--unit-path"}, "\"--unit-path\" wants a value"},
      {{"--no-source=", "p"}, "\"--no-source\" takes no value"},
  };
  for (const auto& C : CASES) {
    std::string ROW;
    for (const std::string& A : C.ARGS) ROW += " [" + A + "]";
    FAKEPLATFORM F;
    OPTIONS O;
    EXPECT_EQ(C.WRONG, READ(F, C.ARGS, O)) << ROW;
    // A refused command line ends the row here, because the defaults in its remaining fields say
    // nothing about O.
    if (*C.WRONG != '\0') continue;
    EXPECT_EQ(C.DIR, O.DIR) << ROW;
    EXPECT_EQ(C.JOBS, O.JOBS) << ROW;
    EXPECT_EQ(C.INI, O.INI) << ROW;
    EXPECT_EQ(C.EXCLUDES, O.EXCLUDE.size()) << ROW;
    EXPECT_EQ(C.FAILWRITTEN, O.FAILWRITTEN) << ROW;
    EXPECT_EQ(C.PATHS, O.PATHS) << ROW;
    EXPECT_EQ(C.INCLUDEPATH, O.INCLUDEPATH) << ROW;
    EXPECT_EQ(C.UNITPATH, O.UNITPATH) << ROW;
    EXPECT_EQ(C.NOSOURCE, O.NOSOURCE) << ROW;
  }
}

TEST(OPTIONS, AShareIsBelowTheBoundOnlyWhenItIsLessUnrounded) {
  static const struct {
    // The counts need 64 bits: 4294967296 in the last rows is 2 to the power 32, one more than a
    // 32-bit number holds.
    std::uint64_t DOCUMENTED, DECLARED;
    const char* BOUND;
    // Equality is not below: 123 of 200 is exactly 61.5% and passes a bound of 61.5, while 122 of
    // 200 is 61% and does not. The rows for 2 of 3 differ only in the 24th decimal of the bound,
    // which a comparison in double could not tell apart.
    bool BELOW;
  } CASES[] = {
      {123, 200, "61.5", false},  // exactly the bound
      {122, 200, "61.5", true},   // 61%
      {123, 200, "61.50001", true},
      {123, 200, "61.49999", false},
      {2, 3, "66.6", false},  // 66.666...%
      {2, 3, "66.67", true},
      {2, 3, "66.666666666666666666666666", false},
      {2, 3, "66.666666666666666666666667", true},
      {1, 3, "33.4", true},  // shown as 33.3%, and below
      {1, 3, "33.3", false},
      {9999, 10000, "100", true},  // shown as 99.9%
      {10000, 10000, "100", false},
      {0, 5, "0", false},
      {0, 5, "0.1", true},
      {0, 0, "100", false},  // nothing declared counts as whole
      {0, 0, "0", false},
      {4294967295, 4294967296, "99.99999997", false},  // 99.9999999767...%
      {4294967295, 4294967296, "99.99999998", true},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM F;
    OPTIONS O;
    // The bound takes the same way as on a real command line. This is an ASSERT because a bound
    // that was not read leaves nothing to compare with; it ends the whole test, not just the row.
    ASSERT_EQ("", READ(F, {"--fail-under", C.BOUND, "p"}, O)) << C.BOUND;
    EXPECT_EQ(C.BELOW, BELOW(C.DOCUMENTED, C.DECLARED, O.FAILBOUND))
        << C.DOCUMENTED << " of " << C.DECLARED << " against " << C.BOUND;
  }
}

TEST(OPTIONS, TheShareCountsEveryDeclarationOfAFailedUnitAsUndocumented) {
  // The completed unit gives three declarations, two of them documented. V and W each add one to
  // the declared count and nothing to the documented one, and the last unit adds nothing to
  // either, which makes 2 of 5, or 40.0%.
  const std::vector<UNITRESULT> RESULTS = {
      RESULTOF(OUTCOME::COMPLETED, {DECL(KINDCONSTANT, "A", "", 5, true),
                                    DECL(KINDTYPE, "T", "", 9, false),
                                    DECL(KINDMETHOD, "Draw", "TShape", 12, true)}),
      // Whatever a failed run's declarations say, none of them is documented.
      RESULTOF(OUTCOME::FATAL, {DECL(KINDVARIABLE, "V", "", 3, true)}),
      RESULTOF(OUTCOME::FAILED, {DECL(KINDVARIABLE, "W", "", 4, true)}),
      RESULTOF(OUTCOME::FAILED, {}),
  };
  const SHARE S = SHAREOF(RESULTS);
  EXPECT_EQ(2u, S.DOCUMENTED);
  EXPECT_EQ(5u, S.DECLARED);
  EXPECT_EQ("40.0%", PERCENTTEXT(S));
  EXPECT_EQ(0u, SHAREOF({}).DECLARED);
  // A list whose only unit failed without declaring anything is 0 of 0, which reads as whole. The
  // failure does not show in the share; it has to be told by the exit status.
  EXPECT_EQ("100.0%", PERCENTTEXT(SHAREOF({RESULTOF(OUTCOME::FAILED, {})})));
}

TEST(OPTIONS, TheShareIsShownWithOneDecimal) {
  static const struct {
    SHARE S;
    // The share is rounded half up to one decimal and then kept off both ends unless it is really
    // there. 1 of 3000 is 0.033...%, which would round to 0.0 but shows as 0.1%; 9995 of 10000 is
    // 99.95%, which would round to 100.0 but shows as 99.9%.
    const char* SHOWN;
  } CASES[] = {
      {{123, 200}, "61.5%"},    {{2, 3}, "66.7%"},          {{1, 3}, "33.3%"},
      {{1, 8}, "12.5%"},        {{1, 16}, "6.3%"},  // 6.25 rounded half up
      {{0, 0}, "100.0%"},       {{7, 7}, "100.0%"},         {{0, 7}, "0.0%"},
      {{1, 2000}, "0.1%"},      {{1, 3000}, "0.1%"},  // a share that has something never shows as
                                                      // nothing
      {{9995, 10000}, "99.9%"}, {{99999, 100000}, "99.9%"},  // nor one that misses something as
                                                             // whole
  };
  for (const auto& C : CASES)
    EXPECT_EQ(C.SHOWN, PERCENTTEXT(C.S)) << C.S.DOCUMENTED << " of " << C.S.DECLARED;
}

// Below the bound the share is written as the summary line has it when that shows it below;
// else with as many decimals, cut short, as show it below and show something of what is there.
TEST(OPTIONS, WhyARunIsBelowTheBoundIsSaidWithTheDecimalsThatShowIt) {
  // The rounded share stays when it is itself less than the bound: 79.96% shows as 80.0% against
  // 80.5. Against 80 that would contradict the message, so it is cut to 79.96. For 1 of 100000
  // against 0.005, two decimals would give 0.00, so a third is taken and 0.001 is shown.
  static const struct {
    SHARE S;
    const char* BOUND;  // as given on the command line
    const char* TEXT;
  } CASES[] = {
      {{123, 200}, "80", "61.5% documented, below --fail-under 80"},
      {{123, 200}, "80%", "61.5% documented, below --fail-under 80"},
      {{123, 200}, "080.50%", "61.5% documented, below --fail-under 080.50"},
      {{123, 200}, "61.50001", "61.5% documented, below --fail-under 61.50001"},
      {{1229, 2000}, "61.5", "61.45% documented, below --fail-under 61.5"},  // "61.5%" above
      {{7996, 10000}, "80", "79.96% documented, below --fail-under 80"},     // not "80.0%"
      {{7996, 10000}, "79.97", "79.96% documented, below --fail-under 79.97"},
      {{7996, 10000}, "80.5", "80.0% documented, below --fail-under 80.5"},
      {{1599, 2000}, "79.951", "79.95% documented, below --fail-under 79.951"},
      {{79999, 100000}, "80", "79.99% documented, below --fail-under 80"},  // cut short, not 80.00
      {{799999, 1000000}, "79.9999995", "79.99% documented, below --fail-under 79.9999995"},
      {{2, 3}, "66.7", "66.66% documented, below --fail-under 66.7"},
      {{2, 3},
       "66.666666666666666666666667",
       "66.66% documented, below --fail-under 66.666666666666666666666667"},
      {{1, 3}, "33.4", "33.3% documented, below --fail-under 33.4"},
      {{9999, 10000}, "100", "99.9% documented, below --fail-under 100"},
      {{99999, 100000}, "100.0", "99.9% documented, below --fail-under 100.0"},
      {{0, 5}, "0.1", "0.0% documented, below --fail-under 0.1"},
      {{0, 5}, "100", "0.0% documented, below --fail-under 100"},
      {{1, 10000}, "0.05", "0.01% documented, below --fail-under 0.05"},      // "0.1%" above
      {{1, 100000}, "0.005", "0.001% documented, below --fail-under 0.005"},  // never "0.00%"
      {{1, 100000000}, "0.0001", "0.000001% documented, below --fail-under 0.0001"},
      {{4294967295, 4294967296}, "99.99999998", "99.9% documented, below --fail-under 99.99999998"},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM F;
    OPTIONS O;
    ASSERT_EQ("", READ(F, {"--fail-under", C.BOUND, "p"}, O)) << C.BOUND;
    // The text states that the share is below the bound, so a row makes sense only if that holds;
    // a mistaken row stops here instead of testing the wording of something untrue.
    ASSERT_TRUE(BELOW(C.S.DOCUMENTED, C.S.DECLARED, O.FAILBOUND)) << C.BOUND;
    // The bound goes in twice, parsed and as typed. The parsed one has lost its outer zeros, so
    // "080.50" in the message can come only from FAILWRITTEN.
    EXPECT_EQ(C.TEXT, FAILTEXT(C.S, O.FAILBOUND, O.FAILWRITTEN))
        << C.S.DOCUMENTED << " of " << C.S.DECLARED << " against " << C.BOUND;
  }
}

TEST(OPTIONS, UndocumentedDeclarationsAreListedInUnitAndLineOrder) {
  // Units and results belong together by their index: the path printed comes from the unit and the
  // declarations from the result at the same place. An entry added to one list needs its partner
  // in the other.
  std::vector<UNIT> UNITS = {{"geo/Shapes.pas", "geo/Shapes", ""},
                             {"a\x1b[2Jb.pas", "ab", ""},
                             {"gone.pas", "gone", ""},
                             {"util/Lost.pp", "util/Lost", ""}};
  // ShapePi and TShape are documented in a completed unit and so give no line. Kept is marked as
  // documented too, but its unit ended fatally, so it is listed, in step with how the share counts
  // it. The unit "gone.pas" has no declarations and gives no line.
  const std::vector<UNITRESULT> RESULTS = {
      RESULTOF(
          OUTCOME::COMPLETED,
          {DECL(KINDCONSTANT, "ShapePi", "", 6, true), DECL(KINDTYPE, "TColour", "", 11, false),
           DECL(KINDOBJECT, "TShape", "", 20, true), DECL(KINDFIELD, "Place", "TShape", 21, false),
           DECL(KINDCONSTRUCTOR, "Init", "TShape", 22, false),
           DECL(KINDDESTRUCTOR, "Done", "TShape", 23, false),
           DECL(KINDMETHOD, "Draw", "TShape", 24, false),
           DECL(KINDVARIABLE, "Count", "", 30, false)}),
      RESULTOF(OUTCOME::COMPLETED, {DECL(KINDVARIABLE, "X\x07", "", 4, false)}),
      RESULTOF(OUTCOME::FAILED, {}),
      RESULTOF(OUTCOME::FATAL,
               {DECL(KINDCONSTANT, "Kept", "", 9, true), DECL(KINDOBJECT, "TLost", "", 15, false)}),
  };
  FAKEPLATFORM F;
  // The listing goes to the platform installed at the time, so this comes before the call that
  // prints, and the console is flushed before F.OUT is compared.
  INSTALLPLATFORM(F);
  SHOWUNDOCUMENTED(UNITS, RESULTS);
  FLUSHCONSOLE();
  // Control characters in a path or a name come out as visible text such as "\x1b" and "\x07", so
  // a file name cannot send commands to the terminal.
  EXPECT_EQ(
      "geo/Shapes.pas:11: undocumented: type TColour\n"
      "geo/Shapes.pas:21: undocumented: field TShape.Place\n"
      "geo/Shapes.pas:22: undocumented: constructor TShape.Init\n"
      "geo/Shapes.pas:23: undocumented: destructor TShape.Done\n"
      "geo/Shapes.pas:24: undocumented: method TShape.Draw\n"
      "geo/Shapes.pas:30: undocumented: variable Count\n"
      "a\\x1b[2Jb.pas:4: undocumented: variable X\\x07\n"
      "util/Lost.pp:9: undocumented: constant Kept\n"
      "util/Lost.pp:15: undocumented: object type TLost\n",
      F.OUT);
  // On a terminal, coloured as the diagnostic lines are, with a colour of its own for the kind of
  // line.
  FAKEPLATFORM T;
  T.TERMINAL = true;
  INSTALLPLATFORM(T);
  // The temporary lists hold one unit and one result, which keeps the two matched by index.
  SHOWUNDOCUMENTED({UNITS[0]}, {RESULTOF(OUTCOME::COMPLETED, {DECL(KINDTYPE, "T", "", 7, false)})});
  FLUSHCONSOLE();
  // Three colours are expected in the line: 94 for the place, 96 for the word "undocumented" and
  // 97 for the declaration itself.
  EXPECT_EQ("\x1b[94mgeo/Shapes.pas:7: \x1b[96mundocumented: \x1b[97mtype T\n", T.OUT);
}

// The lines and statuses of whole runs: lost.pas ends on a fatal diagnostic and so documents
// nothing, so of the four declarations (One and Count of good.pas, Kept and TLost of lost.pas) two
// are documented: 50%.
TEST(OPTIONS, ARunBelowTheBoundExitsWithFourBeforeOne) {
  static const struct {
    std::vector<std::string> ARGS;
    // lost.pas fails in each row, so the status is 1 even when the bound is met, as with 50
    // against a share of exactly 50%. A share below the bound gives 4 in place of that 1.
    int STATUS;
    bool LISTED;  // the undocumented lines are shown
    const char* ERR = "";
  } CASES[] = {
      {{}, 1, false},
      {{"--undocumented"}, 1, true},
      {{"--fail-under", "49.9"}, 1, false},
      {{"--fail-under", "50"}, 1, false},
      {{"--fail-under=50%"}, 1, false},
      {{"--fail-under", "50.000001", "--undocumented"},
       4,
       true,
       "kavrin2a-site: 50.0% documented, below --fail-under 50.000001\n"},
      {{"--fail-under", "100"},
       4,
       false,
       "kavrin2a-site: 50.0% documented, below --fail-under 100\n"},
      {{"--fail-under=80%"}, 4, false, "kavrin2a-site: 50.0% documented, below --fail-under 80\n"},
      {{"--fail-under", "50.01%"},
       4,
       false,
       "kavrin2a-site: 50.0% documented, below --fail-under 50.01\n"},
      {{"--fail-under", "0"}, 1, false},
  };
  for (const auto& C : CASES) {
    // Each row gets a project folder of its own, so the site checked below was written by this
    // row's run and not left by the one before.
    PROJECT P;
    std::vector<std::string> ARGS = {"-q", "-o", "site"};
    ARGS.insert(ARGS.end(), C.ARGS.begin(), C.ARGS.end());
    ARGS.push_back("p");
    std::string ROW;
    for (const std::string& A : C.ARGS) ROW += " " + A;
    const RAN R = RUN(P.AT, ARGS);
    EXPECT_EQ(C.STATUS, R.STATUS) << ROW;
    // The order is part of the check: the fatal line, then the undocumented lines if asked for,
    // then the summary. The parentheses around the choice are needed, since "+" binds tighter than
    // "?:" and the text before it would otherwise become part of the condition.
    EXPECT_EQ(std::string(LOSTFATAL) +
                  (C.LISTED ? "p/lost.pas:9: undocumented: constant Kept\n"
                              "p/lost.pas:16: undocumented: object type TLost\n"
                            : "") +
                  "2 units: 1 documented, 1 failed; 0 hints, 0 warnings, 50.0% documented\n",
              R.OUT)
        << ROW;
    EXPECT_EQ(C.ERR, R.ERR) << ROW;
    // Status 4 comes after the site is written whole.
    EXPECT_TRUE(fs::exists(P.AT / "site" / "index.json")) << ROW;
    // The unit that succeeded has the same pages as a run of kavrin2a on it alone, whether the
    // whole run ends with 1 or with 4.
    EXPECT_TRUE(SAMEASKAVRIN2A(P.AT / "site" / "good", P.AT / "p" / "good.pas", "")) << ROW;
  }
}

TEST(OPTIONS, ARunOfWholeShareOrNothingDeclaredPassesEveryBound) {
  PROJECT P;
  // With lost.pas gone, both declarations left are documented. The unit added next declares
  // nothing and adds 0 to both counts, so the share stays 2 of 2 and meets the highest bound there
  // is.
  fs::remove(P.AT / "p" / "lost.pas");
  std::ofstream(P.AT / "p" / "empty.pas") << "unit Empty;\n\ninterface\n\nimplementation\n\nend.\n";
  const RAN WHOLE = RUN(P.AT, {"-q", "-o", "site", "--undocumented", "--fail-under", "100", "p"});
  EXPECT_EQ(0, WHOLE.STATUS);
  // "--undocumented" was given, yet the summary is the whole output, because there is no
  // declaration to list.
  EXPECT_EQ("2 units: 2 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n", WHOLE.OUT);
  // 0 of 0 counts as whole; a source that cannot be read declares nothing and fails the run.
  const RAN NOTHING = RUN(P.AT, {"-q", "-o", "none", "--fail-under", "100", "p/empty.pas"});
  EXPECT_EQ(0, NOTHING.STATUS);
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n",
            NOTHING.OUT);
  const RAN MISSING = RUN(P.AT, {"-q", "-o", "gone", "--fail-under", "100", "p/gone.pas"});
  // The status is 1 and not 4: nothing was declared, so the share is 100.0% and meets the bound,
  // and what remains is the unit that failed.
  EXPECT_EQ(1, MISSING.STATUS);
  EXPECT_EQ(
      "p/gone.pas:0: fatal: cannot open \"p/gone.pas\": No such file or directory\n"
      "1 units: 0 documented, 1 failed; 0 hints, 0 warnings, 100.0% documented\n",
      MISSING.OUT);
}
