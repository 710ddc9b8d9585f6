// The names of temporary files, the removal of those an interrupted run left behind, and new
// files staged whole or in pieces.

#include "runtime/replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/toolbox.h"

TEST(ISTEMPORARYNAME, OnlyTheProgramsOwnNames) {
  // A process's own names, and the names of earlier versions, which had no process number.
  static const struct { const char* NAME; bool TEMPORARY; } CASES[] = {
      {".kavrin2a-1.tmp", true},   {".kavrin2a-4294967295.old", true}, {".kavrin2a-.tmp", false},
      {".kavrin2a-1.htm", false},  {".kavrin2a-1x.tmp", false},        {"a.kavrin2a-1.tmp", false},
      {".kavrin2a-1.tmp.htm", false}, {"kavrin.ini", false},           {"", false},
      {".kavrin2a-4321-7.tmp", true}, {".kavrin2a-1-4294967295.old", true},
      {".kavrin2a--7.tmp", false},    {".kavrin2a-4321-.tmp", false},  {".kavrin2a--.tmp", false},
      {".kavrin2a-1-2-3.tmp", false}, {".kavrin2a-4321-7.htm", false}, {".kavrin2a-x-7.tmp", false},
  };
  for (const auto& C : CASES) EXPECT_EQ(C.TEMPORARY, ISTEMPORARYNAME(C.NAME)) << C.NAME;
}

TEST(TEMPORARYNAME, EachProcessHasNamesOfItsOwnAndAllShareTheMark) {
  FAKEPLATFORM ONE, OTHER;
  OTHER.PROCESS = 98765;
  INSTALLPLATFORM(ONE);
  EXPECT_EQ(".kavrin2a-4321-7.tmp", TEMPORARYNAME(7, false));
  EXPECT_EQ(".kavrin2a-4321-7.old", TEMPORARYNAME(7, true));
  EXPECT_EQ(".kavrin2a-0.tmp", TEMPORARYNAME(0, false));
  INSTALLPLATFORM(OTHER);
  EXPECT_EQ(".kavrin2a-98765-7.tmp", TEMPORARYNAME(7, false));
  EXPECT_EQ(".kavrin2a-0.tmp", TEMPORARYNAME(0, false));
  for (const std::string& NAME :
       {TEMPORARYNAME(0, false), TEMPORARYNAME(1, false), TEMPORARYNAME(1, true)})
    EXPECT_TRUE(ISTEMPORARYNAME(NAME)) << NAME;
}

TEST(REMOVELEFTOVERS, EveryRunThatReadsTheSettingsRemovesThem) {
  // A killed run leaves its mark with them. A run that ends on a fatal diagnostic removes them
  // too; folders and other names stay. Without the mark the folder is not even listed.
  for (const bool MARKED : {true, false})
    for (const char* SOURCE : {"unit U;\ninterface\n", "unit U;\ninterface\n{S\n"}) {
      FAKEPLATFORM P;
      P.ARGS = {"u.pas"};
      P.FILES["u.pas"] = SOURCE;
      P.FILES["kavrin.ini"] = "";
      if (MARKED) P.FILES[".kavrin2a-0.tmp"] = "";
      P.FILES[".kavrin2a-3.tmp"] = "half a page";
      P.FILES[".kavrin2a-12.old"] = "an old page set aside";
      P.FILES[".kavrin2a-77-5.tmp"] = "half a page of another process";
      P.FILES[".kavrin2a-x.tmp"] = "someone else's";
      P.DIRECTORIES.insert(".kavrin2a-4.tmp");
      P.RUN();
      const std::string ROW = std::string(SOURCE) + (MARKED ? "" : ", without the mark");
      EXPECT_FALSE(P.FILES.count(".kavrin2a-0.tmp")) << ROW;
      EXPECT_NE(MARKED, P.FILES.count(".kavrin2a-3.tmp") == 1) << ROW;
      EXPECT_NE(MARKED, P.FILES.count(".kavrin2a-12.old") == 1) << ROW;
      EXPECT_NE(MARKED, P.FILES.count(".kavrin2a-77-5.tmp") == 1) << ROW;
      EXPECT_TRUE(P.FILES.count(".kavrin2a-x.tmp")) << ROW;
      EXPECT_TRUE(P.DIRECTORIES.count(".kavrin2a-4.tmp")) << ROW;
    }
}

