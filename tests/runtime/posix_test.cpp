// The machine's file calls in a scratch folder: new files, links never followed where a page is
// written, refusals, and names taken relative to the folder the platform is given; and the
// locale that decides the banner's characters.

#include "runtime/posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/folders.h"
#include "tests/toolbox.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder, removed with everything in it at the end of the test.
struct SCRATCH {
  fs::path DIR;
  int FD = -1;
  SCRATCH() {
    std::string T = (fs::temp_directory_path() / "kavrin2a-posix-XXXXXX").string();
    if (::mkdtemp(T.data()) == nullptr) std::abort();
    DIR = T;
    FD = ::open(T.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~SCRATCH() {
    ::close(FD);
    fs::remove_all(DIR);
  }
  void PUT(const std::string& NAME, const std::string& TEXT) const {
    std::ofstream(DIR / NAME, std::ios::binary) << TEXT;
  }
  std::string GET(const std::string& NAME) const { return READWHOLE(DIR / NAME); }
};

// Creates NAME through the platform and writes TEXT in pieces; the first error number or 0.
int WRITEFILE(POSIXPLATFORM& P, const std::string& NAME, const std::string& TEXT) {
  int H = -1;
  if (int ERR = P.CREATENEW(NAME, H)) return ERR;
  for (std::size_t AT = 0; AT < TEXT.size(); AT += 3)
    if (int ERR = P.WRITE(H, std::string_view(TEXT).substr(AT, 3))) return ERR;
  return P.CLOSE(H);
}

std::string READFILE(POSIXPLATFORM& P, const std::string& NAME, bool PLAIN = false) {
  int H = -1;
  EXPECT_EQ(0, PLAIN ? P.OPENPLAIN(NAME, H) : P.OPENIN(NAME, H));
  std::string S;
  char BUF[4];
  for (int GOT = 1; GOT > 0;) {
    EXPECT_EQ(0, P.READ(H, BUF, sizeof BUF, GOT));
    S.append(BUF, static_cast<std::size_t>(GOT));
  }
  EXPECT_EQ(0, P.CLOSE(H));
  return S;
}

}  // namespace

TEST(POSIXPLATFORM, NewFilesNeverOpenWhatExists) {
  SCRATCH S;
  S.PUT("old.htm", "old");
  S.PUT("target", "target");
  fs::create_symlink("target", S.DIR / "link.htm");
  fs::create_symlink("nowhere", S.DIR / "dangling.htm");
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  for (const char* NAME : {"old.htm", "link.htm", "dangling.htm"}) {
    int H = -1;
    EXPECT_EQ(EEXIST, P.CREATENEW(NAME, H)) << NAME;
  }
  EXPECT_FALSE(fs::exists(S.DIR / "nowhere"));
  EXPECT_EQ("target", S.GET("target"));
  EXPECT_EQ("old", S.GET("old.htm"));
  EXPECT_EQ(0, WRITEFILE(P, "new.htm", "new page\r\n"));
  EXPECT_EQ("new page\r\n", READFILE(P, "new.htm"));
}

TEST(POSIXPLATFORM, NamesAreExaminedWithoutFollowingLinks) {
  SCRATCH S;
  S.PUT("page.htm", "12345");
  fs::create_directory(S.DIR / "folder.htm");
  fs::create_symlink("page.htm", S.DIR / "link.htm");
  fs::create_symlink("nowhere", S.DIR / "dangling.htm");
  ASSERT_EQ(0, ::mkfifo((S.DIR / "pipe.htm").c_str(), 0600));
  static const struct { const char* NAME; NAMEKIND KIND; long long SIZE; } CASES[] = {
      {"page.htm", NAMEKIND::REGULAR, 5}, {"folder.htm", NAMEKIND::DIRECTORY, 0},
      {"link.htm", NAMEKIND::LINK, 0},    {"dangling.htm", NAMEKIND::LINK, 0},
      {"pipe.htm", NAMEKIND::OTHER, 0},   {"missing.htm", NAMEKIND::NONE, 0},
  };
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  for (const auto& C : CASES) {
    NAMEKIND KIND = NAMEKIND::OTHER;
    long long SIZE = -1;
    EXPECT_EQ(0, P.EXAMINE(C.NAME, KIND, SIZE)) << C.NAME;
    EXPECT_EQ(C.KIND, KIND) << C.NAME;
    EXPECT_EQ(C.SIZE, SIZE) << C.NAME;
  }
  // A plain open follows no link; a pipe does not keep it waiting, and reads as nothing.
  EXPECT_EQ("12345", READFILE(P, "page.htm", true));
  for (const char* NAME : {"link.htm", "dangling.htm"}) {
    int H = -1;
    EXPECT_EQ(ELOOP, P.OPENPLAIN(NAME, H)) << NAME;
  }
  EXPECT_EQ("", READFILE(P, "pipe.htm", true));
  EXPECT_EQ("12345", READFILE(P, "link.htm"));  // a source or settings file is read through a link
  // A listing tells the same kinds, and stops at a folder that holds more names than asked for.
  std::vector<LISTED> LIST;
  EXPECT_EQ(0, P.LISTNAMES(LIST, 5));
  std::map<std::string, NAMEKIND> LISTEDKINDS;
  for (const LISTED& E : LIST) LISTEDKINDS[E.NAME] = E.KIND;
  std::map<std::string, NAMEKIND> EXPECTED;
  for (const auto& C : CASES)
    if (C.KIND != NAMEKIND::NONE) EXPECTED[C.NAME] = C.KIND;
  EXPECT_EQ(EXPECTED, LISTEDKINDS);
  EXPECT_EQ(5u, LIST.size());
  LIST.clear();
  EXPECT_EQ(E2BIG, P.LISTNAMES(LIST, 4));
}

TEST(POSIXPLATFORM, RenamingAndRemovingTakeTheLinkNotItsTarget) {
  SCRATCH S;
  S.PUT("target", "target");
  S.PUT("new", "new");
  fs::create_symlink("target", S.DIR / "page.htm");
  fs::create_symlink("target", S.DIR / "other.htm");
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  EXPECT_EQ(0, P.RENAME("new", "page.htm"));
  EXPECT_FALSE(fs::is_symlink(S.DIR / "page.htm"));
  EXPECT_EQ("new", S.GET("page.htm"));
  EXPECT_EQ(0, P.REMOVE("other.htm"));
  EXPECT_FALSE(fs::is_symlink(S.DIR / "other.htm"));
  EXPECT_EQ("target", S.GET("target"));
}

TEST(POSIXPLATFORM, AFileWithoutANameTakesOnlyAFreeOne) {
  SCRATCH S;
  S.PUT("old.htm", "old");
  S.PUT("target", "target");
  fs::create_symlink("nowhere", S.DIR / "dangling.htm");
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  int H = -1;
  ASSERT_EQ(0, P.CREATEUNNAMED(H));
  ASSERT_EQ(0, P.WRITE(H, "new page\r\n"));
  EXPECT_EQ(3u, std::distance(fs::directory_iterator(S.DIR), fs::directory_iterator()));
  for (const char* NAME : {"old.htm", "dangling.htm"}) EXPECT_EQ(EEXIST, P.NAMEFILE(H, NAME)) << NAME;
  EXPECT_EQ(0, P.NAMEFILE(H, "new.htm"));
  EXPECT_EQ(0, P.CLOSE(H));
  EXPECT_EQ("new page\r\n", S.GET("new.htm"));
  EXPECT_EQ("old", S.GET("old.htm"));
  EXPECT_FALSE(fs::exists(S.DIR / "nowhere"));
  // Its mode is that of any new file.
  struct stat NEW, MADE;
  ASSERT_EQ(0, WRITEFILE(P, "made.htm", ""));
  ASSERT_EQ(0, ::stat((S.DIR / "new.htm").c_str(), &NEW));
  ASSERT_EQ(0, ::stat((S.DIR / "made.htm").c_str(), &MADE));
  EXPECT_EQ(MADE.st_mode, NEW.st_mode);
  // One that is closed without a name leaves nothing.
  ASSERT_EQ(0, P.CREATEUNNAMED(H));
  ASSERT_EQ(0, P.WRITE(H, "dropped"));
  EXPECT_EQ(0, P.CLOSE(H));
  EXPECT_EQ(5u, std::distance(fs::directory_iterator(S.DIR), fs::directory_iterator()));
}

TEST(POSIXPLATFORM, ExchangingSwapsTheNamesAndFollowsNoLink) {
  SCRATCH S;
  S.PUT("target", "target");
  S.PUT("new", "new");
  fs::create_symlink("target", S.DIR / "page.htm");
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  EXPECT_EQ(0, P.EXCHANGE("new", "page.htm"));
  EXPECT_FALSE(fs::is_symlink(S.DIR / "page.htm"));
  EXPECT_EQ("new", S.GET("page.htm"));
  EXPECT_TRUE(fs::is_symlink(S.DIR / "new"));
  EXPECT_EQ("target", S.GET("target"));
  EXPECT_EQ(ENOENT, P.EXCHANGE("page.htm", "missing.htm"));
  EXPECT_EQ("new", S.GET("page.htm"));
}

TEST(POSIXPLATFORM, NamesAreTakenInTheFolderGiven) {
  SCRATCH S;
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  const fs::path HERE = fs::current_path();
  ASSERT_FALSE(fs::exists(HERE / "kavrin2a-posix-probe.htm"));
  EXPECT_EQ(0, WRITEFILE(P, "kavrin2a-posix-probe.htm", "x"));
  EXPECT_TRUE(fs::exists(S.DIR / "kavrin2a-posix-probe.htm"));
  EXPECT_FALSE(fs::exists(HERE / "kavrin2a-posix-probe.htm"));
}

TEST(POSIXPLATFORM, FailuresAnswerTheSystemsErrorNumber) {
  SCRATCH S;
  fs::create_directory(S.DIR / "folder.htm");
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  int H = -1;
  NAMEKIND KIND;
  long long SIZE;
  EXPECT_EQ(ENOENT, P.OPENIN("missing.pas", H));
  EXPECT_EQ(EISDIR, P.OPENIN("folder.htm", H));
  fs::create_symlink("/dev/zero", S.DIR / "zero.pas");  // a device never ends
  EXPECT_EQ(NOTREGULARFILE, P.OPENIN("zero.pas", H));
  EXPECT_EQ(NOTREGULARFILE, P.OPENIN("/dev/null", H));
  EXPECT_EQ(EEXIST, P.CREATENEW("folder.htm", H));
  EXPECT_EQ(ENOENT, P.CREATENEW("nofolder/page.htm", H));
  EXPECT_EQ(ENOENT, P.RENAME("missing", "page.htm"));
  EXPECT_EQ(ENOENT, P.REMOVE("missing"));
  EXPECT_EQ(EISDIR, P.REMOVE("folder.htm"));
  EXPECT_EQ(ENAMETOOLONG, P.EXAMINE(std::string(300, 'n') + ".htm", KIND, SIZE));
  const std::string NUL("a\0b.htm", 7);
  EXPECT_EQ(EINVAL, P.OPENIN(NUL, H));
  EXPECT_EQ(EINVAL, P.CREATENEW(NUL, H));
  EXPECT_EQ(EINVAL, P.EXAMINE(NUL, KIND, SIZE));
  EXPECT_FALSE(fs::exists(S.DIR / "a"));
}

TEST(POSIXPLATFORM, AFolderIsLockedByOneOpeningAtATimeWhichItsForksShare) {
  SCRATCH S;
  POSIXPLATFORM ONE, OTHER;
  ONE.FOLDER = S.FD;
  EXPECT_EQ(0, ONE.LOCKFOLDER(OWNFOLDER, false));
  EXPECT_EQ(0, ONE.LOCKFOLDER(OWNFOLDER, true));  // taken again: nothing changes
  const int SECOND = ::open(S.DIR.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_EQ(EWOULDBLOCK, OTHER.LOCKFOLDER(SECOND, false));
  // A fork holds the same lock, and lets nothing go when it closes the folder and ends.
  const pid_t PID = ::fork();
  if (PID == 0) {
    const int GOT = ONE.LOCKFOLDER(OWNFOLDER, false);
    ::close(S.FD);
    ::_exit(GOT);
  }
  int STATUS = -1;
  ::waitpid(PID, &STATUS, 0);
  EXPECT_TRUE(WIFEXITED(STATUS) && WEXITSTATUS(STATUS) == 0);
  EXPECT_EQ(EWOULDBLOCK, OTHER.LOCKFOLDER(SECOND, false));
  // A folder opened only to name it cannot be locked.
  const int NAMEONLY = ::open(S.DIR.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  EXPECT_EQ(EBADF, OTHER.LOCKFOLDER(NAMEONLY, false));
  ::close(NAMEONLY);
  ::close(SECOND);
}

namespace {

// The locale variables, in the order they are looked at.
const char* const LOCALEVARS[] = {"LC_ALL", "LC_CTYPE", "LANG"};

// The locale variables as they were when it was made, put back when it goes.
struct SAVEDLOCALE {
  std::optional<std::string> VALUE[3];
  SAVEDLOCALE() {
    for (int I = 0; I < 3; ++I)
      if (const char* V = std::getenv(LOCALEVARS[I])) VALUE[I] = V;
  }
  ~SAVEDLOCALE() {
    for (int I = 0; I < 3; ++I) SETLOCALEVAR(I, VALUE[I] ? VALUE[I]->c_str() : nullptr);
  }
  // Sets variable I to V, or removes it for nullptr.
  static void SETLOCALEVAR(int I, const char* V) {
    if (V != nullptr)
      ::setenv(LOCALEVARS[I], V, 1);
    else
      ::unsetenv(LOCALEVARS[I]);
  }
};

}  // namespace

TEST(UTF8CONSOLE, TheFirstLocaleVariableSetDecides) {
  // nullptr: not set. A name is UTF-8 when, in lower case and without "-" and "_", it holds
  // "utf8".
  static const struct { const char* ALL; const char* CTYPE; const char* LANG; bool UTF8; }
      CASES[] = {
          {"C", nullptr, "en_US.UTF-8", false},
          {"", "de_DE.utf8", nullptr, true},
          {nullptr, nullptr, nullptr, false},
          {nullptr, nullptr, "en_US.UTF-8", true},
          {nullptr, "C.UTF-8", "C", true},
          {"en_GB.UTF-8", "C", "C", true},
          {"", "", "", false},
          {nullptr, "", "de_DE.UTF_8", true},
          {nullptr, nullptr, "sv_SE.Utf8@euro", true},
          {nullptr, nullptr, "de_DE.ISO-8859-1", false},
          {nullptr, nullptr, "en_US.UTF-16", false},
          {nullptr, nullptr, "POSIX", false},
      };
  const SAVEDLOCALE SAVED;
  POSIXPLATFORM P;
  for (const auto& C : CASES) {
    const char* VALUES[3] = {C.ALL, C.CTYPE, C.LANG};
    std::string ROW;
    for (int I = 0; I < 3; ++I) {
      SAVEDLOCALE::SETLOCALEVAR(I, VALUES[I]);
      ROW += std::string(" ") + LOCALEVARS[I];
      ROW += VALUES[I] ? "=\"" + std::string(VALUES[I]) + "\"" : " unset";
    }
    EXPECT_EQ(C.UTF8, P.UTF8CONSOLE()) << ROW;
  }
}
