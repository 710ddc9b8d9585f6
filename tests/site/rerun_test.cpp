// Reruns of kavrin2a-site over its own earlier site after each kind of change to the tree, its
// include files, its settings, its options or the site itself: the site (its records aside), the
// console text and the exit status are those of a run into a fresh folder, and a rerun after
// nothing changed writes nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/siterun.h"

namespace {

// Writes TEXT to the file PATH, its folders made first.
void WRITEFILE(const fs::path& PATH, const std::string& TEXT) {
  fs::create_directories(PATH.parent_path());
  std::ofstream(PATH, std::ios::binary) << TEXT;
}

// Three units, A using B, C on its own, both including a file of the second include folder (so
// that its source page goes with A, the first to read it), two more of the site fixture's, and
// settings.
void MAKETREE(const fs::path& AT) {
  WRITEFILE(AT / "tree" / "a.pas",
            "unit A;\ninterface\nuses B;\n{$I parts.inc}\nconst\n{S\nthe first\n}\n"
            "  First = 1;\nvar\n  Thing: TThing;\nimplementation\nend.\n");
  WRITEFILE(AT / "tree" / "b.pas",
            "unit B;\ninterface\ntype\n{O\na thing\n}\n  TThing=object\n  end;\n"
            "implementation\nend.\n");
  WRITEFILE(AT / "tree" / "c.pas",
            "unit C;\ninterface\n{$I parts.inc}\nconst\n{S\nalone\n}\n  Alone = 3;\n"
            "implementation\nend.\n");
  WRITEFILE(AT / "inc2" / "parts.inc", "const\n  FromInclude = 2;\n");
  fs::create_directories(AT / "inc1");
  fs::copy_file(fs::path(KAVRIN2A_SITEFIXTURE) / "kavrin.ini", AT / "kavrin.ini");
  // A unit with a hint and one that ends on a fatal diagnostic, whose lines every run shows.
  const fs::path FIXTURE = fs::path(KAVRIN2A_SITEFIXTURE) / "tree" / "sub";
  fs::create_directories(AT / "tree" / "sub");
  fs::copy_file(FIXTURE / "Shapes.PP", AT / "tree" / "sub" / "Shapes.PP");
  fs::copy_file(FIXTURE / "deeper" / "broken.pas", AT / "tree" / "sub" / "broken.pas");
}

// Makes every file in AT but the sites' that was written in the last minute an hour old, so that
// no run takes it for one that may have changed again within the second it was read; the others
// are left as they are.
void AGE(const fs::path& AT) {
  const auto NOW = fs::file_time_type::clock::now();
  const auto HOURAGO = NOW - std::chrono::hours(1);
  for (auto I = fs::recursive_directory_iterator(AT); I != fs::recursive_directory_iterator();
       ++I) {
    if (I->path().filename() == "site" || I->path().filename() == "fresh")
      I.disable_recursion_pending();
    else if (I->is_regular_file() && fs::last_write_time(I->path()) > NOW - std::chrono::minutes(1))
      fs::last_write_time(I->path(), HOURAGO);
  }
}

// A unit NAME of constants: for each of RUNS, COUNT of them named by its PREFIX and a number of
// four digits (one alone for a COUNT of 0).
std::string CONSTANTS(const std::string& NAME,
                      const std::vector<std::pair<std::string, int>>& RUNS) {
  std::string S = "unit " + NAME + ";\ninterface\nconst\n";
  for (const auto& [PREFIX, COUNT] : RUNS) {
    if (COUNT == 0) S += "  " + PREFIX + " = 0;\n";
    for (int I = 0; I < COUNT; ++I) {
      const std::string DIGITS = std::to_string(I);
      S += "  " + PREFIX + std::string(4 - DIGITS.size(), '0') + DIGITS + " = 0;\n";
    }
  }
  return S + "implementation\nend.\n";
}

// Two units of many names beside the others: N of the names pages "w", "xa" and "y", M of "xb"
// (the "x" names are too many for one page) and "q".
void MAKENAMES(const fs::path& AT) {
  WRITEFILE(AT / "tree" / "n.pas", CONSTANTS("N", {{"Wa", 0}, {"Xa", 3000}, {"Ya", 0}}));
  WRITEFILE(AT / "tree" / "m.pas", CONSTANTS("M", {{"Xb", 3000}, {"Qa", 0}}));
}

const std::vector<std::string> INCLUDES = {"--include-path", "inc1", "--include-path", "inc2"};

// The arguments of a run into DIR: the include folders, MORE, then the tree.
std::vector<std::string> ARGSOF(const std::string& DIR, const std::vector<std::string>& MORE) {
  std::vector<std::string> A = {"-o", DIR};
  A.insert(A.end(), INCLUDES.begin(), INCLUDES.end());
  A.insert(A.end(), MORE.begin(), MORE.end());
  A.push_back("tree");
  return A;
}

// Each file of the site by its path with its inode, its list and records left out.
std::map<std::string, ino_t> INODESOF(const fs::path& SITE) {
  std::map<std::string, ino_t> FILES;
  for (const auto& F : fs::recursive_directory_iterator(SITE)) {
    struct stat ST {};
    if (F.is_regular_file() && ::stat(F.path().c_str(), &ST) == 0)
      FILES[fs::relative(F.path(), SITE).string()] = ST.st_ino;
  }
  for (const char* OWN : {".kavrin2a-site", ".kavrin2a-records", ".kavrin2a-results"})
    FILES.erase(OWN);
  return FILES;
}

// A rerun after CHANGE (made in the scratch folder), with MORE options than the first run, is
// checked against a fresh run; HAS and HASNOT are files of the site that the rerun's site holds
// or does not hold, WITH and WITHOUT texts of the site's file IN; with KEPT no file of the site
// is written again. EXTRA adds to the tree of the first run.
struct CASE {
  const char* WHAT;
  std::function<void(const fs::path&)> CHANGE;
  std::vector<std::string> MORE;
  std::vector<std::string> HAS, HASNOT;
  const char* IN;
  const char* WITH;
  const char* WITHOUT;
  bool KEPT;
  std::function<void(const fs::path&)> EXTRA = {};
};

void CHECKRERUN(const CASE& C) {
  SCRATCH S;
  MAKETREE(S.AT);
  if (C.EXTRA) C.EXTRA(S.AT);
  AGE(S.AT);
  const RAN FIRST = RUN(S.AT, ARGSOF("site", {}));
  ASSERT_EQ(1, FIRST.STATUS) << C.WHAT;
  ASSERT_NE(std::string::npos, FIRST.OUT.find(": hint: ")) << FIRST.OUT;
  ASSERT_NE(std::string::npos, FIRST.OUT.find(": fatal: ")) << FIRST.OUT;
  const auto BEFORE = INODESOF(S.AT / "site");
  C.CHANGE(S.AT);
  AGE(S.AT);
  const RAN R = RUN(S.AT, ARGSOF("site", C.MORE));
  const RAN FRESH = RUN(S.AT, ARGSOF("fresh", C.MORE));
  EXPECT_EQ(FRESH.STATUS, R.STATUS) << C.WHAT;
  EXPECT_EQ(FRESH.OUT, R.OUT) << C.WHAT;
  EXPECT_EQ(FRESH.ERR, R.ERR) << C.WHAT;
  EXPECT_EQ(FILESOF(S.AT / "fresh"), FILESOF(S.AT / "site")) << C.WHAT;
  for (const std::string& F : C.HAS) EXPECT_TRUE(fs::exists(S.AT / "site" / F)) << C.WHAT << F;
  for (const std::string& F : C.HASNOT)
    EXPECT_FALSE(fs::exists(S.AT / "site" / F)) << C.WHAT << ": " << F;
  if (C.IN != nullptr) {
    const std::string TEXT = READWHOLE(S.AT / "site" / C.IN);
    if (C.WITH != nullptr) {
      EXPECT_NE(std::string::npos, TEXT.find(C.WITH)) << C.WHAT;
    }
    if (C.WITHOUT != nullptr) {
      EXPECT_EQ(std::string::npos, TEXT.find(C.WITHOUT)) << C.WHAT;
    }
  }
  if (C.KEPT) {
    EXPECT_EQ(BEFORE, INODESOF(S.AT / "site")) << C.WHAT;
  }
  // And the run after it, with nothing changed, writes nothing, not even its records.
  const auto SETTLED = INODESOF(S.AT / "site");
  struct stat RECORDS {};
  ASSERT_EQ(0, ::stat((S.AT / "site" / ".kavrin2a-records").c_str(), &RECORDS)) << C.WHAT;
  const RAN AGAIN = RUN(S.AT, ARGSOF("site", C.MORE));
  EXPECT_EQ(FRESH.OUT, AGAIN.OUT) << C.WHAT;
  EXPECT_EQ(FRESH.STATUS, AGAIN.STATUS) << C.WHAT;
  struct stat NOW {};
  ASSERT_EQ(0, ::stat((S.AT / "site" / ".kavrin2a-records").c_str(), &NOW)) << C.WHAT;
  EXPECT_EQ(SETTLED, INODESOF(S.AT / "site")) << C.WHAT;
  EXPECT_EQ(RECORDS.st_ino, NOW.st_ino) << C.WHAT;
}

}  // namespace