namespace {

// What a file system allows: making files without a name, naming them, and exchanging names.
struct FILESYSTEM {
  bool MAKES, NAMES, EXCHANGES;
  const char* WHAT;
};
constexpr FILESYSTEM SYSTEMS[] = {
    {true, true, true, ""},
    {false, false, false, ", on a file system that does not help"},
    {true, false, true, ", where files without a name cannot be named"}};

// The fake P as a file system that allows what S does.
void TAKESYSTEM(FAKEPLATFORM& P, const FILESYSTEM& S) {
  P.MAKESUNNAMED = S.MAKES;
  P.NAMESUNNAMED = S.NAMES;
  P.EXCHANGES = S.EXCHANGES;
}

}  // namespace

// What a name held when it was checked decides how its new file is compared and put in place;
// a name that changes in between still ends up holding the new file, and nothing else is lost,
// whether or not the file system makes files without a name, names them and exchanges names.
TEST(STAGEFILE, NamesThatChangeAfterTheirCheckStillTakeTheNewFile) {
  static const struct {
    const char* WAS;     // the file at the name when it is checked, or null for none
    const char* THEN;    // the file there when the new one is staged and put in place, or null
    bool WRITTEN;        // whether the new file is written and put in place
    bool LISTEDWRITTEN;  // the same where a listing, which tells no size, did the check
  } CASES[] = {
      {"old page", nullptr, true, true},       // removed meanwhile
      {nullptr, "someone's", true, true},      // created meanwhile: replaced
      {"new page", "new pagE", true, true},    // the same size when checked, other bytes now
      {"new page", "new page", false, false},  // unchanged: not written again
      {"old", "new page", true, false},  // another size when checked: written again, harmless
  };
  // The names are checked one by one, or by a listing of the folder, which tells no size.
  for (const bool LISTING : {false, true}) {
    for (const auto& SYSTEM : SYSTEMS) {
      for (const auto& C : CASES) {
        FAKEPLATFORM P;
        INSTALLPLATFORM(P);
        TAKESYSTEM(P, SYSTEM);
        if (C.WAS != nullptr) P.FILES["p.htm"] = C.WAS;
        STAGER STAGE(P);
        if (LISTING) STAGE.LISTFORCHECKS(2);
        ASSERT_EQ(0, STAGE.CHECKNEWNAME("first.htm"));
        ASSERT_EQ(0, STAGE.CHECKNEWNAME("p.htm"));
        P.FILES.erase("p.htm");
        if (C.THEN != nullptr) P.FILES["p.htm"] = C.THEN;
        std::string_view OPERATION;
        ASSERT_EQ(0, STAGE.STAGEFILE("first.htm", "first page", OPERATION));
        ASSERT_EQ(0, STAGE.STAGEFILE("p.htm", "new page", OPERATION));
        std::string FAILED;
        ASSERT_EQ(0, STAGE.PUTSTAGEDINPLACE(FAILED)) << FAILED;
        const std::string ROW = std::string(C.WAS != nullptr ? C.WAS : "none") + SYSTEM.WHAT +
                                (LISTING ? ", by a listing" : "");
        EXPECT_EQ("first page", P.FILES.at("first.htm")) << ROW;
        EXPECT_EQ("new page", P.FILES.at("p.htm")) << ROW;
        EXPECT_EQ(2u, P.FILES.size()) << "no temporary file is left after " << ROW;
        std::vector<std::string> WRITTEN{"first.htm"};
        if (LISTING ? C.LISTEDWRITTEN : C.WRITTEN) WRITTEN.push_back("p.htm");
        EXPECT_EQ(WRITTEN, P.WRITTEN) << ROW;
      }
    }
  }
}

