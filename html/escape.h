// How a text is written where a page or a file for programs takes it: as page text, inside an
// attribute value, as the target of a link, as a JSON string. Every page writer, the unit's and
// the site's, escapes through here. A text that holds none of the bytes its place escapes comes
// out as it is, copied in one piece.
#ifndef KAVRIN2A_HTML_ESCAPE_H_
#define KAVRIN2A_HTML_ESCAPE_H_

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The places a text is written in, and what each writes in place of its special bytes:
//   TEXT       page text: "&", "<", ">" as "&amp;", "&lt;", "&gt;";
//   ATTRIBUTE  a quoted attribute value: those, and '"' as "&quot;";
//   BARE       an attribute value without quotes: those, and blank, tab, "'", "=", "`" as
//              "&#32;", "&#9;", "&#39;", "&#61;", "&#96;";
//   LINK       a quoted link target: as ATTRIBUTE, and "%", "#", "?" as "%25", "%23", "%3F";
//   PATH       a link target made of a path: every byte but letters, digits, "-", ".", "_", "~"
//              and "/" as "%" and two upper-case hexadecimal digits;
//   JSON       inside a JSON string: '"' and "\" after a "\", the controls below a blank and
//              byte 127 as "\u00" and two lower-case hexadecimal digits.
enum class ESCAPING : unsigned char { TEXT, ATTRIBUTE, BARE, LINK, PATH, JSON };

namespace ESCAPEDETAIL {
// For each byte, the places (one bit per ESCAPING) where it is special.
constexpr std::array<unsigned char, 256> SPECIALS = [] {
  std::array<unsigned char, 256> T{};
  const auto MARK = [&](std::string_view BYTES, std::initializer_list<ESCAPING> IN) {
    for (const char C : BYTES)
      for (const ESCAPING E : IN)
        T[static_cast<unsigned char>(C)] |= static_cast<unsigned char>(1U << static_cast<int>(E));
  };
  using enum ESCAPING;
  MARK("&<>", {TEXT, ATTRIBUTE, BARE, LINK});
  MARK("\"", {ATTRIBUTE, BARE, LINK, JSON});
  MARK(" \t'=`", {BARE});
  MARK("%#?", {LINK});
  MARK("\\", {JSON});
  for (int C = 0; C < 256; ++C) {
    const bool KEPT = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') ||
                      C == '-' || C == '.' || C == '_' || C == '~' || C == '/';
    if (!KEPT) T[C] |= 1U << static_cast<int>(PATH);
    if (C < 0x20 || C == 0x7F) T[C] |= 1U << static_cast<int>(JSON);
  }
  return T;
}();
}  // namespace ESCAPEDETAIL

// How many bytes at the front of S the place E leaves as they are.
inline std::size_t PLAINRUN(std::string_view S, ESCAPING E) {
  const unsigned BIT = 1U << static_cast<int>(E);
  std::size_t I = 0;
  while (I < S.size() && (ESCAPEDETAIL::SPECIALS[static_cast<unsigned char>(S[I])] & BIT) == 0) ++I;
  return I;
}

// What the place E writes for the byte C, which it does not leave as it is; a text made here
// is made in SPACE.
std::string_view ESCAPEDBYTE(char C, ESCAPING E, char (&SPACE)[8]);

// Hands the pieces of S as the place E writes them to ADD, one after the other: the runs of
// plain bytes whole, each special byte as its replacement.
template <typename ADDER>
void ESCAPEPIECES(std::string_view S, ESCAPING E, ADDER&& ADD) {
  char SPACE[8];
  for (;;) {
    const std::size_t N = PLAINRUN(S, E);
    if (N > 0) ADD(S.substr(0, N));
    if (N == S.size()) return;
    ADD(ESCAPEDBYTE(S[N], E, SPACE));
    S.remove_prefix(N + 1);
  }
}

// V, a text already fit for a quoted attribute value, as an attribute's value: bare where nothing
// in it needs the quotes (nor ends in a "/", which would read as the tag's), else quoted.
inline std::string ATTRIBUTEVALUE(std::string_view V) {
  if (!V.empty() && V.back() != '/' && PLAINRUN(V, ESCAPING::BARE) == V.size())
    return std::string(V);
  return "\"" + std::string(V) + "\"";
}

// Adds S as the place E writes it to OUT.
void ESCAPEINTO(std::string& OUT, std::string_view S, ESCAPING E);
// S as the place E writes it.
std::string ESCAPED(std::string_view S, ESCAPING E);

#endif  // KAVRIN2A_HTML_ESCAPE_H_
