// Buffered text files over the platform's file calls.

#include "runtime/textfile.h"

#include <cstring>

#include "runtime/bytes.h"
#include "runtime/platform.h"

namespace {
// Refills the buffer when it is used up; ATEND is set once the file gives no more bytes.
int FILLUP(TEXTFILE& F) {
  if (F.NEXT < F.FILL || F.ATEND) return 0;
  int GOT = 0;
  PLATFORM& P = THEPLATFORM();
  F.AT += F.FILL;
  if (int ERR = F.POSITIONED ? P.READAT(F.HANDLE, F.AT, F.BUF, TEXTBUFFER, GOT)
                             : P.READ(F.HANDLE, F.BUF, TEXTBUFFER, GOT))
    return ERR;
  F.NEXT = 0;
  F.FILL = GOT;
  if (GOT == 0) F.ATEND = true;
  return 0;
}

}  // namespace

int OPENREAD(const std::string& NAME, TEXTFILE& F) {
  F.NEXT = F.FILL = 0;
  F.ATEND = F.POSITIONED = false;
  F.AT = 0;
  return THEPLATFORM().OPENIN(NAME, F.HANDLE);
}

bool REREADABLE(const TEXTFILE& F) {
  int GOT = 0;
  char NONE[1];
  return THEPLATFORM().READAT(F.HANDLE, 0, NONE, 0, GOT) == 0;
}

void READFROM(TEXTFILE& F, long long AT) {
  F.NEXT = F.FILL = 0;
  F.ATEND = false;
  F.POSITIONED = true;
  F.AT = AT;
}

bool ENDOFFILE(TEXTFILE& F, int& ERR) {
  ERR = FILLUP(F);
  return ERR == 0 && F.ATEND;
}

int READLNVIEW(TEXTFILE& F, const char*& LINE, int& LEN) {
  // Most lines end inside the buffer: they are shown where they stand.
  if (F.NEXT < F.FILL) {
    const char* FROM = F.BUF + F.NEXT;
    const char* STOP = F.BUF + F.FILL;
    const char* END = FIRSTLINEEND(FROM, STOP);
    if (END != STOP && (*END == '\n' || END + 1 != STOP)) {
      const int RUN = static_cast<int>(END - FROM);
      LINE = FROM;
      LEN = RUN < LINECHARS ? RUN : LINECHARS;
      F.NEXT += RUN + (*END == '\r' && END[1] == '\n' ? 2 : 1);
      return 0;
    }
  }
  LINE = F.SPILL;
  return READLN(F, F.SPILL, LEN);
}

int READLN(TEXTFILE& F, char* TEXT, int& LEN) {
  LEN = 0;
  for (;;) {
    if (int ERR = FILLUP(F)) return ERR;
    if (F.ATEND) return 0;
    // Take the run up to the next line end in one piece.
    const char* FROM = F.BUF + F.NEXT;
    const char* STOP = F.BUF + F.FILL;
    const char* END = FIRSTLINEEND(FROM, STOP);
    const int RUN = static_cast<int>(END - FROM);
    const int KEEP = RUN < LINECHARS - LEN ? RUN : LINECHARS - LEN;
    std::memcpy(TEXT + LEN, FROM, static_cast<std::size_t>(KEEP));
    LEN += KEEP;
    F.NEXT += RUN;
    if (END == STOP) continue;
    const bool CR = *END == '\r';
    ++F.NEXT;
    if (CR) {  // a CR LF counts as one line end, even across a refill
      if (int ERR = FILLUP(F)) return ERR;
      if (!F.ATEND && F.BUF[F.NEXT] == '\n') ++F.NEXT;
    }
    return 0;
  }
}

int SKIPLINES(TEXTFILE& F, int MOST, int& SKIPPED) {
  SKIPPED = 0;
  bool OPEN = false;     // bytes of a line are passed over, but not yet its end
  bool AFTERCR = false;  // the last byte passed over is a CR that ended a line
  for (;;) {
    if (int ERR = FILLUP(F)) return ERR;
    if (F.ATEND) {
      if (OPEN) ++SKIPPED;  // a last line without its end
      return 0;
    }
    const char* P = F.BUF + F.NEXT;
    const char* STOP = F.BUF + F.FILL;
    // 64 bytes at a time while their ends leave MOST unreached: a CR ends a line, and so does an
    // LF that no CR stands before.
    const auto BITS = [](const char* AT, char C) {
      return EITHERAT(AT, C, C) | std::uint64_t{EITHERAT(AT + 32, C, C)} << 32;
    };
    for (; STOP - P >= 64; P += 64) {
      const std::uint64_t CRS = BITS(P, '\r'), LFS = BITS(P, '\n');
      const int ENDS = COUNTBITS(CRS | (LFS & ~(CRS << 1 | (AFTERCR ? 1u : 0u))));
      if (SKIPPED + ENDS >= MOST) break;  // the last lines are found a byte at a time
      SKIPPED += ENDS;
      OPEN = ((CRS | LFS) >> 63) == 0;
      AFTERCR = (CRS >> 63) != 0;
    }
    for (; P < STOP; ++P) {
      if (AFTERCR) {
        AFTERCR = false;
        if (*P == '\n') continue;  // the LF of a CR LF
      }
      if (SKIPPED == MOST) {  // a byte of a line past MOST: it stays unread
        F.NEXT = static_cast<int>(P - F.BUF);
        return 0;
      }
      const bool END = *P == '\n' || *P == '\r';
      SKIPPED += END ? 1 : 0;
      OPEN = !END;
      AFTERCR = *P == '\r';
    }
    F.NEXT = F.FILL;
  }
}

int CLOSEFILE(TEXTFILE& F) {
  const int ERR = THEPLATFORM().CLOSE(F.HANDLE);
  F.HANDLE = -1;
  return ERR;
}

int READWHOLEFILE(const std::string& NAME, std::string& BYTES, std::string_view& OPERATION) {
  PLATFORM& P = THEPLATFORM();
  OPERATION = "open";
  int HANDLE = -1;
  if (int ERR = P.OPENIN(NAME, HANDLE)) return ERR;
  OPERATION = "read";
  BYTES.clear();
  int ERR = 0;
  for (int GOT = 1; GOT > 0 && ERR == 0;) {
    const std::size_t HAD = BYTES.size();
    BYTES.resize(HAD + TEXTBUFFER);
    ERR = P.READ(HANDLE, BYTES.data() + HAD, TEXTBUFFER, GOT);
    BYTES.resize(HAD + (ERR == 0 ? static_cast<std::size_t>(GOT) : 0));
  }
  const int CERR = P.CLOSE(HANDLE);
  return ERR != 0 ? ERR : CERR;
}