// One listing of the folder tells what the names about to be checked hold, but for a name that it
// cannot vouch for, which is looked at by itself: one that differs from a listed name in case
// alone (a file system may take the two for one), one of other than ASCII characters, and one
// longer than any folder takes. Every name is looked at by itself where the listing shows a name
// of other than ASCII characters, where the folder holds many more names than are checked, and
// where it cannot be listed.
TEST(LISTFORCHECKS, TellsWhatTheNamesHoldWhereItCan) {
  const std::string LONG = std::string(252, 'n') + ".htm";
  const struct {
    std::string NAME;
    int ERR;
    bool LOOKED;  // looked at by itself
  } CASES[] = {
      {"page.htm", 0, false}, {"free.htm", 0, false},        {"folder.htm", EISDIR, false},
      {"PAGE.htm", 0, true},  {"caf\xc3\xa9.htm", 0, true}, {LONG, 0, true},
  };
  static const struct {
    const char* WHAT;
    const char* EXTRA;  // a name added to the folder, or null
    int MORE;           // names added besides
    bool FAILS;         // the listing fails
  } FOLDERS[] = {
      {"", nullptr, 0, false},
      {"a folder that holds a name of other than ASCII characters", "\xe2\x84\xaa.htm", 0, false},
      {"a folder of many more names", nullptr, 200, false},
      {"a folder that cannot be listed", nullptr, 0, true},
  };
  for (const auto& FOLDER : FOLDERS) {
    FAKEPLATFORM P;
    INSTALLPLATFORM(P);
    P.FILES["page.htm"] = "old page";
    P.DIRECTORIES.insert("folder.htm");
    if (FOLDER.EXTRA != nullptr) P.FILES[FOLDER.EXTRA] = "";
    for (int K = 0; K < FOLDER.MORE; ++K) P.FILES["other" + std::to_string(K)] = "";
    if (FOLDER.FAILS) P.FAILAT = P.OPERATIONS + 1;
    STAGER STAGE(P);
    STAGE.LISTFORCHECKS(std::size(CASES));
    const bool ALLLOOKED = std::string_view(FOLDER.WHAT) != "";
    for (const auto& C : CASES) {
      const int BEFORE = P.OPERATIONS;
      const std::string ROW = C.NAME.substr(0, 20) + " " + FOLDER.WHAT;
      EXPECT_EQ(C.ERR, STAGE.CHECKNEWNAME(C.NAME)) << ROW;
      EXPECT_EQ(C.LOOKED || ALLLOOKED, P.OPERATIONS > BEFORE) << ROW;
    }
    STAGE.FORGETCHECKED();
  }
}

namespace {

// A fake that learns the names a stager is about to create, and notes every name it is asked to
// create, by any call, that it had not been told of before.
struct TELLINGPLATFORM : FAKEPLATFORM {
  std::vector<std::string> TOLD;    // in the order told
  std::vector<std::string> UNTOLD;  // names created before they were told
  int CALLS = 0;
  int ANSWER = 0;     // the answer to being told
  bool HOOKED = false;  // whether it wants to be told

  void CREATING(const std::string& NAME) {
    if (std::find(TOLD.begin(), TOLD.end(), NAME) == TOLD.end()) UNTOLD.push_back(NAME);
  }
  int CREATENEW(const std::string& NAME, int& H) override {
    CREATING(NAME);
    return FAKEPLATFORM::CREATENEW(NAME, H);
  }
  int NAMEFILE(int H, const std::string& NAME) override {
    CREATING(NAME);
    return FAKEPLATFORM::NAMEFILE(H, NAME);
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    CREATING(TO);
    return FAKEPLATFORM::RENAME(FROM, TO);
  }
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override {
    CREATING(ONE);
    CREATING(OTHER);
    return FAKEPLATFORM::EXCHANGE(ONE, OTHER);
  }
  bool WANTSCREATING() override { return HOOKED; }
  int CREATING(const std::vector<std::string>& NAMES) override {
    ++CALLS;
    if (ANSWER == 0) TOLD.insert(TOLD.end(), NAMES.begin(), NAMES.end());
    return ANSWER;
  }
  void HOOKUP() { HOOKED = true; }
};

const char* const OBJECTUNIT =
    "unit U;\ninterface\nconst\n{S\na size\n}\n  Size = 1;\ntype\n{O\nthe first\n}\n  TA=object\n"
    "  end;\n{O\nthe second\n}\n  TB=object\n  end;\nimplementation\n";

}  // namespace

