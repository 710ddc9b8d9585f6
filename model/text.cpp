// The string operations. They work in place on the 256-byte strings and allocate nothing.

#include "model/text.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "runtime/bytes.h"

STRING STR(std::string_view S) {
  STRING R;
  R.LEN = static_cast<std::uint8_t>(std::min<std::size_t>(S.size(), MAXSTRING));
  if (R.LEN > 0) std::memcpy(R.CH, S.data(), R.LEN);
  return R;
}

void APPEND(STRING& S, std::string_view B) {
  const std::size_t ROOM = MAXSTRING - S.LEN;
  const std::size_t N = std::min(ROOM, B.size());
  if (N == 0) return;  // an empty view may have no data at all
  std::memcpy(S.CH + S.LEN, B.data(), N);
  S.LEN = static_cast<std::uint8_t>(S.LEN + N);
}

STRING operator+(const STRING& A, const STRING& B) { return A + VIEW(B); }

STRING operator+(const STRING& A, std::string_view B) {
  STRING R = A;
  APPEND(R, B);
  return R;
}

STRING operator+(std::string_view A, const STRING& B) {
  STRING R = STR(A);
  APPEND(R, VIEW(B));
  return R;
}

int POS(std::string_view SUB, const STRING& S) {
  if (SUB.empty()) return 0;
  const std::size_t AT = VIEW(S).find(SUB);
  return AT == std::string_view::npos ? 0 : static_cast<int>(AT) + 1;
}

STRING COPY(const STRING& S, int INDEX, int COUNT) {
  if (INDEX < 1) INDEX = 1;
  if (COUNT < 0) COUNT = 0;
  STRING R;
  R.LEN = 0;
  if (INDEX > S.LEN) return R;
  const int N = std::min(COUNT, S.LEN - INDEX + 1);
  std::memcpy(R.CH, S.CH + INDEX - 1, static_cast<std::size_t>(N));
  R.LEN = static_cast<std::uint8_t>(N);
  return R;
}

void DELETE(STRING& S, int INDEX, int COUNT) {
  if (INDEX < 1) {
    COUNT -= 1 - INDEX;
    INDEX = 1;
  }
  if (INDEX > S.LEN || COUNT <= 0) return;
  const int N = std::min(COUNT, S.LEN - INDEX + 1);
  std::memmove(S.CH + INDEX - 1, S.CH + INDEX - 1 + N, static_cast<std::size_t>(S.LEN - INDEX + 1 - N));
  S.LEN = static_cast<std::uint8_t>(S.LEN - N);
}

void INSERT(const STRING& T, STRING& S, int INDEX) {
  if (INDEX < 1) INDEX = 1;
  if (INDEX > S.LEN + 1) INDEX = S.LEN + 1;
  STRING R = COPY(S, 1, INDEX - 1);
  APPEND(R, T);
  APPEND(R, VIEW(COPY(S, INDEX, MAXSTRING)));
  S = R;
}

int FIRSTUNTIDYFAST(std::string_view S, int FROM) {
  const int LEN = static_cast<int>(S.size());
  int I = FROM;
  bool AFTERBLANK = false;
  for (; I + 8 <= LEN; I += 8) {
    const std::uint64_t W = WORDAT(S.data() + I);
    const std::uint64_t BLANKS = MATCHBYTES(W, ' ');
    const std::uint64_t PAIRS = (BLANKS & (BLANKS << 8)) | (AFTERBLANK ? BLANKS & 0x80 : 0);
    if (const std::uint64_t UNTIDY = MATCHBYTES(W, '\t') | PAIRS) return I + FIRSTMARKED(UNTIDY);
    AFTERBLANK = (BLANKS >> 63) != 0;
  }
  // The last bytes in the word that ends the text, where it has 8 bytes: the bytes before I are
  // left out, and the one just before I counts only where a word was looked at before.
  if (I < LEN && LEN >= 8) {
    const int SHIFT = 8 * (I - (LEN - 8));
    const std::uint64_t W = WORDAT(S.data() + LEN - 8);
    const std::uint64_t BLANKS = MATCHBYTES(W, ' ');
    std::uint64_t PAIRS = BLANKS & (BLANKS << 8);
    if (!AFTERBLANK) PAIRS &= ~(0x80ULL << SHIFT);
    const std::uint64_t UNTIDY = (MATCHBYTES(W, '\t') | PAIRS) & ~0ULL << SHIFT;
    return UNTIDY != 0 ? LEN - 8 + FIRSTMARKED(UNTIDY) : LEN;
  }
  for (char PREVIOUS = AFTERBLANK ? ' ' : 0; I < LEN; PREVIOUS = S[I++])
    if (S[I] == '\t' || (S[I] == ' ' && PREVIOUS == ' ')) break;
  return I;
}

