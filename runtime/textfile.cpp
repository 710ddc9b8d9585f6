// Buffered text files over the platform's file calls.

#include "runtime/textfile.h"

#include <cstring>

#include "runtime/platform.h"

namespace {
// Refills the buffer when it is used up; ATEND is set once the file gives no more bytes.
int FILLUP(TEXTFILE& F) {
  if (F.NEXT < F.FILL || F.ATEND) return 0;
  int GOT = 0;
  if (int ERR = F.ON->READ(F.HANDLE, F.BUF, TEXTBUFFER, GOT)) return ERR;
  F.NEXT = 0;
  F.FILL = GOT;
  if (GOT == 0) F.ATEND = true;
  return 0;
}

}  // namespace

int OPENREAD(FILEPLATFORM& P, const std::string& NAME, TEXTFILE& F) {
  F.ON = &P;
  F.NEXT = F.FILL = 0;
  F.ATEND = false;
  return P.OPENIN(NAME, F.HANDLE);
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

int CLOSEFILE(TEXTFILE& F) {
  const int ERR = F.ON->CLOSE(F.HANDLE);
  F.HANDLE = -1;
  return ERR;
}

int READWHOLEFILE(FILEPLATFORM& P, const std::string& NAME, std::string& BYTES,
                  std::string_view& OPERATION) {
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
