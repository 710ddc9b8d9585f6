// Text files read line by line. Lines end at LF, CR LF or a lone CR; a last line without a line
// end is still a line, and a final line end adds no empty line.
#ifndef KAVRIN2A_RUNTIME_TEXTFILE_H_
#define KAVRIN2A_RUNTIME_TEXTFILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

struct FILEPLATFORM;

constexpr int TEXTBUFFER = 16384;
// The most characters of a line that are kept.
constexpr int LINECHARS = 255;

// A file being read. Plain data: the operations below set every field they use.
struct TEXTFILE {
  FILEPLATFORM* ON;  // the files it is read from, given at OPENREAD
  int HANDLE;
  int NEXT;  // the next unread byte of BUF
  int FILL;  // bytes in BUF
  bool ATEND;
  char BUF[TEXTBUFFER];
  char SPILL[LINECHARS];  // a line that runs past the end of BUF is gathered here
};

// The first LF or CR from P on, or STOP; no byte past STOP is read. FIRSTLINEENDFAST looks a word
// at a time: most words hold no byte below a blank, and one test tells. FIRSTLINEENDPLAIN looks at
// each byte. FIRSTLINEEND is the first, or the second in a build of plain ways.
// Against a build with FIRSTLINEENDPLAIN in its place (bench/compare.sh 1000 with AGAINST, two runs
// of each unit; the median time of this build over that one's, empty folder / unchanged pages /
// changed pages, and the instructions of one run, this build's against that one's):
//   capacity 1.01-1.02 / 0.99-1.01 / 0.97-1.03, 4.40 M against 4.70 M
//   dense    0.99-1.00 / 0.99-1.00 / 1.02-1.08, 5.89 M against 6.23 M
inline const char* FIRSTLINEENDFAST(const char* P, const char* STOP) {
  for (; STOP - P >= 8; P += 8) {
    const std::uint64_t W = WORDAT(P);
    if (!HASLOW(W)) continue;
    if (const std::uint64_t ENDS = ABOUTBYTES(W, '\n') | ABOUTBYTES(W, '\r'))
      return P + FIRSTMARKED(ENDS);
  }
  while (P < STOP && *P != '\n' && *P != '\r') ++P;
  return P;
}
inline const char* FIRSTLINEENDPLAIN(const char* P, const char* STOP) {
  while (P < STOP && *P != '\n' && *P != '\r') ++P;
  return P;
}
inline const char* FIRSTLINEEND(const char* P, const char* STOP) {
#if defined(KAVRIN2A_PLAIN)
  return FIRSTLINEENDPLAIN(P, STOP);
#else
  return FIRSTLINEENDFAST(P, STOP);
#endif
}

// Every operation answers 0 or the system's error number.
// Opens NAME of the files of P for reading; a directory is refused, and so are a device and a
// socket, which never end (FILEPLATFORM::OPENIN). The other operations read and close it there.
int OPENREAD(FILEPLATFORM& P, const std::string& NAME, TEXTFILE& F);
// Reads the next line: its first LINECHARS characters into TEXT, which has room for them, and
// their number into LEN; the rest of the line is skipped.
int READLN(TEXTFILE& F, char* TEXT, int& LEN);
// The same, but the line is only shown: LINE points at its first LEN characters, in the file's
// buffer (no copy) or, for a line that runs past the end of the buffer, in SPILL. It stays valid
// until the next operation on F.
int READLNVIEW(TEXTFILE& F, const char*& LINE, int& LEN);
// Whether F has no line left (answers after any pending read error is reported by READLN).
bool ENDOFFILE(TEXTFILE& F, int& ERR);
// Closes the file.
int CLOSEFILE(TEXTFILE& F);

// Reads the file NAME of P whole into BYTES: opened as OPENREAD opens it, through a link, a pipe
// waited for until it has a writer, and read to its end in one pass, so that a pipe serves as
// well as a file. Answers 0 or the error number, with OPERATION the step that failed: "open" or
// "read".
int READWHOLEFILE(FILEPLATFORM& P, const std::string& NAME, std::string& BYTES,
                  std::string_view& OPERATION);

#endif  // KAVRIN2A_RUNTIME_TEXTFILE_H_
