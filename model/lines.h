// The line table: the loaded source lines, each with its tags and its end-of-interface test.
#ifndef KAVRIN2A_MODEL_LINES_H_
#define KAVRIN2A_MODEL_LINES_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/records.h"
#include "model/text.h"

// The tags of S: bit K is set when "{" and the K-th letter of the alphabet, in either case,
// stand somewhere in S. Taking blanks and tabs out of a line, or closing up runs of them, leaves
// its tags as they are.
std::uint32_t TAGSOF(const STRING& S);

// The letter of the tag whose brace is at P, with END the end of the text: 0 for A or a, 1 for B
// or b and so on, and 26 or more when no letter follows the brace before END.
inline unsigned TAGLETTERAT(const char* P, const char* END) {
  // Bit 5 set makes every capital its small letter, and no other byte becomes a to z.
  return END - P < 2 ? 26 : static_cast<unsigned>(static_cast<unsigned char>(P[1] | 0x20) - 'a');
}

// The position (from 1) of the first brace of TAG, "{" and a capital, in S with the letter in
// either case: UPOS of TAG in S; 0 when S has none.
int TAGPOS(std::string_view TAG, const STRING& S);

// Whether S holds "IMPLEMENTATION" in any letter case, anywhere.
bool ENDOFINTERFACE(const STRING& S);

// Whether "IMPLEMENTATION" in any letter case starts at P, with END the end of the text. Every
// byte of the word is a letter, so a byte with bit 5 set is its small letter exactly when it is
// that letter in either case.
inline bool IMPLEMENTATIONAT(const char* P, const char* END) {
  constexpr std::string_view WORD = "implementation";
  if (END - P < static_cast<std::ptrdiff_t>(WORD.size())) return false;
  for (std::size_t K = 0; K < WORD.size(); ++K)
    if ((P[K] | 0x20) != WORD[K]) return false;
  return true;
}

// The marks of S in the line table: TAGSOF S, with SOURCELINES::ENDBIT when ENDOFINTERFACE S.
// MARKSOFFAST looks at S a word at a time and only closer at braces and the letter I;
// MARKSOFPLAIN is the two tests one after the other. MARKSOF is the first, or the second in a
// build of plain ways.
// Against a build with MARKSOFPLAIN in its place (bench/compare.sh 1000 with AGAINST, two runs of
// each unit; the median time of this build over that one's, empty folder / unchanged pages /
// changed pages, and the instructions of one run, this build's against that one's):
//   capacity 1.02-1.05 / 0.97-1.05 / 0.83-1.00, 4.40 M against 4.51 M
//   dense    0.94-1.03 / 0.99-1.00 / 1.04-1.05, 5.89 M against 6.01 M
std::uint32_t MARKSOFFAST(const STRING& S);
std::uint32_t MARKSOFPLAIN(const STRING& S);
std::uint32_t MARKSOF(const STRING& S);

// The loaded source lines, 1 to MAXLINES, added in order. Each line takes the room of its length
// and text and no more, so that a file of short lines touches little of the table; lines are read
// through const views, and the only change made in place, the normalising of a line, can only
// shorten it. The tags and the end-of-interface test of every line are found when it is added.
// Reading the table does no input or output: every line is loaded before the first is read.
struct SOURCELINES {
  std::uint16_t COUNT;
  static constexpr std::uint32_t ENDBIT = 1u << 31;
  std::uint32_t AT[MAXLINES];  // where line I starts in TEXT
  // TAGSOF line I, and ENDBIT when it ends the interface.
  std::uint32_t TAGS[MAXLINES];
  std::uint32_t USED;
  char TEXT[MAXLINES * (MAXSTRING + 1)];

  // Empties the table.
  void CLEAR() { COUNT = 0, USED = 0; }
  // The lines of the table: 0 to MAXLINES.
  int LINES() const { return COUNT; }
  // Adds S as the next line, as it stands; the table has room for it.
  void ADD(const STRING& S);
  // Adds the line RAW[0 .. LEN), LEN at most MAXSTRING, as the next line normalised with
  // DELETEZEROS; the table has room for it.
  void ADDRAW(const char* RAW, int LEN);
  // Line I, 1 to LINES().
  const STRING& operator[](int I) const {
    assert(I >= 1 && I <= COUNT);
    return *reinterpret_cast<const STRING*>(TEXT + AT[I - 1]);
  }
  // Line I, or the empty string past the last line.
  const STRING& LINEAT(int I) const { return I >= 1 && I <= COUNT ? (*this)[I] : NOSTRING; }
  // TAGSOF line I, and ENDBIT when ENDOFINTERFACE line I; 0 past the last line.
  std::uint32_t MARKSAT(int I) const { return I >= 1 && I <= COUNT ? TAGS[I - 1] : 0; }
  // ENDOFINTERFACE of line I; false past the last line.
  bool ENDSAT(int I) const { return (MARKSAT(I) & ENDBIT) != 0; }
  // Whether line I holds TAG ("{" and a capital) in any letter case; false past the last line.
  bool TAGGED(int I, std::string_view TAG) const { return (MARKSAT(I) & TAGBIT(TAG)) != 0; }
  // The bit of TAG ("{" and a capital) among the marks of a line.
  static constexpr std::uint32_t TAGBIT(std::string_view TAG) { return 1u << (TAG[1] - 'A'); }
  // The first line from I to LAST that holds TAG, or 0 when none does before a line that ends the
  // interface: the scan of the extractors that look for one tag.
  int NEXTTAGGED(int I, std::string_view TAG, int LAST) const {
    const std::uint32_t BIT = TAGBIT(TAG);
    const std::uint32_t WANTED = BIT | ENDBIT;
    for (I = NEXTMARKED(I, LAST, WANTED); I <= LAST; I = NEXTMARKED(I + 1, LAST, WANTED)) {
      const std::uint32_t MARKS = MARKSAT(I);
      if ((MARKS & ENDBIT) != 0) return 0;
      if ((MARKS & BIT) != 0) return I;
    }
    return 0;
  }
  // The first line from I to LAST whose marks hold one of MARKS (any mark by default), or
  // LAST + 1: the lines passed over hold none of them.
  int NEXTMARKED(int I, int LAST, std::uint32_t MARKS = ~0u) const {
    const int STOPAT = LAST < COUNT ? LAST : COUNT;
    while (I <= STOPAT && (TAGS[I - 1] & MARKS) == 0) ++I;
    return I <= STOPAT ? I : LAST + 1;
  }
  // Normalises line I in place with DELETEZEROS, which never makes a text longer (checked); its
  // tags and end-of-interface test stay as they are.
  void NORMALISE(int I);

 private:
  // Enters the text just written at USED as the next line, with its marks.
  void ENTER(const STRING& S);
};

#endif  // KAVRIN2A_MODEL_LINES_H_
