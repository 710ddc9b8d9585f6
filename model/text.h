// Counted strings of at most 255 characters and the operations every extractor is written in.
#ifndef KAVRIN2A_MODEL_TEXT_H_
#define KAVRIN2A_MODEL_TEXT_H_

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

constexpr int MAXSTRING = 255;

// A text of 0 to 255 eight-bit characters. Assignments and joins keep 255 of them, drop the rest.
// A copy takes the length and the text, never the unused cells: a stored text may sit in less
// room than a whole string (the line table and the string buffers keep only what is used).
struct STRING {
  std::uint8_t LEN;
  char CH[MAXSTRING];

  STRING() = default;
  STRING(const STRING& S) noexcept : LEN(S.LEN) { std::memcpy(CH, S.CH, S.LEN); }
  STRING& operator=(const STRING& S) noexcept {
    LEN = S.LEN;
    std::memmove(CH, S.CH, S.LEN);
    return *this;
  }
};
static_assert(sizeof(STRING) == 256);

// A string holding the first 255 characters of S.
STRING STR(std::string_view S);
// The characters of S, for the runtime's edge and for tests.
inline std::string_view VIEW(const STRING& S) { return {S.CH, S.LEN}; }
inline std::string STDSTR(const STRING& S) { return std::string(VIEW(S)); }

// Joins keep the first 255 characters of the result.
STRING operator+(const STRING& A, const STRING& B);
STRING operator+(const STRING& A, std::string_view B);
STRING operator+(std::string_view A, const STRING& B);
// Appends B to S in place, cut to 255.
void APPEND(STRING& S, std::string_view B);
inline void APPEND(STRING& S, const STRING& B) { APPEND(S, VIEW(B)); }

inline bool operator==(const STRING& A, const STRING& B) { return VIEW(A) == VIEW(B); }
inline bool operator==(const STRING& A, std::string_view B) { return VIEW(A) == B; }

// The 1-based index of the first occurrence of SUB in S; 0 when SUB is empty or absent.
int POS(std::string_view SUB, const STRING& S);
inline int POS(char C, std::string_view S) {
  const int LEN = static_cast<int>(S.size());
  const int AT = FINDBYTE(S.data(), LEN, C);
  return AT < LEN ? AT + 1 : 0;
}
inline int POS(char C, const STRING& S) { return POS(C, VIEW(S)); }

// The characters of S from INDEX on, at most COUNT of them. An INDEX below 1 counts as 1 (COUNT
// is not reduced), a negative COUNT as 0; an INDEX past the end gives the empty string.
STRING COPY(const STRING& S, int INDEX, int COUNT);

// Removes up to COUNT characters from INDEX on. An INDEX below 1 first takes (1 - INDEX) off the
// COUNT and becomes 1; nothing happens for an INDEX past the end or a COUNT that is not positive.
void DELETE(STRING& S, int INDEX, int COUNT);

// Inserts T in front of position INDEX of S (below 1 counts as 1, past the end as just behind
// it); the result is cut to 255 characters.
void INSERT(const STRING& T, STRING& S, int INDEX);

// Removes leading blanks, then leading tabs, turns the other tabs into blanks and closes up runs of
// blanks. Trailing blanks shrink to one; they are not removed.
void DELETEZEROS(STRING& S);

// The last step of DELETEZEROS on the text of S from index FROM (0-based) on, which becomes the
// whole of S: tabs become blanks and every run of blanks closes up to one.
void TIDYBLANKS(STRING& S, int FROM = 0);

// A copy of S normalised with DELETEZEROS.
inline STRING NORMALISED(STRING S) {
  DELETEZEROS(S);
  return S;
}

// NORMALISED of S, at most MAXSTRING characters, as a view: of S's own bytes when DELETEZEROS
// would only take its indentation away, otherwise of SPARE, which then holds the result.
std::string_view NORMALISED(std::string_view S, STRING& SPARE);

// The index of the first tab, or of the second blank of the first pair, from index FROM (0-based)
// on; the length of S when it holds neither. FIRSTUNTIDYFAST looks a word at a time,
// FIRSTUNTIDYPLAIN a byte at a time; the other operations use the first, or the second in a
// build of plain ways.
// Against a build with FIRSTUNTIDYPLAIN in its place (bench/compare.sh 1000 with AGAINST, two runs
// of each unit; the median time of this build over that one's, empty folder / unchanged pages /
// changed pages, and the instructions of one run, this build's against that one's):
//   capacity 0.75-0.99 / 0.98-0.99 / 0.96-0.98, 4.40 M against 4.57 M
//   dense    0.87-1.12 / 0.97-0.98 / 1.00-1.02, 5.89 M against 6.13 M
int FIRSTUNTIDYFAST(std::string_view S, int FROM);
int FIRSTUNTIDYPLAIN(std::string_view S, int FROM);

// Whether S holds no tab and no two blanks in a row: DELETEZEROS then only takes away a leading
// blank, of S and of any part of it, and RENORMALISED does the same.
bool ISTIDY(std::string_view S);

// COPY of the bytes of S, as a view of them.
inline std::string_view COPYVIEW(std::string_view S, int INDEX, int COUNT) {
  if (INDEX < 1) INDEX = 1;
  if (COUNT < 0 || INDEX > static_cast<int>(S.size())) return {};
  return S.substr(static_cast<std::size_t>(INDEX - 1), static_cast<std::size_t>(COUNT));
}

// NORMALISED of a text taken from a normalised line, which holds no tab and no two blanks in a
// row: DELETEZEROS then only takes away a leading blank, and so does this, faster.
STRING RENORMALISED(const STRING& S);
inline std::string_view RENORMALISED(std::string_view S) {
  assert(S.find('\t') == std::string_view::npos && S.find("  ") == std::string_view::npos);
  return !S.empty() && S[0] == ' ' ? S.substr(1) : S;
}

// Removes every blank and every tab.
void DELALLZEROS(STRING& S);

#endif  // KAVRIN2A_MODEL_TEXT_H_
