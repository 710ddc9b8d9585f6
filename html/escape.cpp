// The replacements of the special bytes of each place a text is written in.

#include "html/escape.h"

// Turns special bytes into their replacements, for single bytes and whole texts. ESCAPEPIECES
// finds each special byte and asks ESCAPEDBYTE for its form; a form built in SPACE is only good
// until the next one overwrites it.
std::string_view ESCAPEDBYTE(char C, ESCAPING E, char (&SPACE)[8]) {
  static constexpr char UPPER[] = "0123456789ABCDEF";
  static constexpr char LOWER[] = "0123456789abcdef";
  // Unsigned, so that a byte from 0x80 up still gives table indexes of 0 to 15: 0xE4 becomes
  // "%E4".
  const auto B = static_cast<unsigned char>(C);
  if (E == ESCAPING::PATH) {
    SPACE[0] = '%';
    SPACE[1] = UPPER[B >> 4];
    SPACE[2] = UPPER[B & 15];
    return {SPACE, 3};
  }
  if (E == ESCAPING::JSON) {
    if (C == '"') return "\\\"";
    if (C == '\\') return "\\\\";
    constexpr std::string_view HEAD = "\\u00";
    HEAD.copy(SPACE, HEAD.size());
    SPACE[4] = LOWER[B >> 4];
    SPACE[5] = LOWER[B & 15];
    return {SPACE, 6};
  }
  // E no longer matters here: the SPECIALS table lets "%" through only for LINK.
  switch (C) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case ' ': return "&#32;";
    case '\t': return "&#9;";
    case '\'': return "&#39;";
    case '=': return "&#61;";
    case '`': return "&#96;";
    case '%': return "%25";
    case '#': return "%23";
    default: return "%3F";  // '?', the last special byte of a link
  }
}

void ESCAPEINTO(std::string& OUT, std::string_view S, ESCAPING E) {
  ESCAPEPIECES(S, E, [&](std::string_view PIECE) { OUT += PIECE; });
}

std::string ESCAPED(std::string_view S, ESCAPING E) {
  std::string OUT;
  ESCAPEINTO(OUT, S, E);
  return OUT;
}
