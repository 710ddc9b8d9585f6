// Folders and files by descriptor in a scratch folder: sources opened only when they are regular
// files, never waiting on a pipe, at any length of path; what a path leads to; and the walk that
// holds one descriptor at any depth and notices a tree that moved.

#include "runtime/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/posix.h"
#include "tests/siterun.h"

namespace {

// A scratch folder, open.
struct OPENSCRATCH : SCRATCH {
  int FD = ::open(AT.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ~OPENSCRATCH() { ::close(FD); }
};

// A name of 200 bytes: 25 of them, one in the other, make a path longer than one call takes.
const std::string LONGNAME(200, 'n');
constexpr int LONGPARTS = 25;

// Makes the folders of LONGPARTS long names below the folder FD, one in the other, with the file
// "deep.pas" holding TEXT in the last; the path of that file below FD.
std::string MAKELONG(int FD, const std::string& TEXT) {
  int AT = ::dup(FD);
  std::string PATH;
  for (int I = 0; I < LONGPARTS; ++I) {
    ::mkdirat(AT, LONGNAME.c_str(), 0755);
    const int NEXT = ::openat(AT, LONGNAME.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(AT);
    AT = NEXT;
    PATH += LONGNAME + "/";
  }
  const int F = ::openat(AT, "deep.pas", O_WRONLY | O_CREAT, 0644);
  EXPECT_EQ(static_cast<ssize_t>(TEXT.size()), ::write(F, TEXT.data(), TEXT.size()));
  ::close(F);
  ::close(AT);
  return PATH + "deep.pas";
}

// A scratch folder with a file of each kind and links to them: "unit.pas", the folder "folder",
// the pipe "fifo.pas", links "tounit.pas", "tofolder", "tofifo.pas", "zero.pas" (to /dev/zero)
// and "dangling.pas"; LONG is the path below it of "deep.pas", longer than one call takes.
struct ODDS : OPENSCRATCH {
  std::string LONG;
  ODDS() {
    std::ofstream(AT / "unit.pas") << "unit U;\n";
    fs::create_directory(AT / "folder");
    ::mkfifo((AT / "fifo.pas").c_str(), 0644);
    fs::create_symlink("unit.pas", AT / "tounit.pas");
    fs::create_symlink("folder", AT / "tofolder");
    fs::create_symlink("fifo.pas", AT / "tofifo.pas");
    fs::create_symlink("/dev/zero", AT / "zero.pas");
    fs::create_symlink("gone", AT / "dangling.pas");
    LONG = MAKELONG(FD, "unit Deep;\n");
  }
};

// The number of descriptors the process holds.
int DESCRIPTORS() {
  int N = 0;
  for (const auto& E : fs::directory_iterator("/proc/self/fd")) N += !E.path().empty();
  return N;
}

}  // namespace

TEST(OPENREGULAR, OpensRegularFilesOnlyAndNeverWaits) {
  const ODDS S;
  ASSERT_LE(PATH_MAX, static_cast<int>(S.LONG.size()));
  static const struct {
    const char* NAME;  // below the scratch folder; "" for the long path
    int ERR;
    const char* TEXT;  // what a regular file holds
  } CASES[] = {
      {"unit.pas", 0, "unit U;\n"},     {"tounit.pas", 0, "unit U;\n"},
      {"", 0, "unit Deep;\n"},          {"tofolder", EISDIR, ""},
      {"fifo.pas", NOTREGULARFILE, ""}, {"tofifo.pas", NOTREGULARFILE, ""},
      {"zero.pas", NOTREGULARFILE, ""}, {"dangling.pas", ENOENT, ""},
  };
  for (const auto& C : CASES) {
    const std::string NAME = *C.NAME != '\0' ? C.NAME : S.LONG;
    int H = -1;
    EXPECT_EQ(C.ERR, OPENREGULAR(S.FD, NAME, H)) << C.NAME;
    if (C.ERR != 0) continue;
    // Read as a blocking descriptor, to its end.
    EXPECT_EQ(0, ::fcntl(H, F_GETFL) & O_NONBLOCK) << C.NAME;
    char BUF[64];
    const ssize_t GOT = ::read(H, BUF, sizeof BUF);
    EXPECT_EQ(C.TEXT, std::string(BUF, GOT > 0 ? static_cast<std::size_t>(GOT) : 0)) << C.NAME;
    ::close(H);
  }
  POSIXPLATFORM P;
  EXPECT_EQ("not a regular file", P.ERRORTEXT(NOTREGULARFILE));
}

TEST(PATHKIND, WhatAPathLeadsToWithoutOpeningIt) {
  const ODDS S;
  const std::string LONG = (S.AT / S.LONG).string();
  static const struct {
    const char* NAME;  // below the scratch folder; "" for the long path from the root
    int ERR;
    NAMEKIND KIND;
  } CASES[] = {
      {"unit.pas", 0, NAMEKIND::REGULAR},
      {"folder", 0, NAMEKIND::DIRECTORY},
      {"tofolder", 0, NAMEKIND::DIRECTORY},
      {"fifo.pas", 0, NAMEKIND::OTHER},
      {"dangling.pas", ENOENT, NAMEKIND::NONE},
      {"unit.pas/x", ENOTDIR, NAMEKIND::NONE},
      {"", 0, NAMEKIND::REGULAR},
  };
  for (const auto& C : CASES) {
    NAMEKIND KIND = NAMEKIND::NONE;
    EXPECT_EQ(C.ERR, PATHKIND(*C.NAME != '\0' ? (S.AT / C.NAME).string() : LONG, KIND)) << C.NAME;
    EXPECT_EQ(C.KIND, KIND) << C.NAME;
  }
}

TEST(PATHKIND, TellsWhichFileAPathReachesThroughLinksAndFolders) {
  SCRATCH S;
  fs::create_directory(S.AT / "src");
  std::ofstream(S.AT / "src" / "a.pas") << "a";
  std::ofstream(S.AT / "src" / "b.pas") << "b";
  fs::create_symlink("a.pas", S.AT / "src" / "link.pas");
  fs::create_directory_symlink("src", S.AT / "via");
  fs::create_hard_link(S.AT / "src" / "a.pas", S.AT / "hard.pas");
  const auto IDOF = [&](const std::string& NAME) {
    NAMEKIND KIND = NAMEKIND::NONE;
    FILEID ID;
    EXPECT_EQ(0, PATHKIND((S.AT / NAME).string(), KIND, &ID)) << NAME;
    return ID;
  };
  const FILEID A = IDOF("src/a.pas");
  for (const char* SAME : {"src/link.pas", "via/a.pas", "via/link.pas", "hard.pas", "./src//a.pas"})
    EXPECT_EQ(A, IDOF(SAME)) << SAME;
  EXPECT_NE(A, IDOF("src/b.pas"));
  // The walk tells the same, looking at a name of the folder it stands in.
  FOLDERWALK W;
  ASSERT_EQ(0, W.OPEN((S.AT / "via").string()));
  for (const auto& [NAME, FOLLOW] : {std::pair{"a.pas", false}, std::pair{"link.pas", true}}) {
    NAMEKIND KIND = NAMEKIND::NONE;
    FILEID ID;
    EXPECT_EQ(0, W.LOOK(NAME, FOLLOW, KIND, &ID)) << NAME;
    EXPECT_EQ(NAMEKIND::REGULAR, KIND) << NAME;
    EXPECT_EQ(A, ID) << NAME;
  }
}

TEST(FOLDERWALK, HoldsOneDescriptorAtAnyDepthAndComesBackUp) {
  SCRATCH S;
  constexpr int DEPTH = 300;
  fs::path AT = S.AT;
  for (int I = 0; I < DEPTH; ++I) {
    fs::create_directory(AT / "d");
    std::ofstream(AT / ("f" + std::to_string(I))) << I;
    AT /= "d";
  }
  fs::create_directory_symlink(".", AT / "link");
  FOLDERWALK W;
  const int BEFORE = DESCRIPTORS();
  ASSERT_EQ(0, W.OPEN(S.AT.string()));
  for (int I = 0; I < DEPTH; ++I) {
    std::vector<LISTED> NAMES;
    ASSERT_EQ(0, W.LIST(NAMES)) << I;
    ASSERT_EQ(2u, NAMES.size()) << I;
    ASSERT_EQ(0, W.DOWN("d")) << I;
    ASSERT_EQ(BEFORE + 1, DESCRIPTORS()) << I;
  }
  std::vector<LISTED> NAMES;
  ASSERT_EQ(0, W.LIST(NAMES));
  ASSERT_EQ(1u, NAMES.size());
  EXPECT_EQ(NAMEKIND::LINK, NAMES[0].KIND);
  NAMEKIND KIND = NAMEKIND::NONE;
  EXPECT_EQ(0, W.LOOK("link", true, KIND));
  EXPECT_EQ(NAMEKIND::DIRECTORY, KIND);
  EXPECT_NE(0, W.DOWN("link"));  // never through a link
  for (int I = DEPTH - 1; I >= 0; --I) {
    ASSERT_EQ(0, W.UP()) << I;
    ASSERT_EQ(BEFORE + 1, DESCRIPTORS()) << I;
    NAMES.clear();
    ASSERT_EQ(0, W.LIST(NAMES));
    // Back in the folder of "f" I.
    bool SEEN = false;
    for (const LISTED& N : NAMES) SEEN = SEEN || N.NAME == "f" + std::to_string(I);
    ASSERT_TRUE(SEEN) << I;
  }
  EXPECT_EQ(0, W.UP());  // at the top it stays
}

TEST(FOLDERWALK, AFolderMovedMeanwhileIsNotTheOneAbove) {
  SCRATCH S;
  fs::create_directories(S.AT / "top" / "a" / "b");
  fs::create_directory(S.AT / "elsewhere");
  FOLDERWALK W;
  ASSERT_EQ(0, W.OPEN((S.AT / "top").string()));
  ASSERT_EQ(0, W.DOWN("a"));
  ASSERT_EQ(0, W.DOWN("b"));
  fs::rename(S.AT / "top" / "a", S.AT / "elsewhere" / "a");
  EXPECT_EQ(0, W.UP());       // "a" is still the folder above "b"
  EXPECT_EQ(ESTALE, W.UP());  // but "elsewhere" is not "top"
  std::vector<LISTED> NAMES;
  ASSERT_EQ(0, W.LIST(NAMES));  // and the walk stays in "a"
  ASSERT_EQ(1u, NAMES.size());
  EXPECT_EQ("b", NAMES[0].NAME);
}