// Whatever the file system allows, whatever the folder holds (old pages to be replaced, files a
// killed run left under the temporary names), every name a run creates is told first: in one
// call when nothing is in the way, each name once.
TEST(CREATING, EveryNameIsToldBeforeItIsCreated) {
  static const struct {
    bool MAKES, NAMES, EXCHANGES;
  } SYSTEMS[] = {{true, true, true}, {false, false, false}, {true, false, true}};
  static const struct {
    const char* WHAT;
    bool OLDPAGES;
    int LEFTOVERS;  // temporary files a killed run left, without its mark
  } FOLDERS[] = {{"a fresh folder", false, 0}, {"old pages", true, 0}, {"leftovers", true, 10}};
  for (const auto& S : SYSTEMS)
    for (const auto& FOLDER : FOLDERS) {
      TELLINGPLATFORM P;
      P.MAKESUNNAMED = S.MAKES;
      P.NAMESUNNAMED = S.NAMES;
      P.EXCHANGES = S.EXCHANGES;
      P.ARGS = {"u.pas"};
      P.FILES["u.pas"] = OBJECTUNIT;
      P.FILES["kavrin.ini"] = "[COMMON]\nCONSTINFO=YES\n";
      if (FOLDER.OLDPAGES)
        for (const char* PAGE : {"index.htm", "all.htm", "unit.htm", "consts.htm", "TA.htm"})
          P.FILES[PAGE] = "an old page";
      for (int N = 1; N <= FOLDER.LEFTOVERS; ++N) P.FILES[TEMPORARYNAME(N, false)] = "half";
      P.HOOKUP();
      const std::string ROW = std::string(FOLDER.WHAT) + (S.MAKES ? "" : ", plain") +
                              (S.MAKES && !S.NAMES ? ", unnamed not named" : "");
      EXPECT_EQ(0, P.RUN()) << ROW;
      EXPECT_EQ(std::vector<std::string>{}, P.UNTOLD) << ROW;
      std::vector<std::string> ONCE = P.TOLD;
      std::sort(ONCE.begin(), ONCE.end());
      EXPECT_EQ(ONCE.end(), std::adjacent_find(ONCE.begin(), ONCE.end())) << ROW;
      for (const char* PAGE :
           {"index.htm", "all.htm", "unit.htm", "consts.htm", "TA.htm", "TB.htm"})
        EXPECT_TRUE(std::binary_search(ONCE.begin(), ONCE.end(), PAGE)) << ROW << ": " << PAGE;
      if (FOLDER.LEFTOVERS == 0) {
        EXPECT_EQ(1, P.CALLS) << ROW;
      }
    }
}

TEST(CREATING, AHookThatRefusesFailsTheRunBeforeAnythingIsCreated) {
  TELLINGPLATFORM P;
  P.ARGS = {"u.pas"};
  P.FILES["u.pas"] = OBJECTUNIT;
  P.FILES["kavrin.ini"] = "";
  P.FILES["index.htm"] = "an old page";
  const auto BEFORE = P.FILES;
  P.ANSWER = EACCES;
  P.HOOKUP();
  EXPECT_EQ(EACCES, P.RUN());
  EXPECT_EQ("kavrin2a: cannot create \"index.htm\": Permission denied\n", P.ERR);
  EXPECT_EQ(BEFORE, P.FILES);
  EXPECT_EQ(1, P.CALLS);
}

// What the stager is told first is what a fresh start would tell; taken as told already, it is
// not told again.
TEST(CREATING, NamesToldBeforeAreNotToldAgain) {
  TELLINGPLATFORM P;
  INSTALLPLATFORM(P);
  // Another process's, asked for by number, are as that process names them.
  const std::vector<std::string> FIRST = FIRSTTOLD({"kavrin.ini"}, P.PROCESS);
  EXPECT_EQ((std::vector<std::string>{"kavrin.ini", TEMPORARYNAME(1, false),
                                      TEMPORARYNAME(1, true), TEMPORARYNAME(0, false)}),
            FIRST);
  EXPECT_EQ(TEMPORARYNAMEOF(7, 1, false), FIRSTTOLD({"kavrin.ini"}, 7)[1]);
  EXPECT_NE(TEMPORARYNAME(1, false), FIRSTTOLD({"kavrin.ini"}, 7)[1]);
  P.FILES["kavrin.ini"] = "old settings";
  P.HOOKUP();
  STAGER STAGE(P);
  STAGE.TOLDBEFORE({"kavrin.ini"});
  P.TOLD = FIRST;
  std::string_view OPERATION;
  EXPECT_EQ(0, STAGE.STAGEFILE("kavrin.ini", "new settings", OPERATION));
  std::string FAILED;
  EXPECT_EQ(0, STAGE.PUTSTAGEDINPLACE(FAILED));
  EXPECT_EQ(0, P.CALLS);
  EXPECT_EQ(std::vector<std::string>{}, P.UNTOLD);
  EXPECT_EQ("new settings", P.FILES.at("kavrin.ini"));
}

