// Runs over an older site with a fault at every file operation in turn: a failure that the run
// reports, or a kill that abandons it there. Afterwards every page is whole, old or new, and one
// more run gives the site an uninterrupted run gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/toolbox.h"

namespace {

using FOLDER = std::map<std::string, std::string>;

const char* const SETTINGS = "[COMMON]\r\nHINTS=YES\r\nCONSTINFO=YES\r\nTYPEINFO=YES\r\n";

// The older unit, and two later ones: one that changes a few pages, one that changes them all
// and drops an object page for a new one.
const char* const OLDUNIT =
    "unit Site;\ninterface\n{S\nthe first\n}\n  One = 1;\n{T\na count\n}\n  TCount = integer;\n"
    "{O\nfirst object\n}\nTOne=object\n{M\nruns it\n}\n  procedure Run;\nend;\n"
    "{O\n}\nTTwo=object\nend;\nimplementation\nend.\n";
const char* const SOMECHANGED =
    "unit Site;\ninterface\n{S\nthe first, now the only one\n}\n  One = 1;\n{T\na count\n}\n"
    "  TCount = integer;\n{O\nfirst object\n}\nTOne=object\n{M\nruns it twice\n}\n"
    "  procedure Run;\nend;\n{O\n}\nTTwo=object\nend;\nimplementation\nend.\n";
const char* const ALLCHANGED =
    "unit Site;\ninterface\n{S\nthe first\n}\n  One = 1;\n{O\nfirst object\n}\nTOne=object\n"
    "end;\n{O\n}\nTThree=object\nend;\nimplementation\nend.\n";

// The folder after a run of SOURCE over the folder BEFORE, with the fault set up by SETUP.
template <typename FN>
FAKEPLATFORM RUNOVER(const FOLDER& BEFORE, const std::string& SOURCE, FN&& SETUP, int& STATUS) {
  FAKEPLATFORM P;
  P.FILES = BEFORE;
  P.FILES["site.pas"] = SOURCE;
  P.ARGS = {"site.pas"};
  SETUP(P);
  STATUS = P.RUN();
  return P;
}

// The older site: the pages of OLDUNIT, the settings and a page that no later run writes.
FOLDER OLDSITE() {
  FOLDER F{{"kavrin.ini", SETTINGS}};
  int STATUS = -1;
  FAKEPLATFORM P = RUNOVER(F, OLDUNIT, [](FAKEPLATFORM&) {}, STATUS);
  EXPECT_EQ(0, STATUS);
  P.FILES.erase("site.pas");
  P.FILES["TGone.htm"] = "an object page of a still older run\r\n";
  return P.FILES;
}

// Every name of either folder whose file in AFTER is neither its file in OLD nor in NEW; a name
// missing from AFTER counts as missing only where OLD and NEW both have it.
std::vector<std::string> MIXED(const FOLDER& OLD, const FOLDER& NEW, const FOLDER& AFTER,
                               std::vector<std::string>& MISSING) {
  std::set<std::string> NAMES;
  for (const FOLDER* F : {&OLD, &NEW})
    for (const auto& [NAME, BYTES] : *F) NAMES.insert(NAME);
  std::vector<std::string> BAD;
  for (const std::string& NAME : NAMES) {
    const auto O = OLD.find(NAME), N = NEW.find(NAME), A = AFTER.find(NAME);
    if (A == AFTER.end()) {
      if (O != OLD.end() && N != NEW.end()) MISSING.push_back(NAME);
      continue;
    }
    const bool ISOLD = O != OLD.end() && O->second == A->second;
    const bool ISNEW = N != NEW.end() && N->second == A->second;
    if (!ISOLD && !ISNEW) BAD.push_back(NAME);
  }
  for (const auto& [NAME, BYTES] : AFTER)
    if (!NAMES.count(NAME) && !ISTEMPORARYNAME(NAME)) BAD.push_back(NAME);
  return BAD;
}

// FOLDER without the mark of temporary files, which stays where removing it failed: the next
// run removes it.
FOLDER UNMARKED(FOLDER F) {
  F.erase(TEMPORARYNAME(0, false));
  return F;
}

// Each change, on a file system that makes files without a name, names them and exchanges
// names, on one that does none of it, and on one that cannot name files made without a name.
struct SCENARIO {
  const char* NAME;
  const char* SOURCE;
  bool MAKES, NAMES, EXCHANGES;
};
const SCENARIO SCENARIOS[] = {
    {"some pages change", SOMECHANGED, true, true, true},
    {"every page changes", ALLCHANGED, true, true, true},
    {"some pages change, no help", SOMECHANGED, false, false, false},
    {"every page changes, no help", ALLCHANGED, false, false, false},
    {"every page changes, no names for files without one", ALLCHANGED, true, false, true}};

void HELPSOR(FAKEPLATFORM& P, const SCENARIO& S) {
  P.MAKESUNNAMED = S.MAKES;
  P.NAMESUNNAMED = S.NAMES;
  P.EXCHANGES = S.EXCHANGES;
}

}  // namespace