TEST(RERUN, EachChangeGivesTheSiteOfAFreshRunAndTheNextRunWritesNothing) {
  const std::string AAPI = "kavrin2a-api/a.htm";
  const CASE CASES[] = {
      {"nothing changed", [](const fs::path&) {}, {}, {}, {}, nullptr, nullptr, nullptr, true},
      {"a used unit's declarations changed",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "b.pas",
                   "unit B;\ninterface\ntype\n{O\na thing\n}\n  TOther=object\n  end;\n"
                   "implementation\nend.\n");
       },
       {}, {"b/TOther.htm"}, {"b/TThing.htm"}, "kavrin2a-api/a.htm", nullptr, "b.htm#TThing",
       false},
      {"a unit touched, its bytes the same",
       [](const fs::path& AT) {
         fs::last_write_time(AT / "tree" / "b.pas", fs::file_time_type::clock::now() -
                                                        std::chrono::minutes(2));
       },
       {}, {}, {}, nullptr, nullptr, nullptr, true},
      {"a unit deleted", [](const fs::path& AT) { fs::remove(AT / "tree" / "c.pas"); }, {}, {},
       {"c/unit.htm", "kavrin2a-api/c.htm"}, "units.htm", nullptr, "Alone", false},
      {"a used unit deleted", [](const fs::path& AT) { fs::remove(AT / "tree" / "b.pas"); }, {},
       {}, {"kavrin2a-api/b.htm"}, "kavrin2a-api/a.htm", nullptr, "b.htm", false},
      {"the first unit to read a shared include deleted",
       [](const fs::path& AT) { fs::remove(AT / "tree" / "a.pas"); }, {},
       {"kavrin2a-source/include-2/parts.inc.htm"}, {"kavrin2a-api/a.htm"},
       "kavrin2a-source/include-2/parts.inc.htm", "kavrin2a-api/c.htm\">\n",
       "kavrin2a-api/a.htm",
       false},
      {"the first unit to read a shared include no longer reads it",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "a.pas",
                   "unit A;\ninterface\nuses B;\nconst\n{S\nthe first\n}\n  First = 1;\nvar\n"
                   "  Thing: TThing;\nimplementation\nend.\n");
       },
       {}, {"kavrin2a-source/include-2/parts.inc.htm"}, {},
       "kavrin2a-source/include-2/parts.inc.htm", "kavrin2a-api/c.htm\">\n",
       "kavrin2a-api/a.htm",
       false},
      {"a unit renamed",
       [](const fs::path& AT) { fs::rename(AT / "tree" / "c.pas", AT / "tree" / "d.pas"); }, {},
       {"d/unit.htm", "kavrin2a-api/d.htm"}, {"c/unit.htm"}, nullptr, nullptr, nullptr, false},
      {"a unit added",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "e.pas",
                   "unit E;\ninterface\nuses B;\nvar\n  Other: TThing;\nimplementation\nend.\n");
       },
       {}, {"e/unit.htm", "kavrin2a-api/e.htm"}, {}, nullptr, nullptr, nullptr, false},
      {"an include file changed",
       [](const fs::path& AT) { WRITEFILE(AT / "inc2" / "parts.inc", "const\n  Changed = 2;\n"); },
       {}, {}, {}, "kavrin2a-api/a.htm", "Changed", "FromInclude", false},
      {"an include file added in an earlier folder",
       [](const fs::path& AT) { WRITEFILE(AT / "inc1" / "parts.inc", "const\n  Earlier = 1;\n"); },
       {}, {"kavrin2a-source/include-1/parts.inc.htm"},
       {"kavrin2a-source/include-2/parts.inc.htm"}, "kavrin2a-api/a.htm", "Earlier",
       "FromInclude", false},
      {"an include file deleted",
       [](const fs::path& AT) { fs::remove(AT / "inc2" / "parts.inc"); }, {}, {},
       {"kavrin2a-source/include-2/parts.inc.htm"}, "kavrin2a-api/a.htm",
       "include not found: parts.inc", nullptr, false},
      {"the settings changed",
       [](const fs::path& AT) { WRITEFILE(AT / "kavrin.ini", "[COMMON]\nCONSTINFO=NO\n"); }, {},
       {}, {"a/consts.htm"}, "a/kavrin.ini", "CONSTINFO=NO", nullptr, false},
      {"the options changed", [](const fs::path&) {}, {"--no-source"}, {},
       {"kavrin2a-source/a.pas.htm"}, nullptr, nullptr, nullptr, false},
      {"options given that change only the console", [](const fs::path&) {},
       {"--undocumented", "--fail-under", "99", "-q", "-j", "1"}, {}, {}, nullptr, nullptr,
       nullptr, true},
      {"a unit's page edited",
       [](const fs::path& AT) { WRITEFILE(AT / "site" / "b" / "TThing.htm", "mine\n"); }, {},
       {}, {}, "b/TThing.htm", "a thing", "mine", false},
      {"an API page removed",
       [](const fs::path& AT) { fs::remove(AT / "site" / "kavrin2a-api" / "a.htm"); }, {},
       {"kavrin2a-api/a.htm"}, {}, nullptr, nullptr, nullptr, false},
      {"a project page edited",
       [](const fs::path& AT) { WRITEFILE(AT / "site" / "units.htm", "mine\n"); }, {}, {}, {},
       "units.htm", "kavrin2a-api/c.htm", "mine", false},
      {"the records damaged",
       [](const fs::path& AT) {
         std::fstream F(AT / "site" / ".kavrin2a-records",
                        std::ios::in | std::ios::out | std::ios::binary);
         F.seekp(40);
         F << "XXXX";
         WRITEFILE(AT / "tree" / "c.pas", "unit C;\ninterface\nimplementation\nend.\n");
       },
       {}, {}, {"c/consts.htm"}, nullptr, nullptr, nullptr, false},
      {"the results damaged",
       [](const fs::path& AT) {
         std::fstream F(AT / "site" / ".kavrin2a-results",
                        std::ios::in | std::ios::out | std::ios::binary);
         F.seekp(60);
         F << "XXXX";
         WRITEFILE(AT / "tree" / "c.pas", "unit C;\ninterface\nimplementation\nend.\n");
       },
       {}, {}, {"c/consts.htm"}, nullptr, nullptr, nullptr, false},
      {"the records cut short",
       [](const fs::path& AT) {
         fs::resize_file(AT / "site" / ".kavrin2a-records", 30);
         fs::resize_file(AT / "site" / ".kavrin2a-results", 30);
       },
       {}, {}, {}, nullptr, nullptr, nullptr, false},
      {"the records of another kind",
       [](const fs::path& AT) {
         WRITEFILE(AT / "site" / ".kavrin2a-records", "kavrin2a-site records 0\n");
       },
       {}, {}, {}, nullptr, nullptr, nullptr, false},
      {"names removed, so that two names pages are one and their neighbours' links change",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "m.pas", CONSTANTS("M", {{"Xb", 1000}, {"Qa", 0}}));
       },
       {}, {"kavrin2a-names/x.htm"}, {"kavrin2a-names/xa.htm", "kavrin2a-names/xb.htm"},
       "kavrin2a-names/w.htm", "kavrin2a-names/x.htm\">next: x</a>", "xa.htm", false, MAKENAMES},
      {"names added, so that a names page is split and its neighbour's link changes",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "m.pas", CONSTANTS("M", {{"Xb", 3000}, {"Xc", 3000}, {"Qa", 0}}));
       },
       {}, {"kavrin2a-names/xa.htm", "kavrin2a-names/xb.htm", "kavrin2a-names/xc.htm"}, {},
       "kavrin2a-names/y.htm", "kavrin2a-names/xc.htm\">previous: xc</a>", "xb.htm", false,
       MAKENAMES},
      {"a name changed within its letter",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "m.pas", CONSTANTS("M", {{"Xb", 3000}, {"Qb", 0}}));
       },
       {}, {"kavrin2a-names/q.htm"}, {}, "kavrin2a-names/q.htm", "Qb", "Qa", false, MAKENAMES},
      {"a comment added above a name, the names the same",
       [](const fs::path& AT) {
         std::string TEXT = CONSTANTS("M", {{"Xb", 3000}, {"Qa", 0}});
         TEXT.insert(TEXT.find("  Xb0000"), "  // the first of them\n");
         WRITEFILE(AT / "tree" / "m.pas", TEXT);
       },
       {}, {}, {}, "kavrin2a-search/x.js", "the first of them", nullptr, false, MAKENAMES},
      {"a unit's name moved from one letter to another",
       [](const fs::path& AT) {
         WRITEFILE(AT / "tree" / "m.pas", CONSTANTS("M", {{"Xb", 3000}, {"Za", 0}}));
       },
       {}, {"kavrin2a-names/z.htm"}, {"kavrin2a-names/q.htm"}, "kavrin2a-names/y.htm",
       "kavrin2a-names/z.htm\">next: z</a>", nullptr, false, MAKENAMES},
  };
  for (const CASE& C : CASES) CHECKRERUN(C);
}
