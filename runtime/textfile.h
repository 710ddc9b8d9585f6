// Text files read line by line and written with CR LF line ends. Lines end at LF, CR LF or a lone
// CR; a last line without a line end is still a line, and a final line end adds no empty line.
#ifndef KAVRIN2A_RUNTIME_TEXTFILE_H_
#define KAVRIN2A_RUNTIME_TEXTFILE_H_

#include <cstring>
#include <string>
#include <string_view>

#include "model/text.h"

constexpr int TEXTBUFFER = 16384;

// A file being read or written. Plain data: the operations below set every field they use.
struct TEXTFILE {
  int HANDLE;
  bool OUTPUT;
  int NEXT;  // reading: the next unread byte of BUF
  int FILL;  // bytes in BUF
  bool ATEND;
  char BUF[TEXTBUFFER];
};

// Every operation answers 0 or the system's error number.
// Opens NAME for reading; a directory is refused.
int OPENREAD(const std::string& NAME, TEXTFILE& F);
// Reads the next line into S: its first 255 characters, the rest of the line skipped.
int READLN(TEXTFILE& F, STRING& S);
// Whether F has no line left (answers after any pending read error is reported by READLN).
bool ENDOFFILE(TEXTFILE& F, int& ERR);
// Creates NAME, or replaces it, for writing.
int REWRITE(const std::string& NAME, TEXTFILE& F);
// Writes S as it is, or S and CR LF.
int WRITEBUFFERED(TEXTFILE& F, std::string_view S);
inline int WRITETEXT(TEXTFILE& F, std::string_view S) {
  // Pages are written in many small pieces: one that fits is only copied.
  if (S.size() > static_cast<std::size_t>(TEXTBUFFER - F.FILL)) return WRITEBUFFERED(F, S);
  if (S.empty()) return 0;  // an empty view may have no data at all
  std::memcpy(F.BUF + F.FILL, S.data(), S.size());
  F.FILL += static_cast<int>(S.size());
  return 0;
}
int WRITELINE(TEXTFILE& F, std::string_view S = {});
// Writes what is buffered and closes the file.
int CLOSEFILE(TEXTFILE& F);

#endif  // KAVRIN2A_RUNTIME_TEXTFILE_H_
