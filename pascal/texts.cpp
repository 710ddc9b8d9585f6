// The texts the reader hands out: kinds and visibilities by name, a declaration's text and a
// comment's text, made from their ranges of the files read.

#include <algorithm>
#include <vector>

#include "pascal/reader.h"

std::string_view PASCALKINDNAME(PASCALKIND KIND) {
  static constexpr std::string_view NAMES[] = {
      "constant",  "type",     "variable", "object type", "field",    "constructor",
      "destructor", "method",  "procedure", "function",   "operator", "property"};
  return NAMES[static_cast<int>(KIND)];
}

std::string_view PASCALVISIBILITYNAME(PASCALVISIBILITY V) {
  static constexpr std::string_view NAMES[] = {
      "", "private", "protected", "public", "published", "strict private", "strict protected",
      "automated"};
  return NAMES[static_cast<int>(V)];
}

namespace {

constexpr int MAXTEXTLINES = 30;

bool BLANK(char C) { return C == ' ' || C == '\t'; }

std::size_t INDENTATION(std::string_view L) {
  std::size_t I = 0;
  while (I < L.size() && BLANK(L[I])) ++I;
  return I;
}

std::string_view TRIMMEDEND(std::string_view L) {
  while (!L.empty() && (BLANK(L.back()) || L.back() == '\r')) L.remove_suffix(1);
  return L;
}

// The lines of S, at most MOST + 1 of them, without trailing blanks and "\r".
std::vector<std::string_view> LINESOF(std::string_view S, std::size_t MOST) {
  std::vector<std::string_view> R;
  std::size_t FROM = 0;
  while (R.size() <= MOST) {
    const std::size_t END = S.find('\n', FROM);
    R.push_back(TRIMMEDEND(S.substr(FROM, END == std::string_view::npos ? S.npos : END - FROM)));
    if (END == std::string_view::npos) break;
    FROM = END + 1;
  }
  return R;
}

// LINES[1...] less the indentation common to the lines of LINES[1...] that are not blank, and to
// FIRSTINDENT; "\n"-joined after LINES[0].
std::string JOINEDLESSCOMMON(const std::vector<std::string_view>& LINES, std::size_t FIRSTINDENT) {
  std::size_t COMMON = FIRSTINDENT;
  for (std::size_t I = 1; I < LINES.size(); ++I)
    if (!LINES[I].empty()) COMMON = std::min(COMMON, INDENTATION(LINES[I]));
  std::string R(LINES.empty() ? std::string_view() : LINES[0]);
  for (std::size_t I = 1; I < LINES.size(); ++I) {
    R += '\n';
    if (!LINES[I].empty()) R += LINES[I].substr(COMMON);
  }
  return R;
}

// LINES without the blank ones at either end.
void DROPBLANKENDS(std::vector<std::string_view>& LINES) {
  while (!LINES.empty() && LINES.back().empty()) LINES.pop_back();
  std::size_t K = 0;
  while (K < LINES.size() && LINES[K].empty()) ++K;
  LINES.erase(LINES.begin(), LINES.begin() + static_cast<std::ptrdiff_t>(K));
}

}  // namespace

std::string DECLARATIONTEXT(const PASCALUNIT& U, const PASCALDECLARATION& D) {
  if (D.TEXT.FILE < 0) return {};
  const std::string_view S = U.FILES[static_cast<std::size_t>(D.TEXT.FILE)].TEXT;
  const std::size_t LINESTART = S.rfind('\n', D.TEXT.FROM == 0 ? 0 : D.TEXT.FROM - 1);
  const std::size_t FROM = LINESTART == std::string_view::npos || D.TEXT.FROM == 0 ? 0
                                                                                  : LINESTART + 1;
  const std::size_t FIRSTINDENT = INDENTATION(S.substr(FROM, D.TEXT.FROM - FROM));
  std::vector<std::string_view> LINES =
      LINESOF(S.substr(D.TEXT.FROM, D.TEXT.TO - D.TEXT.FROM), MAXTEXTLINES);
  const bool CUT = LINES.size() > static_cast<std::size_t>(MAXTEXTLINES);
  if (CUT) LINES.resize(MAXTEXTLINES);
  std::string R = JOINEDLESSCOMMON(LINES, FIRSTINDENT);
  if (CUT) R += "\n...";
  return R;
}

std::string COMMENTTEXT(const PASCALUNIT& U, const PASCALRANGE& C) {
  if (C.FILE < 0) return {};
  std::string_view S = U.FILES[static_cast<std::size_t>(C.FILE)].TEXT;
  S = S.substr(C.FROM, C.TO - C.FROM);
  std::vector<std::string_view> LINES;
  bool FIRSTTEXT = false;  // whether the first line, after its opening, holds text
  if (S.starts_with("//")) {  // each line's text after its "//"
    for (std::string_view L : LINESOF(S, S.size())) {
      L.remove_prefix(INDENTATION(L));
      if (L.starts_with("//")) L.remove_prefix(2);
      LINES.push_back(L);
    }
  } else {
    const std::size_t OPEN = S.starts_with("(*") ? 2 : 1;
    S.remove_prefix(std::min(OPEN, S.size()));
    if (OPEN == 2 ? S.ends_with("*)") : S.ends_with("}")) S.remove_suffix(OPEN);
    LINES = LINESOF(S, S.size());
    LINES[0].remove_prefix(INDENTATION(LINES[0]));
    FIRSTTEXT = !LINES[0].empty();
  }
  DROPBLANKENDS(LINES);
  if (LINES.empty()) return {};
  if (FIRSTTEXT) return JOINEDLESSCOMMON(LINES, S.size());
  std::size_t COMMON = S.size();  // every line alike
  for (const std::string_view L : LINES)
    if (!L.empty()) COMMON = std::min(COMMON, INDENTATION(L));
  LINES[0].remove_prefix(std::min(COMMON, LINES[0].size()));
  return JOINEDLESSCOMMON(LINES, COMMON);
}