namespace {

// Stages "p.htm" of P with the bytes of PIECES, whole or piece by piece, and puts it in place:
// the answer, and in OPERATION what failed.
int STAGEDBY(PLATFORM& P, bool WHOLE, const std::vector<std::string>& PIECES,
             std::string_view& OPERATION) {
  STAGER STAGE(P);
  std::string ALL;
  for (const std::string& PIECE : PIECES) ALL += PIECE;
  const int ERR =
      WHOLE ? STAGE.STAGEFILE("p.htm", ALL, OPERATION)
            : STAGE.STAGEPIECES(
                  "p.htm",
                  [&](const STAGER::PIECE& TAKE) {
                    for (const std::string& PIECE : PIECES) TAKE(PIECE);
                  },
                  OPERATION);
  if (ERR != 0) return ERR;
  std::string FAILED;
  return STAGE.PUTSTAGEDINPLACE(FAILED);
}

}  // namespace

// Bytes handed over in pieces make the file that the same bytes staged whole make, and leave
// alone an old file that holds them: an old file that agrees with the first pieces only, one
// that is shorter or longer, or that cannot be read, is replaced; whatever the file system
// allows and however the bytes are cut into pieces.
TEST(STAGEPIECES, TheFileOfTheBytesStagedWholeAndAnEqualOldFileLeftAlone) {
  static const struct {
    const char* OLD;  // the file at the name, or null for none
    bool UNREADABLE;
  } OLDS[] = {{nullptr, false},    {"abcdefgh", false}, {"abcdefg", false},
              {"abcdefghi", false}, {"xbcdefgh", false}, {"abcdeXgh", false},
              {"", false},          {"abcdefgh", true}};
  static const std::vector<std::string> CUTS[] = {
      {"abcdefgh"}, {"abc", "def", "gh"}, {"", "a", "bcdefg", "", "h"}, {}, {""}};
  for (const auto& SYSTEM : SYSTEMS)
    for (const auto& OLD : OLDS)
      for (const std::vector<std::string>& PIECES : CUTS) {
        std::string NEW;
        for (const std::string& P : PIECES) NEW += P;
        std::string ROW = std::string("old ") + (OLD.OLD != nullptr ? OLD.OLD : "none") +
                          (OLD.UNREADABLE ? " unreadable" : "") + ", " +
                          std::to_string(PIECES.size()) + " pieces of \"" + NEW + "\"" +
                          SYSTEM.WHAT;
        std::map<std::string, std::string> FILES[2];
        std::vector<std::string> WRITTEN[2];
        for (const bool WHOLE : {true, false}) {
          FAKEPLATFORM P;
          INSTALLPLATFORM(P);
          TAKESYSTEM(P, SYSTEM);
          if (OLD.OLD != nullptr) P.FILES["p.htm"] = OLD.OLD;
          if (OLD.UNREADABLE) P.UNREADABLE.insert("p.htm");
          std::string_view OPERATION;
          EXPECT_EQ(0, STAGEDBY(P, WHOLE, PIECES, OPERATION)) << ROW;
          FILES[WHOLE] = P.FILES;
          WRITTEN[WHOLE] = P.WRITTEN;
        }
        EXPECT_EQ(FILES[true], FILES[false]) << ROW;
        EXPECT_EQ(WRITTEN[true], WRITTEN[false]) << ROW;
        EXPECT_EQ((std::map<std::string, std::string>{{"p.htm", NEW}}), FILES[false]) << ROW;
        const bool SAME = OLD.OLD != nullptr && !OLD.UNREADABLE && NEW == OLD.OLD;
        EXPECT_EQ(SAME ? std::vector<std::string>{} : std::vector<std::string>{"p.htm"},
                  WRITTEN[false])
            << ROW;
      }
}

