// Text files read line by line. Lines end at LF, CR LF or a lone CR; a last line without a line
// end is still a line, and a final line end adds no empty line.
#ifndef KAVRIN2A_RUNTIME_TEXTFILE_H_
#define KAVRIN2A_RUNTIME_TEXTFILE_H_

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

constexpr int TEXTBUFFER = 16384;
// The most characters of a line that are kept.
constexpr int LINECHARS = 255;

// A file being read. Plain data: the operations below set every field they use.
struct TEXTFILE {
  int HANDLE;
  int NEXT;  // the next unread byte of BUF
  int FILL;  // bytes in BUF
  bool ATEND;
  bool POSITIONED;  // read from AT on, whatever was read before (READFROM)
  long long AT;     // where BUF starts in the file
  char BUF[TEXTBUFFER + 128];  // and room to spare: lines are looked at in stretches of 32
  char SPILL[LINECHARS];  // a line that runs past the end of BUF is gathered here
};

// The first LF or CR from P on, or STOP; no byte past STOP is read. Lines are short, so looking
// 32 bytes at a time, then a word at a time, beats a search: most words hold no byte below a
// blank, and one test tells.
inline const char* FIRSTLINEEND(const char* P, const char* STOP) {
  for (; STOP - P >= 32; P += 32)
    if (const std::uint32_t ENDS = LINEENDSAT(P)) return P + std::countr_zero(ENDS);
  for (; STOP - P >= 8; P += 8) {
    const std::uint64_t W = WORDAT(P);
    if (!HASLOW(W)) continue;
    if (const std::uint64_t ENDS = ABOUTBYTES(W, '\n') | ABOUTBYTES(W, '\r'))
      return P + FIRSTMARKED(ENDS);
  }
  while (P < STOP && *P != '\n' && *P != '\r') ++P;
  return P;
}

// Every operation answers 0 or the system's error number.
// Opens NAME for reading; a directory is refused.
int OPENREAD(const std::string& NAME, TEXTFILE& F);
// Reads the next line: its first LINECHARS characters into TEXT, which has room for them, and
// their number into LEN; the rest of the line is skipped.
int READLN(TEXTFILE& F, char* TEXT, int& LEN);
// Passes over the lines that READLN would read, up to MOST of them, and tells how many: the
// bytes are only counted, 32 at a time while the count stays short of MOST.
int SKIPLINES(TEXTFILE& F, int MOST, int& SKIPPED);
// Where the next unread byte stands in the file.
inline long long NEXTAT(const TEXTFILE& F) { return F.AT + F.NEXT; }
// Whether F can be read again from anywhere: a regular file can, a pipe cannot.
bool REREADABLE(const TEXTFILE& F);
// Reads on from the byte AT of a file that can be read anywhere (REREADABLE).
void READFROM(TEXTFILE& F, long long AT);
// The same, but the line is only shown: LINE points at its first LEN characters, in the file's
// buffer (no copy) or, for a line that runs past the end of the buffer, in SPILL. It stays valid
// until the next operation on F.
int READLNVIEW(TEXTFILE& F, const char*& LINE, int& LEN);
// Whether F has no line left (answers after any pending read error is reported by READLN).
bool ENDOFFILE(TEXTFILE& F, int& ERR);
// Closes the file.
int CLOSEFILE(TEXTFILE& F);

// Reads the file NAME whole into BYTES: opened as OPENREAD opens it, through a link, a pipe
// waited for until it has a writer, and read to its end in one pass, so that a pipe serves as
// well as a file. Answers 0 or the error number, with OPERATION the step that failed: "open" or
// "read".
int READWHOLEFILE(const std::string& NAME, std::string& BYTES, std::string_view& OPERATION);

#endif  // KAVRIN2A_RUNTIME_TEXTFILE_H_