int FIRSTUNTIDYPLAIN(std::string_view S, int FROM) {
  const int LEN = static_cast<int>(S.size());
  int I = FROM;
  for (char PREVIOUS = 0; I < LEN; PREVIOUS = S[I++])
    if (S[I] == '\t' || (S[I] == ' ' && PREVIOUS == ' ')) break;
  return I;
}

namespace {

// FIRSTUNTIDYFAST or, in a build of plain ways, FIRSTUNTIDYPLAIN.
int FIRSTUNTIDY(std::string_view S, int FROM) {
#if defined(KAVRIN2A_PLAIN)
  return FIRSTUNTIDYPLAIN(S, FROM);
#else
  return FIRSTUNTIDYFAST(S, FROM);
#endif
}

// Where DELETEZEROS starts to keep the text of S: past its leading blanks, then its leading tabs.
int INDENTOF(std::string_view S) {
  const int LEN = static_cast<int>(S.size());
  int FROM = 0;
  while (FROM < LEN && S[FROM] == ' ') ++FROM;
  while (FROM < LEN && S[FROM] == '\t') ++FROM;
  return FROM;
}

}  // namespace

void DELETEZEROS(STRING& S) {
  const int FROM = INDENTOF(VIEW(S));
  // Most lines hold neither a tab nor two blanks in a row after their indentation.
  const int UNTIDY = FIRSTUNTIDY(VIEW(S), FROM);
  if (UNTIDY == S.LEN) {
    std::memmove(S.CH, S.CH + FROM, static_cast<std::size_t>(S.LEN - FROM));
    S.LEN = static_cast<std::uint8_t>(S.LEN - FROM);
    return;
  }
  // Otherwise tabs count as blanks and every run of blanks closes up to one.
  TIDYBLANKS(S, FROM);
}

void TIDYBLANKS(STRING& S, int FROM) {
  int TO = 0;
  for (int I = FROM; I < S.LEN; ++I) {
    const char C = S.CH[I] == '\t' ? ' ' : S.CH[I];
    if (C == ' ' && TO > 0 && S.CH[TO - 1] == ' ') continue;
    S.CH[TO++] = C;
  }
  S.LEN = static_cast<std::uint8_t>(TO);
}

bool ISTIDY(std::string_view S) { return FIRSTUNTIDY(S, 0) == static_cast<int>(S.size()); }

std::string_view NORMALISED(std::string_view S, STRING& SPARE) {
  const int FROM = INDENTOF(S);
  if (FIRSTUNTIDY(S, FROM) == static_cast<int>(S.size()))
    return S.substr(static_cast<std::size_t>(FROM));
  SPARE = STR(S);
  TIDYBLANKS(SPARE, FROM);
  return VIEW(SPARE);
}

STRING RENORMALISED(const STRING& S) {
  assert(VIEW(S).find('\t') == std::string_view::npos && VIEW(S).find("  ") == std::string_view::npos &&
         "a part of a normalised line");
  if (S.LEN == 0 || S.CH[0] != ' ') return S;
  STRING R;
  R.LEN = static_cast<std::uint8_t>(S.LEN - 1);
  std::memcpy(R.CH, S.CH + 1, R.LEN);
  return R;
}

void DELALLZEROS(STRING& S) {
  int TO = 0;
  for (int I = 0; I < S.LEN; ++I)
    if (S.CH[I] != ' ' && S.CH[I] != '\t') S.CH[TO++] = S.CH[I];
  S.LEN = static_cast<std::uint8_t>(TO);
}
