// Text files: line ends and the 255-character cut.

#include "runtime/textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox.h"

namespace {

// Reads BYTES through a fake file until ENDOFFILE and returns the lines as READLN gives them. The
// READLNVIEW test takes this result as its reference.
std::vector<std::string> LINESOFFILE(const std::string& BYTES) {
  FAKEPLATFORM P;
  P.FILES["f"] = BYTES;
  TEXTFILE F;
  EXPECT_EQ(0, OPENREAD(P, "f", F));
  std::vector<std::string> R;
  int ERR = 0;
  while (!ENDOFFILE(F, ERR)) {
    char TEXT[LINECHARS];
    // If READLN left LEN unset, -1 would become a huge size and building the string would throw.
    int LEN = -1;
    EXPECT_EQ(0, READLN(F, TEXT, LEN));
    // Built from the length, not up to a terminator, so a zero byte inside a line survives.
    R.emplace_back(TEXT, static_cast<std::size_t>(LEN));
  }
  EXPECT_EQ(0, ERR);
  EXPECT_EQ(0, CLOSEFILE(F));
  return R;
}

}  // namespace

TEST(READLN, LineEnds) {
  using V = std::vector<std::string>;
  // A line end closes a line and opens none: "a\n" is one line, "\n" one empty line. In "a\n\r\nb"
  // the first "\n" ends "a" and the "\r\n" after it ends an empty line.
  static const struct { std::string BYTES; V LINES; } CASES[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {std::string("x\0y\x1A\n", 5), {std::string("x\0y\x1A", 4)}},
  };
  for (const auto& C : CASES) EXPECT_EQ(C.LINES, LINESOFFILE(C.BYTES)) << "bytes \"" << C.BYTES << "\"";
}

TEST(READLN, LongLinesAreCutAndTheRestSkipped) {
  const std::string LONG = std::string(255, 'a') + std::string(40000, 'b');
  EXPECT_EQ((std::vector<std::string>{std::string(255, 'a'), "next"}), LINESOFFILE(LONG + "\r\nnext"));
}

TEST(READLN, CrLfSplitAcrossTheBufferCountsOnce) {
  // The "\r" is byte TEXTBUFFER - 1, the last of the first bufferful, and the "\n" starts the
  // next; counted twice, they would give a third, empty line.
  const std::string FIRST(TEXTBUFFER - 1, 'x');
  const auto LINES = LINESOFFILE(FIRST + "\r\nsecond\n");
  ASSERT_EQ(2u, LINES.size());
  EXPECT_EQ("second", LINES[1]);
}

TEST(OPENREAD, ReportsTheSystemError) {
  FAKEPLATFORM P;
  P.DIRECTORIES.insert("d");
  TEXTFILE F;
  EXPECT_EQ(ENOENT, OPENREAD(P, "none", F));
  EXPECT_EQ(EISDIR, OPENREAD(P, "d", F));
}

TEST(READWHOLEFILE, ReadsEveryByteOrTellsTheStepThatFailed) {
  std::string BIG;
  // Multiples of 7 run through all 256 byte values, zero and line ends included; the 5 extra bytes
  // leave a last, partial bufferful.
  for (int I = 0; I < 3 * TEXTBUFFER + 5; ++I) BIG += static_cast<char>(I * 7);
  static const struct {
    const char* NAME;
    int ERR;
    const char* OPERATION;
  } CASES[] = {
      {"big", 0, "read"}, {"empty", 0, "read"},  {"none", ENOENT, "open"},
      {"d", EISDIR, "open"}, {"bad", EIO, "read"},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    P.FILES["big"] = BIG;
    P.FILES["empty"] = "";
    P.FILES["bad"] = "x";
    P.UNREADABLE.insert("bad");
    P.DIRECTORIES.insert("d");
    // Old contents must be replaced, not appended to; the empty file shows it by expecting "".
    std::string BYTES = "earlier";
    std::string_view OPERATION;
    EXPECT_EQ(C.ERR, READWHOLEFILE(P, C.NAME, BYTES, OPERATION)) << C.NAME;
    if (C.ERR != 0) {
      EXPECT_EQ(C.OPERATION, OPERATION) << C.NAME;
    } else {
      EXPECT_EQ(P.FILES[C.NAME], BYTES) << C.NAME;
    }
    // Holds for "bad" too, which opens and then fails to read.
    EXPECT_TRUE(P.HANDLES.empty()) << C.NAME << ": the file stays open";
  }
}

TEST(READLNVIEW, ShowsTheLinesReadlnReads) {
  // Lines ending right at, just before and across the end of the buffer, in every line-end style,
  // long lines, and a last line with no end.
  std::vector<std::string> FILES = {"a\nb\r\nc\rd", "", "\n\n", "x\r", std::string(300, 'y') + "\r\nz"};
  for (const int AT : {TEXTBUFFER - 2, TEXTBUFFER - 1, TEXTBUFFER, TEXTBUFFER + 1})
    for (const char* END : {"\n", "\r\n", "\r"})
      FILES.push_back(std::string(static_cast<std::size_t>(AT), 'p') + END + "q" + END + "r");
  // The long line starts 100 bytes before the buffer's end, so the 255 characters kept lie across
  // it, 100 before and 155 after.
  FILES.push_back(std::string(TEXTBUFFER - 100, '\n') + std::string(400, 's') + "\nt");
  for (const std::string& BYTES : FILES) {
    FAKEPLATFORM P;
    P.FILES["f"] = BYTES;
    TEXTFILE F;
    ASSERT_EQ(0, OPENREAD(P, "f", F));
    std::vector<std::string> VIEWED;
    int ERR = 0;
    while (!ENDOFFILE(F, ERR)) {
      const char* LINE = nullptr;
      int LEN = -1;
      ASSERT_EQ(0, READLNVIEW(F, LINE, LEN));
      VIEWED.emplace_back(LINE, static_cast<std::size_t>(LEN));
    }
    EXPECT_EQ(0, CLOSEFILE(F));
    EXPECT_EQ(LINESOFFILE(BYTES), VIEWED) << BYTES.size() << " bytes";
  }
}
