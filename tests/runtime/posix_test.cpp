// The machine's file calls in a scratch folder: replacing, refusing, and names taken relative to
// the folder the platform is given.

#include "runtime/posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  std::string GET(const std::string& NAME) const {
    std::ifstream IN(DIR / NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
  }
};

// Creates NAME through the platform and writes TEXT in pieces; the first error number or 0.
int WRITEFILE(POSIXPLATFORM& P, const std::string& NAME, const std::string& TEXT) {
  int H = -1;
  if (int ERR = P.CREATE(NAME, H)) return ERR;
  for (std::size_t AT = 0; AT < TEXT.size(); AT += 3)
    if (int ERR = P.WRITE(H, std::string_view(TEXT).substr(AT, 3))) return ERR;
  return P.CLOSE(H);
}

std::string READFILE(POSIXPLATFORM& P, const std::string& NAME) {
  int H = -1;
  EXPECT_EQ(0, P.OPENIN(NAME, H));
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

TEST(POSIXPLATFORM, ReplacingLeavesExactlyTheNewContents) {
  static const struct { const char* OLD; const char* NEW; } CASES[] = {
      {nullptr, "new page\r\n"},
      {"a much longer page than the new one\r\n", "short\r\n"},
      {"short\r\n", "a much longer page than the old one\r\n"},
      {"same length 1\r\n", "same length 2\r\n"},
      {"something\r\n", ""},
  };
  SCRATCH S;
  POSIXPLATFORM P;
  P.FOLDER = S.FD;
  for (const auto& C : CASES) {
    if (C.OLD != nullptr) S.PUT("page.htm", C.OLD);
    EXPECT_EQ(0, WRITEFILE(P, "page.htm", C.NEW)) << C.NEW;
    EXPECT_EQ(C.NEW, S.GET("page.htm")) << "over \"" << (C.OLD ? C.OLD : "(none)") << "\"";
    EXPECT_EQ(C.NEW, READFILE(P, "page.htm"));
  }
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
  EXPECT_EQ(ENOENT, P.OPENIN("missing.pas", H));
  EXPECT_EQ(EISDIR, P.OPENIN("folder.htm", H));
  EXPECT_EQ(EISDIR, P.CREATE("folder.htm", H));
  EXPECT_EQ(ENOENT, P.CREATE("nofolder/page.htm", H));
  const std::string NUL("a\0b.htm", 7);
  EXPECT_EQ(EINVAL, P.OPENIN(NUL, H));
  EXPECT_EQ(EINVAL, P.CREATE(NUL, H));
  EXPECT_FALSE(fs::exists(S.DIR / "a"));
}
