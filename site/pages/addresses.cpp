// The addresses of API and source pages, and the anchors of their entries.

#include "site/pages/addresses.h"

#include <algorithm>
#include <utility>

#include "runtime/ascii.h"

// Builds the addresses of a unit's pages as plain text, touching no file, and the anchors of their
// entries. An anchor takes two steps: ANCHORBASE spells owner and name, with OPERATORWORD for an
// operator, and ANCHORS::NEXT then numbers repeats. NEXT's answers depend on the calls before it,
// so a page needs its own ANCHORS, fed in source order.
std::string APIPAGEOF(const std::string& REL) { return "kavrin2a-api/" + REL + ".htm"; }

std::string SOURCEPAGEOF(const std::string& SRC) { return "kavrin2a-source/" + SRC + ".htm"; }

std::string UNITSOURCENAME(const std::string& REL, std::string_view PATH) {
  const std::size_t SLASH = PATH.rfind('/');
  const std::string_view LAST = SLASH == std::string_view::npos ? PATH : PATH.substr(SLASH + 1);
  const std::size_t DOT = LAST.rfind('.');
  // A dot that begins the last part, as in ".pas", starts no extension: REL stays bare.
  return DOT == std::string_view::npos || DOT == 0 ? REL : REL + std::string(LAST.substr(DOT));
}

std::string UNITJSONOF(const std::string& REL) { return "kavrin2a-json/" + REL + ".json"; }

bool FITSONECALL(std::string_view PATH) {
  constexpr std::size_t LONGESTPATH = 4095;  // the bytes of a path that one call takes
  return PATH.size() + 1 <= LONGESTPATH;
}

bool HASAPIFILES(const std::string& REL) {
  // The index file's path is two bytes longer, so it decides: REL may have up to 4075 bytes.
  return FITSONECALL(APIPAGEOF(REL)) && FITSONECALL(UNITJSONOF(REL));
}

std::string ROOTOF(std::string_view PAGE) {
  std::string R;
  for (const char C : PAGE)
    if (C == '/') R += "../";
  return R;
}

std::string OPERATORWORD(std::string_view SYMBOL) {
  static constexpr std::pair<std::string_view, std::string_view> WORDS[] = {
      {":=", "assign"},
      {"+", "add"},
      {"-", "subtract"},
      {"*", "multiply"},
      {"/", "divide"},
      {"**", "power"},
      {"=", "equal"},
      {"<>", "notequal"},
      {"<", "less"},
      {"<=", "lessorequal"},
      {">", "greater"},
      {">=", "greaterorequal"},
      {"><", "symmetricdifference"},
      {"+=", "addassign"},
      {"-=", "subtractassign"},
      {"*=", "multiplyassign"},
      {"/=", "divideassign"}};
  for (const auto& [S, W] : WORDS)
    if (S == SYMBOL) return std::string(W);
  return SMALLLETTERS(SYMBOL);
}

std::string ANCHORBASE(std::string_view NAME, std::string_view OWNER, bool OPERATOR) {
  std::string WHOLE(OWNER);
  if (!WHOLE.empty()) WHOLE += ".";
  WHOLE += OPERATOR ? "operator-" + OPERATORWORD(NAME) : std::string(NAME);
  std::string R;
  static constexpr char HEX[] = "0123456789abcdef";
  for (const char C : WHOLE) {
    // Unsigned, so that a byte above 127 cannot index HEX below zero: 0xC3 gives "_c3".
    const auto B = static_cast<unsigned char>(C);
    if ((B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z') || (B >= '0' && B <= '9') || B == '.' ||
        B == '-' || B == '_') {
      R += C;
    } else {
      R += '_';
      R += HEX[B >> 4];
      R += HEX[B & 15];
    }
  }
  return R;
}

std::string ANCHORS::NEXT(const std::string& BASE) {
  int& N = SEEN[BASE];
  std::string A = BASE;
  // A base's first call counts to 1 and keeps it bare; the second gives "Max-2".
  while (++N > 1) {
    A = BASE + "-" + std::to_string(N);
    if (SEEN.find(A) == SEEN.end()) break;
  }
  // Entered as used once, so that a later base "Max-2" becomes "Max-2-2".
  if (A != BASE) SEEN[A] = 1;
  return A;
}