// A failure at any file operation of staging in pieces, the reads of the old file included,
// leaves the old file as it was and, once what was staged is thrown away, no new file about, and
// says what failed; where only a read
// of the old file fails, it counts as other bytes and the file is written all the same.
TEST(STAGEPIECES, AFailureAtAnyOperationLeavesTheOldFile) {
  const std::vector<std::string> PIECES{"abc", "def", "gh"};
  for (const bool MAKES : {true, false}) {
    bool PASSED = false;  // a fault past the last operation
    for (int AT = 1; !PASSED; ++AT) {
      FAKEPLATFORM P;
      INSTALLPLATFORM(P);
      P.MAKESUNNAMED = MAKES;
      P.FILES["p.htm"] = "abcdeXgh";
      P.FAILAT = AT;
      std::string_view OPERATION;
      STAGER STAGE(P);
      const int ERR = STAGE.STAGEPIECES(
          "p.htm", [&](const STAGER::PIECE& TAKE) { for (const auto& S : PIECES) TAKE(S); },
          OPERATION);
      const std::string ROW = "fault at operation " + std::to_string(AT) +
                              (MAKES ? "" : ", plain");
      PASSED = P.OPERATIONS < AT;
      if (ERR != 0) {  // the run ends, and what it staged is thrown away
        STAGE.DISCARDSTAGED();
        // A mark whose own close failed stays, for the next run to clear with the leftovers.
        const std::string MARK = TEMPORARYNAME(0, false);
        if (P.FILES.count(MARK) == 1 && P.FILES.at(MARK).empty()) P.FILES.erase(MARK);
        EXPECT_EQ(EIO, ERR) << ROW;
        EXPECT_TRUE(OPERATION == "create" || OPERATION == "write") << ROW << ": " << OPERATION;
        EXPECT_EQ((std::map<std::string, std::string>{{"p.htm", "abcdeXgh"}}), P.FILES) << ROW;
        continue;
      }
      std::string FAILED;
      if (STAGE.PUTSTAGEDINPLACE(FAILED) != 0) {  // the name holds one of the two, whole
        STAGE.DISCARDSTAGED();
        EXPECT_EQ(1u, P.FILES.size()) << ROW;
        EXPECT_TRUE(P.FILES["p.htm"] == "abcdeXgh" || P.FILES["p.htm"] == "abcdefgh") << ROW;
        continue;
      }
      EXPECT_EQ((std::map<std::string, std::string>{{"p.htm", "abcdefgh"}}), P.FILES) << ROW;
    }
  }
}

// The processes of a site share its folder's mark. While the run says so, a stager whose files
// are in place leaves the mark standing, for another may still hold temporary files under it, so
// that a run killed then leaves them for the next to find; the run takes the mark away itself.
TEST(REMOVELEFTOVERS, AMarkSharedByARunsStagersStaysUntilTheRunTakesItAway) {
  for (const bool SHARED : {false, true}) {
    FAKEPLATFORM P;
    P.MAKESUNNAMED = false;  // every new file has a temporary name from the start
    P.SHAREDMARK = SHARED;
    P.FOLDERLOCKED = true;
    INSTALLPLATFORM(P);
    std::string_view OPERATION;
    std::string FAILED;
    {
      STAGER FIRST(P), SECOND(P);
      ASSERT_EQ(0, FIRST.STAGEFILE("a.htm", "a", OPERATION));
      ASSERT_EQ(0, SECOND.STAGEFILE("b.htm", "b", OPERATION));
      ASSERT_EQ(0, FIRST.PUTSTAGEDINPLACE(FAILED)) << FAILED;
      // SECOND still holds its temporary file: only a shared mark still tells of it.
      EXPECT_EQ(SHARED, P.FILES.count(".kavrin2a-0.tmp") == 1) << SHARED;
      ASSERT_EQ(0, SECOND.PUTSTAGEDINPLACE(FAILED)) << FAILED;
      EXPECT_EQ(SHARED, P.FILES.count(".kavrin2a-0.tmp") == 1) << SHARED;
    }
    P.SHAREDMARK = false;
    REMOVELEFTOVERS(P);
    EXPECT_EQ((std::map<std::string, std::string>{{"a.htm", "a"}, {"b.htm", "b"}}), P.FILES)
        << SHARED;
  }
}
