// The lexemes of Pascal source text: comments, directives, strings, numbers, names, reserved
// words and the other characters, with the lines they stand on.
#ifndef KAVRIN2A_PASCAL_LEXER_H_
#define KAVRIN2A_PASCAL_LEXER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pascal/words.h"

// The class of a piece of source. A directive is a comment that begins "{$" or "(*$"; a string
// is a quoted part ('it''s') or a character code (#13, #$0D); a reserved word is one of Free
// Pascal's list, in any letter case, not written with "&"; OTHER is a character of punctuation or
// an operator, and, in spans, blanks; LINEBREAK is "\n" or "\r\n" (spans only).
enum class LEXCLASS : std::uint8_t {
  COMMENT,
  STRING,
  DIRECTIVE,
  RESERVED,
  NUMBER,
  NAME,
  OTHER,
  LINEBREAK
};

// One lexeme: bytes FROM to TO (past the last) of the text, on lines LINE to ENDLINE (1-based;
// only a comment or a directive spans lines). A name written "&begin" starts after the "&".
struct LEXEME {
  LEXCLASS CLASS;
  PASCALWORD WORD;  // of a name or a reserved word; WORDNONE for a name written with "&"
  bool HINT;        // whether the name is a directive that may follow a routine's heading
  std::size_t FROM;
  std::size_t TO;
  int LINE;
  int ENDLINE;
};

// Reads the lexemes of TEXT in order. The three kinds of comment do not nest: "{" ends at the
// first "}", "(*" at the first "*)", "//" at the end of the line; one that is not closed runs to
// the end of the text, a string that is not closed to the end of its line. Names are made of
// letters, digits, "_" and the bytes above 127. A UTF-8 byte order mark at the start is a blank.
// A line ends at "\n"; a "\r" is a blank.
class PASCALLEXER {
 public:
  explicit PASCALLEXER(std::string_view TEXT);

  // The next lexeme in L, blanks and line ends passed over; false at the end of the text.
  bool NEXT(LEXEME& L);

  // The line of the place the lexer has reached.
  int LINE() const { return ROW; }

 private:
  void COMMENTTO(LEXEME& L, std::size_t CLOSEAT, std::size_t CLOSELENGTH);
  void NUMBERAT(LEXEME& L);

  std::string_view TEXT;
  std::size_t AT = 0;
  int ROW = 1;
};

// A piece of a source page: bytes FROM to TO of the text, of one class, never across a line
// break (a comment over three lines is three spans and two breaks).
struct LEXSPAN {
  LEXCLASS CLASS;
  std::size_t FROM;
  std::size_t TO;
};

// The spans of TEXT one at a time, in order and without gaps, so that a page can show each in its
// style: the lexemes, the blanks and the "&" of "&begin" as OTHER (runs of OTHER joined), and
// each line break as a LINEBREAK. The lexer's place (inside a comment over lines, say) is kept
// from one span to the next, so that a file of any size is read with nothing held but a lexeme
// and a span.
class LEXSPANREADER {
 public:
  explicit LEXSPANREADER(std::string_view TEXT) : TEXT(TEXT), LEXER(TEXT) {}

  // The next span in S; false at the end of the text.
  bool NEXT(LEXSPAN& S);

 private:
  bool PIECE(LEXSPAN& S);
  bool NEXTRANGE();

  std::string_view TEXT;
  PASCALLEXER LEXER;
  LEXCLASS CLASS = LEXCLASS::OTHER;  // of the bytes AT to TO being parted at line breaks
  std::size_t AT = 0, TO = 0;
  std::size_t DONE = 0;               // the end of the last lexeme
  LEXEME AHEAD{};                     // the lexeme after the blanks being parted
  bool AHEADREAD = false;             // AHEAD is the next range once the blanks are done
  bool LEXED = false;                 // the lexer has reached the end of the text
  bool BREAKDUE = false;              // the line break BREAK comes next
  LEXSPAN BREAK{};
  LEXSPAN HELD{};                     // the span that a run of OTHER may still join
  bool HOLDING = false;
};

// The spans of the whole of TEXT, as LEXSPANREADER gives them one at a time.
std::vector<LEXSPAN> LEXSPANS(std::string_view TEXT);

// Whether C may stand in a name: letters, digits, "_" and the bytes above 127 (so that a name
// with a letter of a code page or of UTF-8 in it is one name). Both the reader and the scanner of
// what coverage counts test each byte of a name by it.
inline constexpr std::array<bool, 256> NAMEBYTES = [] {
  std::array<bool, 256> T{};
  for (int C = 'a'; C <= 'z'; ++C) T[C] = T[C - 'a' + 'A'] = true;
  for (int C = '0'; C <= '9'; ++C) T[C] = true;
  for (int C = 128; C < 256; ++C) T[C] = true;
  T['_'] = true;
  return T;
}();
inline bool NAMEBYTE(char C) { return NAMEBYTES[static_cast<unsigned char>(C)]; }

// Whether C may begin a name: a byte of a name that is not a digit.
inline bool NAMESTART(char C) { return NAMEBYTE(C) && (C < '0' || C > '9'); }

#endif  // KAVRIN2A_PASCAL_LEXER_H_
