// kavrin2a-site on trees that a search must take whatever they hold: a tree deeper than a path
// can name, searched with few descriptors; pipes, devices, sockets and links to them in the
// tree and on the command line; folders that may not be read; paths of the command line that
// lead nowhere; the folders of files named on the command line, sources that several paths
// reach, the patterns of what a search leaves out, programs and libraries, which are no units,
// and a step of the search that fails, which is given back to the caller.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/posix.h"
#include "runtime/process.h"
#include "runtime/sitesystem.h"
#include "site/run/exclude.h"
#include "site/run/tree.h"
#include "tests/memorysite.h"
#include "tests/siterun.h"

namespace {

const fs::path BASE = fs::path(KAVRIN2A_SITEFIXTURE) / "tree" / "base.pas";
const fs::path INI = fs::path(KAVRIN2A_SITEFIXTURE) / "kavrin.ini";

// Makes DEPTH folders "d", each in the one before, below TOP, one name at a time by descriptor
// (no path could name the deepest), and puts the file NAME holding BYTES into the last.
void MAKEDEEP(const fs::path& TOP, int DEPTH, const std::string& NAME, const std::string& BYTES) {
  int AT = ::open(TOP.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(AT, 0);
  for (int I = 0; I < DEPTH; ++I) {
    ASSERT_EQ(0, ::mkdirat(AT, "d", 0755));
    const int NEXT = ::openat(AT, "d", O_RDONLY | O_DIRECTORY);
    ::close(AT);
    ASSERT_GE(AT = NEXT, 0);
  }
  const int F = ::openat(AT, NAME.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ::close(AT);
  ASSERT_GE(F, 0);
  ASSERT_EQ(static_cast<ssize_t>(BYTES.size()), ::write(F, BYTES.data(), BYTES.size()));
  ::close(F);
}

// The regular files of the folder that PARTS name one after the other below TOP, by name, with
// their bytes: reached one name at a time by descriptor.
std::map<std::string, std::string> FILESBELOW(const fs::path& TOP,
                                              const std::vector<std::string>& PARTS) {
  std::map<std::string, std::string> FILES;
  int AT = ::open(TOP.c_str(), O_RDONLY | O_DIRECTORY);
  for (const std::string& P : PARTS) {
    const int NEXT = AT < 0 ? -1 : ::openat(AT, P.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (AT >= 0) ::close(AT);
    AT = NEXT;
  }
  if (AT < 0) return {{"(no folder)", ""}};
  std::vector<std::string> NAMES;
  DIR* D = ::fdopendir(::dup(AT));
  while (const dirent* E = D == nullptr ? nullptr : ::readdir(D)) NAMES.push_back(E->d_name);
  if (D != nullptr) ::closedir(D);
  for (const std::string& N : NAMES) {
    struct stat ST;
    if (::fstatat(AT, N.c_str(), &ST, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(ST.st_mode)) continue;
    const int F = ::openat(AT, N.c_str(), O_RDONLY);
    std::string BYTES;
    char BUF[4096];
    for (ssize_t GOT; (GOT = ::read(F, BUF, sizeof BUF)) > 0;)
      BYTES.append(BUF, static_cast<std::size_t>(GOT));
    ::close(F);
    FILES[N] = BYTES;
  }
  ::close(AT);
  return FILES;
}

std::string REPEATED(const std::string& S, int TIMES) {
  std::string R;
  for (int I = 0; I < TIMES; ++I) R += S;
  return R;
}

}  // namespace

TEST(TREE, ATreeDeeperThanAPathIsSearchedWithFewDescriptors) {
  constexpr int DEPTH = 10000;  // 20,000 bytes of path, far past what one call takes
  SCRATCH S;
  fs::create_directory(S.AT / "deep");
  fs::copy_file(BASE, S.AT / "deep" / "top.pas");
  fs::copy_file(INI, S.AT / "kavrin.ini");
  MAKEDEEP(S.AT / "deep", DEPTH, "bottom.pas", READWHOLE(BASE));
  const RAN R = [&] {
    const LIMITED FEW(RLIMIT_NOFILE, 64);
    return RUN(S.AT, {"-j", "2", "-o", "site", "deep"});
  }();
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("2 units: 2 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n", R.OUT);
  EXPECT_EQ("", R.ERR);
  const fs::path SITE = S.AT / "site";
  // The unit at the bottom has the pages of a single run on its source, in a folder as deep.
  std::vector<std::string> PARTS(DEPTH, "d");
  PARTS.push_back("bottom");
  EXPECT_EQ(SINGLERUN(BASE, INI), FILESBELOW(SITE, PARTS));
  EXPECT_TRUE(SAMEASKAVRIN2A(SITE / "top", BASE, INI));
  const std::string BOTTOM = REPEATED("d/", DEPTH) + "bottom/";
  EXPECT_NE(std::string::npos,
            READWHOLE(SITE / "units.htm")
                .find("<tr><td><a href=\"" + BOTTOM + "index.htm\">Base</a></td><td>deep/" +
                      BOTTOM.substr(0, BOTTOM.size() - 1) + ".pas</td>"));
  // Its pages are too deep for framesets of their own: the names lead to its own frameset.
  const std::string NAMES = READWHOLE(SITE / "kavrin2a-names" / "t.htm");
  EXPECT_NE(std::string::npos, NAMES.find("<a href=../" + BOTTOM + "index.htm>TBase</a>"));
  EXPECT_NE(std::string::npos, NAMES.find("<a href=../kavrin2a-frames/top/TBase.htm>TBase</a>"));
  EXPECT_NE(std::string::npos,
            READWHOLE(SITE / ".kavrin2a-site").find("\n" + BOTTOM + "TBase.htm\n"));
}

TEST(TREE, SourcesThatAreNoRegularFilesAreRefusedAndTheRunEnds) {
  // Each special file, made in the tree "tree" of the scratch folder AT.
  static const struct {
    const char* NAME;
    bool (*MAKE)(const fs::path& AT);
  } CASES[] = {
      {"fifo.pas",
       [](const fs::path& AT) { return ::mkfifo((AT / "tree/fifo.pas").c_str(), 0644) == 0; }},
      {"null.pp",
       [](const fs::path& AT) {
         return ::symlink("/dev/null", (AT / "tree/null.pp").c_str()) == 0;
       }},
      {"sock.pas",
       [](const fs::path& AT) {
         sockaddr_un A{};
         A.sun_family = AF_UNIX;
         const std::string PATH = (AT / "tree/sock.pas").string();
         if (PATH.size() >= sizeof A.sun_path) return false;
         std::strcpy(A.sun_path, PATH.c_str());
         const int FD = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool MADE = ::bind(FD, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
         ::close(FD);  // the socket file stays
         return MADE;
       }},
      {"tofifo.pas",
       [](const fs::path& AT) {
         return ::mkfifo((AT / "pipe").c_str(), 0644) == 0 &&
                ::symlink("../pipe", (AT / "tree/tofifo.pas").c_str()) == 0;
       }},
      {"zero.pas",
       [](const fs::path& AT) {
         return ::symlink("/dev/zero", (AT / "tree/zero.pas").c_str()) == 0;
       }},
  };
  SCRATCH S;
  fs::create_directory(S.AT / "tree");
  fs::copy_file(BASE, S.AT / "tree" / "base.pas");
  fs::copy_file(INI, S.AT / "kavrin.ini");
  // A link to a folder, named like a unit, is passed over in the tree, and so is what it holds.
  fs::create_directory(S.AT / "other");
  fs::copy_file(BASE, S.AT / "other" / "hidden.pas");
  fs::create_directory_symlink("../other", S.AT / "tree" / "folder.pas");
  std::vector<std::string> NAMED{"-o", "named", "tree/base.pas"};
  std::string LINES;  // in byte order of the paths, after base.pas, which has none
  for (const auto& C : CASES) {
    ASSERT_TRUE(C.MAKE(S.AT)) << C.NAME;
    const std::string PATH = std::string("tree/") + C.NAME;
    NAMED.push_back(PATH);
    LINES += PATH + ":0: fatal: cannot open \"" + PATH + "\": not a regular file\n";
  }
  // Found in the tree, and named on the command line: base's folder is its path below the tree,
  // or its path as named.
  const struct {
    std::vector<std::string> ARGS;
    const char* SITE;
    const char* BASEAT;
    std::vector<std::string> FOLDERS;  // every folder of the site but the site's own
  } SITES[] = {{{"-o", "found", "tree"}, "found", "base", {"base"}},
               {NAMED, "named", "tree/base", {"tree", "tree/base"}}};
  for (const auto& C : SITES) {
    const RAN R = RUN(S.AT, C.ARGS);
    EXPECT_EQ(1, R.STATUS) << C.SITE;
    EXPECT_EQ(LINES + "6 units: 1 documented, 5 failed; 0 hints, 0 warnings, 100.0% documented\n",
              R.OUT)
        << C.SITE;
    EXPECT_EQ("", R.ERR) << C.SITE;
    EXPECT_TRUE(SAMEASKAVRIN2A(S.AT / C.SITE / C.BASEAT, BASE, INI)) << C.SITE;
    // A refused unit has no folder.
    const fs::path TOP = S.AT / C.SITE;
    std::vector<std::string> FOLDERS;
    for (const auto& F : fs::recursive_directory_iterator(TOP)) {
      const fs::path REL = fs::relative(F.path(), TOP);
      if (F.is_directory() && REL.begin()->string().rfind("kavrin2a-", 0) != 0)
        FOLDERS.push_back(REL.string());
    }
    std::sort(FOLDERS.begin(), FOLDERS.end());
    EXPECT_EQ(C.FOLDERS, FOLDERS) << C.SITE;
  }
}

TEST(TREE, AFolderThatMayNotBeReadIsPassedOverAndItsFilesStay) {
  FIXTURE F;
  // Root reads any folder: the programs then run as a user that the permissions bind.
  const ASUSER AS;
  HANDOVER(F.AT);
  const fs::path SITE = F.AT / "site";
  ASSERT_EQ(1, RUN(F.AT, {"-o", "site", "tree"}).STATUS);
  const auto BEFORE = FILESOF(SITE);
  // A unit that is gone still takes its files with it; those of the folder that cannot be read
  // stay as they are, and stay listed.
  fs::remove(F.AT / "tree" / "base.pas");
  fs::permissions(F.AT / "tree" / "sub", fs::perms::none);
  const RAN R = RUN(F.AT, {"-o", "site", "tree"});
  EXPECT_EQ(1, R.STATUS);
  EXPECT_EQ(
      "tree/sub:0: warning: cannot open folder \"tree/sub\": Permission denied\n"
      "1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 1 folder unreadable, "
      "100.0% documented\n",
      R.OUT);
  EXPECT_EQ("", R.ERR);
  EXPECT_FALSE(fs::exists(SITE / "base"));
  const auto AFTER = FILESOF(SITE);
  const std::string LIST = READWHOLE(SITE / ".kavrin2a-site");
  int KEPT = 0;
  for (const auto& [NAME, BYTES] : BEFORE) {
    if (NAME.rfind("sub/", 0) != 0) continue;
    ++KEPT;
    EXPECT_EQ(BYTES, AFTER.count(NAME) ? AFTER.at(NAME) : "(missing)") << NAME;
    EXPECT_NE(std::string::npos, LIST.find("\n" + NAME + "\n")) << NAME;
  }
  EXPECT_EQ(9, KEPT);  // the seven files of Shapes and the settings of the two failed units

  // Two such folders, shown in byte order of their paths.
  fs::permissions(F.AT / "tree" / "a & b", fs::perms::none);
  const RAN TWO = RUN(F.AT, {"-o", "site", "tree"});
  EXPECT_EQ(1, TWO.STATUS);
  EXPECT_EQ(
      "tree/a & b:0: warning: cannot open folder \"tree/a & b\": Permission denied\n"
      "tree/sub:0: warning: cannot open folder \"tree/sub\": Permission denied\n"
      "0 units: 0 documented, 0 failed; 0 hints, 0 warnings, 2 folders unreadable, "
      "100.0% documented\n",
      TWO.OUT);
  EXPECT_EQ("", TWO.ERR);
  const auto THEN = FILESOF(SITE);
  // Every file of a unit's folder; the framesets, API, source, names and coverage pages, the
  // index files and the search's parts go with the units of the run.
  for (const auto& [NAME, BYTES] : AFTER)
    if (NAME.find('/') != std::string::npos && NAME.rfind("kavrin2a-", 0) != 0) {
      EXPECT_EQ(BYTES, THEN.count(NAME) ? THEN.at(NAME) : "(missing)") << NAME;
    }

  // Programs left out come after the folders unreadable, and leave the status as it is.
  std::ofstream(F.AT / "tree" / "tool.pas") << "program Tool;\nbegin\nend.\n";
  const RAN LEFT = RUN(F.AT, {"-o", "site", "tree"});
  EXPECT_EQ(1, LEFT.STATUS);
  EXPECT_EQ(
      "tree/a & b:0: warning: cannot open folder \"tree/a & b\": Permission denied\n"
      "tree/sub:0: warning: cannot open folder \"tree/sub\": Permission denied\n"
      "0 units: 0 documented, 0 failed; 0 hints, 0 warnings, 2 folders unreadable, "
      "1 program left out, 100.0% documented\n",
      LEFT.OUT);
  EXPECT_EQ("", LEFT.ERR);
}

// A source whose first word, after comments and compiler directives, is "program" or "library"
// is no unit, found in a folder or named: it is left out of the site as if it were not there, and
// counted in the summary, whatever the status.
TEST(TREE, ProgramsAndLibrariesAreLeftOutFoundOrNamed) {
  SCRATCH S;
  const fs::path SRC = S.AT / "src";
  fs::create_directories(SRC / "sub");
  fs::copy_file(BASE, SRC / "unit.pas");
  fs::copy_file(BASE, SRC / "was.pas");
  // A unit whose name is "programs" is still a unit.
  std::ofstream(SRC / "programs.pas") << "unit programs;\ninterface\nimplementation\nend.\n";
  const fs::path SITE = S.AT / "site";
  const RAN FIRST = RUN(S.AT, {"-q", "-o", "site", "src"});
  EXPECT_EQ(0, FIRST.STATUS);
  EXPECT_EQ("3 units: 3 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n",
            FIRST.OUT);
  ASSERT_TRUE(fs::exists(SITE / "was" / "unit.htm"));
  // The sources left out: a program that would be a unit with an undocumented variable, a
  // library after comments of each kind and directives, a program in upper case after a byte
  // order mark, one whose folder a unit would share, and a unit that became a program.
  std::ofstream(SRC / "prog.pas") << "program Prog;\nvar P: integer;\nbegin\nend.\n";
  std::ofstream(SRC / "lib.pp") << "{ the header\n  of it }\n{$mode objfpc}{$H+}\n(* more *)\n"
                                   "// and a line\n  Library Lib;\nbegin\nend.\n";
  std::ofstream(SRC / "sub" / "tool.pas") << "\xEF\xBB\xBFPROGRAM Tool;\nbegin\nend.\n";
  std::ofstream(SRC / "unit.pp") << "program Twice;\nbegin\nend.\n";
  std::ofstream(SRC / "was.pas") << "program Was;\nvar W: integer;\nbegin\nend.\n";
  const RAN FOUND = RUN(S.AT, {"-q", "-o", "site", "--fail-under", "100", "src"});
  EXPECT_EQ(0, FOUND.STATUS);
  EXPECT_EQ("2 units: 2 documented, 0 failed; 0 hints, 0 warnings, 5 programs left out, "
            "100.0% documented\n",
            FOUND.OUT);
  EXPECT_EQ("", FOUND.ERR);
  EXPECT_TRUE(SAMEASKAVRIN2A(SITE / "unit", BASE, ""));
  EXPECT_TRUE(fs::exists(SITE / "programs" / "unit.htm"));
  // No folder, no row, no entry, no name in the search, nothing listed.
  for (const char* FOLDER : {"prog", "lib", "sub", "was"})
    EXPECT_FALSE(fs::exists(SITE / FOLDER)) << FOLDER;
  for (const char* FILE : {"units.htm", "index.json", "kavrin2a-data.js", "names.htm",
                           "coverage.htm", ".kavrin2a-site"}) {
    const std::string BYTES = READWHOLE(SITE / FILE);
    for (const char* PART :
         {"prog.pas", "prog/", "Prog", "lib", "Lib", "tool", "Tool", "was", "Was", "unit.pp"})
      EXPECT_EQ(std::string::npos, BYTES.find(PART)) << FILE << ": " << PART;
  }
  // Named on the command line, one or only programs.
  const RAN ONE = RUN(S.AT, {"-q", "-o", "one", "src/prog.pas", "src/unit.pas"});
  EXPECT_EQ(0, ONE.STATUS);
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 1 program left out, "
            "100.0% documented\n",
            ONE.OUT);
  EXPECT_FALSE(fs::exists(S.AT / "one" / "src" / "prog"));
  EXPECT_TRUE(SAMEASKAVRIN2A(S.AT / "one" / "src" / "unit", BASE, ""));
  const RAN NONE = RUN(S.AT, {"-q", "-o", "none", "src/lib.pp", "src/sub/tool.pas"});
  EXPECT_EQ(0, NONE.STATUS);
  EXPECT_EQ("0 units: 0 documented, 0 failed; 0 hints, 0 warnings, 2 programs left out, "
            "100.0% documented\n",
            NONE.OUT);
  EXPECT_EQ("", NONE.ERR);
  EXPECT_EQ(std::string::npos, READWHOLE(S.AT / "none" / "index.json").find("\"path\""));
}

TEST(TREE, APathOfTheCommandLineThatLeadsNowhereIsAFailedUnit) {
  FIXTURE F;
  fs::create_symlink("gone.pas", F.AT / "dangling.pas");
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas", "nowhere.pas", "dangling.pas",
                           "tree/base.pas/inside.pas"});
  EXPECT_EQ(1, R.STATUS);
  EXPECT_EQ(
      "dangling.pas:0: fatal: cannot open \"dangling.pas\": No such file or directory\n"
      "nowhere.pas:0: fatal: cannot open \"nowhere.pas\": No such file or directory\n"
      "tree/base.pas/inside.pas:0: fatal: cannot open \"tree/base.pas/inside.pas\": "
      "Not a directory\n"
      "4 units: 1 documented, 3 failed; 0 hints, 0 warnings, 100.0% documented\n",
      R.OUT);
  EXPECT_EQ("", R.ERR);
  // Each has the folder that a single run on it leaves, its path without extension.
  for (const auto& [PATH, FOLDER] :
       {std::pair{"dangling.pas", "dangling"}, std::pair{"nowhere.pas", "nowhere"},
        std::pair{"tree/base.pas/inside.pas", "tree/base.pas/inside"}}) {
    EXPECT_TRUE(SAMEASKAVRIN2A(F.AT / "site" / FOLDER, F.AT / PATH, F.AT / "kavrin.ini")) << PATH;
  }
  EXPECT_TRUE(SAMEASKAVRIN2A(F.AT / "site" / "tree" / "base", BASE, INI));
}

namespace {

// Stands in the folder AT while it lives, and then back where it stood.
struct STANDIN {
  fs::path WAS = fs::current_path();
  explicit STANDIN(const fs::path& AT) { fs::current_path(AT); }
  ~STANDIN() { fs::current_path(WAS); }
};

}  // namespace

TEST(TREE, AFileArgumentsFolderIsItsPathWithoutExtensionAndWithoutEmptyOrDotParts) {
  static const struct {
    const char* PATH;
    const char* REL;      // its folder, when it takes one
    const char* REFUSED;  // else why not
  } CASES[] = {
      {"a/fpmake.pp", "a/fpmake", ""},
      {"/abs/x.pas", "abs/x", ""},
      {"../y.pas", "y", ""},
      {"./a//b/./c.PAS", "a/b/c", ""},
      {"a/../b.pp", "a/b", ""},
      {"a/b.pas//", "a/b", ""},
      {"x.y/z", "x.y/z", ""},
      {"a/.pas", "a/.pas", ""},
      {"a/....pas", "a/...", ""},
      {"..pas", "", "cannot document \"..pas\": its folder \".\" would leave the site"},
      {"../..pp", "", "cannot document \"../..pp\": its folder \"../.\" would leave the site"},
      {"/.pp/..pas", ".pp", ""},
      {"", "", "cannot document \"\": its folder \"\" would leave the site"},
  };
  // None of the paths is there: each is a unit whose run fails it.
  SCRATCH S;
  fs::create_directory(S.AT / "empty");
  const STANDIN IN(S.AT / "empty");
  POSIXSITESYSTEM SYSTEM;
  for (const auto& C : CASES) {
    const FOUND F = FINDUNITS(SYSTEM, {C.PATH});
    ASSERT_EQ(1u, F.UNITS.size()) << C.PATH;
    EXPECT_EQ(C.PATH, F.UNITS[0].PATH);
    EXPECT_EQ(C.REFUSED, F.UNITS[0].REFUSED) << C.PATH;
    if (*C.REFUSED == '\0') {
      EXPECT_EQ(C.REL, F.UNITS[0].REL) << C.PATH;
    }
  }
}

TEST(TREE, FilesOfTheSameNameInTwoFoldersTakeTwoFolders) {
  SCRATCH S;
  for (const char* AT : {"a", "b"}) {
    fs::create_directory(S.AT / AT);
    fs::copy_file(BASE, S.AT / AT / "fpmake.pp");
  }
  const RAN R = RUN(S.AT, {"-o", "site", "a/fpmake.pp", "b/fpmake.pp"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("2 units: 2 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n", R.OUT);
  EXPECT_EQ("", R.ERR);
  for (const char* AT : {"a", "b"}) {
    EXPECT_TRUE(SAMEASKAVRIN2A(S.AT / "site" / AT / "fpmake", S.AT / AT / "fpmake.pp", "")) << AT;
  }
  EXPECT_NE(std::string::npos, READWHOLE(S.AT / "site" / "index.json")
                                   .find("\"path\": \"b/fpmake.pp\", \"folder\": \"b/fpmake\""));
}

TEST(TREE, ASourceThatTwoArgumentsReachIsOneUnitInTheFolderOfTheFirst) {
  SCRATCH S;
  fs::create_directory(S.AT / "src");
  fs::copy_file(BASE, S.AT / "src" / "a.pas");
  fs::copy_file(BASE, S.AT / "src" / "b.pas");
  // One argument that reaches a file by two names gives two units, as a single argument does.
  fs::create_symlink("a.pas", S.AT / "src" / "c.pas");
  fs::create_directory_symlink("src", S.AT / "link");
  static const struct {
    std::vector<std::string> PATHS;
    std::vector<std::string> FOLDERS;  // the unit folders of the site
  } CASES[] = {
      {{"src", "src/a.pas"}, {"a", "b", "c"}},
      {{"src/a.pas", "src"}, {"b", "src/a"}},
      {{"link/b.pas", "src/b.pas", "./src//b.pas"}, {"link/b"}},
      {{"src/c.pas", "link/a.pas", "src/a.pas"}, {"src/c"}},
      {{"src", "link"}, {"a", "b", "c"}},
  };
  for (const auto& C : CASES) {
    std::string ROW;
    for (const std::string& P : C.PATHS) ROW += " " + P;
    std::vector<std::string> ARGS = {"-o", "site"};
    ARGS.insert(ARGS.end(), C.PATHS.begin(), C.PATHS.end());
    const RAN R = RUN(S.AT, ARGS);
    const std::string N = std::to_string(C.FOLDERS.size());
    EXPECT_EQ(0, R.STATUS) << ROW;
    EXPECT_EQ(N + " units: " + N + " documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n", R.OUT) << ROW;
    EXPECT_EQ("", R.ERR) << ROW;
    std::vector<std::string> FOLDERS;
    for (const auto& F : fs::recursive_directory_iterator(S.AT / "site"))
      if (F.is_regular_file() && F.path().filename() == "unit.htm")
        FOLDERS.push_back(fs::relative(F.path().parent_path(), S.AT / "site").string());
    std::sort(FOLDERS.begin(), FOLDERS.end());
    EXPECT_EQ(C.FOLDERS, FOLDERS) << ROW;
    for (const std::string& F : C.FOLDERS) {
      EXPECT_TRUE(SAMEASKAVRIN2A(S.AT / "site" / F, BASE, "")) << ROW << ": " << F;
    }
    fs::remove_all(S.AT / "site");
  }
}

TEST(TREE, APatternMatchesTheWholePathPartByPart) {
  static const struct {
    const char* PATTERN;
    const char* REL;
    bool FOLDER, MATCHES;
  } CASES[] = {
      {"*", "a.pas", false, true},
      {"*", "a/b.pas", false, false},  // "*" stays within one part
      {"*.pas", "x.pas", false, true},
      {"*.pas", "x.pp", false, false},
      {"*.pas", "d/x.pas", false, false},  // the whole path, not its end
      {"x.pas", "d/x.pas", false, false},
      {"d", "d/x.pas", false, false},  // nor its start: a folder is matched as it is met
      {"Tests", "tests", true, false},  // letter case counts
      {"?.pas", "a.pas", false, true},
      {"?.pas", "ab.pas", false, false},
      {"?.pas", ".pas", false, false},
      {"a?b", "a/b", false, false},  // and so does "?"
      {"[abc].pp", "b.pp", false, true},
      {"[abc].pp", "d.pp", false, false},
      {"[a-c]x", "bx", false, true},
      {"[a-c]x", "dx", false, false},
      {"[!a-c]x", "bx", false, false},
      {"[!a-c]x", "dx", false, true},
      {"[^a-c]x", "dx", false, true},
      {"[!a]", "/", false, false},  // nor a set that leaves out what it names
      {"[]]", "]", false, true},
      {"[]a]", "a", false, true},
      {"[a-]", "-", false, true},
      {"[\\]]", "]", false, true},
      {"[*]", "*", false, true},
      {"[*]", "a", false, false},
      {"\\*", "*", false, true},
      {"\\*", "a", false, false},
      {"\\[a]", "[a]", false, true},
      {"\xC3[\xA0-\xBF]", "\xC3\xA9", false, true},  // bytes, not letters
      {"**", "a", false, true},
      {"**", "a/b/c.pas", false, true},
      {"**/c.pas", "c.pas", false, true},  // "**" takes no part too
      {"**/c.pas", "a/b/c.pas", false, true},
      {"**/c.pas", "a/b/xc.pas", false, false},
      {"a/**/c.pas", "a/c.pas", false, true},
      {"a/**/c.pas", "a/x/y/c.pas", false, true},
      {"a/**/c.pas", "b/x/c.pas", false, false},
      {"a/**/c.pas", "a/x/c.pas/d", false, false},
      {"tests/**", "tests", true, true},
      {"tests/**", "tests/a/b.pas", false, true},
      {"tests/**", "testsx", true, false},
      {"**/test_*", "src/unit/test_a.pas", false, true},
      {"**/x/**/y", "x/y", true, true},
      {"**/x/**/y", "a/x/b/c/y", true, true},
      {"**/x/**/y", "a/y/b/x", true, false},
      {"a**b", "axyb", false, true},  // within a part, "**" is "*"
      {"a**b", "a/b", false, false},
      {"**/**/**", "a", false, true},
      {"*a*a*a*b", "aaaaab", false, true},
      {"*a*a*a*b", "aaab", false, true},
      {"*a*a*a*b", "aab", false, false},
      {"a/*", "a", true, false},
      {"tests/", "tests", true, true},  // a folder only
      {"tests/", "tests", false, false},
      {"*/", "a/b", true, false},
  };
  for (const auto& C : CASES) {
    PATHPATTERN P;
    ASSERT_EQ("", READPATTERN(C.PATTERN, P)) << C.PATTERN;
    EXPECT_EQ(C.MATCHES, MATCHES(P, C.REL, C.FOLDER)) << C.PATTERN << " on " << C.REL;
  }
  // Patterns that would take exponential time if each star tried every way: they end at once.
  PATHPATTERN P;
  ASSERT_EQ("", READPATTERN(REPEATED("*a", 100) + "*b", P));
  EXPECT_FALSE(MATCHES(P, std::string(255, 'a'), false));
  ASSERT_EQ("", READPATTERN(REPEATED("**/a/", 100) + "b", P));
  EXPECT_FALSE(MATCHES(P, REPEATED("a/", 10000) + "c", false));
  ASSERT_EQ("", READPATTERN(REPEATED("**/", 10000) + "x/**", P));
  EXPECT_FALSE(MATCHES(P, REPEATED("y/", 10000) + "y", true));
  ASSERT_EQ("", READPATTERN(REPEATED("*/", 200) + "*", P));
  EXPECT_TRUE(MATCHES(P, REPEATED("[/", 200) + "[", false));
}

TEST(TREE, WhatAPatternLeavesOutIsAsIfAbsentAndItsEarlierFilesGo) {
  SCRATCH S;
  for (const char* UNIT :
       {"src/a.pas", "src/b.pp", "src/tests/t1.pas", "src/tests/deep/t2.pas",
        "src/lib/x/fpmake.pp", "src/lib/y.pas", "src/examples/e.pas"}) {
    fs::create_directories((S.AT / UNIT).parent_path());
    fs::copy_file(BASE, S.AT / UNIT);
  }
  static const struct {
    std::vector<std::string> ARGS;  // "--exclude" each, then the paths
    std::vector<std::string> FOLDERS;  // the unit folders of the site
  } CASES[] = {
      {{"src"}, {"a", "b", "examples/e", "lib/x/fpmake", "lib/y", "tests/deep/t2", "tests/t1"}},
      // A folder takes everything below it.
      {{"--exclude", "tests", "src"}, {"a", "b", "examples/e", "lib/x/fpmake", "lib/y"}},
      {{"--exclude=**/fpmake.pp", "--exclude", "t*/", "src"}, {"a", "b", "examples/e", "lib/y"}},
      {{"--exclude", "[ab].p*", "src"},
       {"examples/e", "lib/x/fpmake", "lib/y", "tests/deep/t2", "tests/t1"}},
      {{"--exclude", "?.p?", "src"},
       {"a", "examples/e", "lib/x/fpmake", "lib/y", "tests/deep/t2", "tests/t1"}},
      {{"--exclude", "**/deep/**", "--exclude=lib/*/fpmake.pp", "src"},
       {"a", "b", "examples/e", "lib/y", "tests/t1"}},
      {{"--exclude", "**", "src"}, {}},
      // A pattern is matched below each path; a path named is never left out.
      {{"--exclude", "tests", "src/tests"}, {"deep/t2", "t1"}},
      {{"--exclude", "tests", "--exclude", "*", "src/lib", "src/tests/t1.pas"}, {"src/tests/t1"}},
      {{"--exclude", "**", "src/a.pas"}, {"src/a"}},
  };
  const fs::path SITE = S.AT / "site";
  // Each run into the same site: the units left out lose the folders that an earlier run gave
  // them, as if their sources were gone.
  for (const auto& C : CASES) {
    std::vector<std::string> ARGS = {"-q", "-o", "site"};
    ARGS.insert(ARGS.end(), C.ARGS.begin(), C.ARGS.end());
    std::string ROW;
    for (const std::string& A : C.ARGS) ROW += " " + A;
    const RAN R = RUN(S.AT, ARGS);
    const std::string N = std::to_string(C.FOLDERS.size());
    EXPECT_EQ(0, R.STATUS) << ROW;
    EXPECT_EQ(
        N + " units: " + N + " documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n",
        R.OUT)
        << ROW;
    EXPECT_EQ("", R.ERR) << ROW;
    std::vector<std::string> FOLDERS;
    for (const auto& F : fs::recursive_directory_iterator(SITE)) {
      const fs::path REL = fs::relative(F.path(), SITE);
      if (F.is_directory() && fs::is_empty(F.path())) FOLDERS.push_back("(empty) " + REL.string());
      if (F.path().filename() == "kavrin.ini") FOLDERS.push_back(REL.parent_path().string());
    }
    std::sort(FOLDERS.begin(), FOLDERS.end());
    EXPECT_EQ(C.FOLDERS, FOLDERS) << ROW;
    for (const std::string& F : C.FOLDERS) {
      EXPECT_TRUE(SAMEASKAVRIN2A(SITE / F, BASE, "")) << ROW << ": " << F;
    }
    EXPECT_EQ(std::vector<std::string>{}, BROKENLINKS(SITE)) << ROW;
  }
}

TEST(TREE, AFolderLeftOutIsNotOpened) {
  FIXTURE F;
  // Root opens any folder: the programs then run as a user that the permissions bind.
  const ASUSER AS;
  HANDOVER(F.AT);
  fs::permissions(F.AT / "tree" / "sub", fs::perms::none);
  const RAN R =
      RUN(F.AT, {"-q", "-o", "site", "--exclude", "s[u]b", "--exclude", "a & b/", "tree"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n", R.OUT);
  EXPECT_EQ("", R.ERR);
  EXPECT_TRUE(
      SAMEASKAVRIN2A(F.AT / "site" / "base", F.AT / "tree" / "base.pas", F.AT / "kavrin.ini"));
}

TEST(TREE, AStepOfTheSearchThatFailsIsGivenBackAndEndsNothing) {
  // The tree "src" holds "v.pas" and the folder "a" with "u.pas"; the COUNT-th step STEP of the
  // search fails with ERR.
  static const struct {
    const char* STEP;
    int COUNT;
    int ERR;
    const char* OPERATION;  // "" for none: the search goes on
    const char* NAME;
  } CASES[] = {
      {"PATHKIND", 1, EIO, "open", "src"},
      {"WALKOPEN", 1, ESTALE, "open", "src"},
      {"WALKLIST", 1, EIO, "read", "src"},
      {"WALKLIST", 1, EACCES, "read", "src"},  // the top folder is never passed over
      {"WALKDOWN", 1, ESTALE, "open", "src/a"},
      {"WALKLIST", 2, EIO, "read", "src/a"},
      {"WALKUP", 1, ESTALE, "open", "src"},
      // A folder below the top that may not be read is passed over.
      {"WALKDOWN", 1, EACCES, "", ""},
      {"WALKLIST", 2, EACCES, "", ""},
  };
  for (const auto& C : CASES) {
    const std::string ROW =
        std::string(C.STEP) + " " + std::to_string(C.COUNT) + " " + std::to_string(C.ERR);
    MEMORYSITESYSTEM SYSTEM;
    SYSTEM.PUT("src/v.pas", "unit v;\ninterface\nimplementation\nend.\n");
    SYSTEM.PUT("src/a/u.pas", "unit u;\ninterface\nimplementation\nend.\n");
    SYSTEM.T.FAILOP = C.STEP;
    SYSTEM.T.FAILCOUNT = C.COUNT;
    SYSTEM.T.FAILERR = C.ERR;
    const FOUND F = FINDUNITS(SYSTEM, {"src"});
    EXPECT_EQ(C.OPERATION, F.WHY.OPERATION) << ROW;
    if (*C.OPERATION == '\0') {
      EXPECT_FALSE(F.WHY) << ROW;
      ASSERT_EQ(1u, F.UNITS.size()) << ROW;
      EXPECT_EQ("src/v.pas", F.UNITS[0].PATH) << ROW;
      ASSERT_EQ(1u, F.UNREADABLE.size()) << ROW;
      EXPECT_EQ("src/a", F.UNREADABLE[0].PATH) << ROW;
      EXPECT_EQ("Permission denied", F.UNREADABLE[0].REASON) << ROW;
      EXPECT_EQ(std::vector<std::string>{"a"}, F.KEPT) << ROW;
    } else {
      EXPECT_EQ(C.NAME, F.WHY.NAME) << ROW;
      EXPECT_EQ(C.ERR, F.WHY.ERR) << ROW;
    }
  }
  // Without a fault the search finds both units: the walk comes first, down and back up to the
  // top, and only then is each source opened, to tell a program from a unit.
  MEMORYSITESYSTEM SYSTEM;
  SYSTEM.PUT("src/v.pas", "unit v;\ninterface\nimplementation\nend.\n");
  SYSTEM.PUT("src/a/u.pas", "unit u;\ninterface\nimplementation\nend.\n");
  const FOUND F = FINDUNITS(SYSTEM, {"src"});
  EXPECT_FALSE(F.WHY);
  ASSERT_EQ(2u, F.UNITS.size());
  ASSERT_LE(6u, SYSTEM.T.DONE.size());
  EXPECT_EQ(std::vector<std::string>({"PATHKIND src", "WALKOPEN src", "WALKLIST src",
                                      "WALKDOWN src/a", "WALKLIST src/a", "WALKUP src"}),
            std::vector<std::string>(SYSTEM.T.DONE.begin(), SYSTEM.T.DONE.begin() + 6));
  for (std::size_t I = 6; I < SYSTEM.T.DONE.size(); ++I) {
    const std::string& OP = SYSTEM.T.DONE[I];
    EXPECT_TRUE(OP.starts_with("OPENSOURCE ") || OP.starts_with("READ ")) << OP;
  }
}