TEST(CREATEHTML, UnchangedPagesAreNotWrittenAgain) {
  const FOLDER OLD = OLDSITE();
  int STATUS = -1;
  FAKEPLATFORM P = RUNOVER(OLD, SOMECHANGED, [](FAKEPLATFORM&) {}, STATUS);
  EXPECT_EQ(0, STATUS);
  EXPECT_EQ(std::vector<std::string>({"consts.htm", "TOne.htm"}), P.WRITTEN);
  EXPECT_EQ(OLD.at("TGone.htm"), P.FILES.at("TGone.htm"));
  EXPECT_EQ(std::vector<std::string>{}, P.TEMPORARIES());
}

TEST(CREATEHTML, AFailureAtAnyFileOperationLeavesEveryPageOldOrNew) {
  const FOLDER OLD = OLDSITE();
  for (const SCENARIO& S : SCENARIOS) {
    int STATUS = -1;
    FAKEPLATFORM REFERENCE =
        RUNOVER(OLD, S.SOURCE, [&](FAKEPLATFORM& F) { HELPSOR(F, S); }, STATUS);
    ASSERT_EQ(0, STATUS) << S.NAME;
    const FOLDER NEW = REFERENCE.FILES;
    int ENDED = 0;
    for (int K = 1; K <= REFERENCE.OPERATIONS; ++K) {
      FAKEPLATFORM P = RUNOVER(
          OLD, S.SOURCE, [&](FAKEPLATFORM& F) { HELPSOR(F, S), F.FAILAT = K; }, STATUS);
      const std::string ROW = std::string(S.NAME) + ", failure at operation " + std::to_string(K);
      // The run either reports the failure in one line and ends with its error, or the
      // operation was one it can do without and the run completes.
      if (STATUS != 0) {
        ++ENDED;
        EXPECT_EQ(EIO, STATUS) << ROW;
        EXPECT_EQ(0u, P.ERR.rfind("kavrin2a: cannot ", 0)) << ROW << ": " << P.ERR;
        EXPECT_EQ(1, std::count(P.ERR.begin(), P.ERR.end(), '\n')) << ROW << ": " << P.ERR;
      } else {
        EXPECT_EQ("", P.ERR) << ROW;
        EXPECT_EQ(NEW, UNMARKED(P.FILES)) << ROW;
      }
      std::vector<std::string> MISSING;
      EXPECT_EQ(std::vector<std::string>{}, MIXED(OLD, NEW, P.FILES, MISSING)) << ROW;
      EXPECT_EQ(std::vector<std::string>{}, MISSING) << ROW;
      FAKEPLATFORM LEFT;
      LEFT.FILES = UNMARKED(P.FILES);
      EXPECT_EQ(std::vector<std::string>{}, LEFT.TEMPORARIES()) << ROW;
      FAKEPLATFORM AGAIN = RUNOVER(P.FILES, S.SOURCE, [](FAKEPLATFORM&) {}, STATUS);
      EXPECT_EQ(0, STATUS) << ROW;
      EXPECT_EQ(NEW, AGAIN.FILES) << ROW << ", then a run without a fault";
    }
    EXPECT_GT(ENDED, 0) << S.NAME;
  }
}

TEST(CREATEHTML, AKillAtAnyFileOperationLeavesNoMixedPage) {
  const FOLDER OLD = OLDSITE();
  for (const SCENARIO& S : SCENARIOS) {
    int STATUS = -1;
    FAKEPLATFORM REFERENCE =
        RUNOVER(OLD, S.SOURCE, [&](FAKEPLATFORM& F) { HELPSOR(F, S); }, STATUS);
    ASSERT_EQ(0, STATUS) << S.NAME;
    const FOLDER NEW = REFERENCE.FILES;
    for (int K = 1; K <= REFERENCE.OPERATIONS; ++K) {
      FAKEPLATFORM P = RUNOVER(
          OLD, S.SOURCE, [&](FAKEPLATFORM& F) { HELPSOR(F, S), F.KILLAT = K; }, STATUS);
      const std::string ROW = std::string(S.NAME) + ", killed at operation " + std::to_string(K);
      EXPECT_EQ(FAKEPLATFORM::KILLEDSTATUS, STATUS) << ROW;
      // Only the page being put in place at that instant may be missing.
      std::vector<std::string> MISSING;
      EXPECT_EQ(std::vector<std::string>{}, MIXED(OLD, NEW, P.FILES, MISSING)) << ROW;
      EXPECT_LE(MISSING.size(), 1u) << ROW;
      P.FILES.erase("site.pas");
      FAKEPLATFORM AGAIN = RUNOVER(P.FILES, S.SOURCE, [](FAKEPLATFORM&) {}, STATUS);
      EXPECT_EQ(0, STATUS) << ROW;
      EXPECT_EQ(NEW, AGAIN.FILES) << ROW << ", then a run without a fault";
    }
  }
}
