// The include directive's name and the names to try for it.

#include "pascal/includes.h"

#include <algorithm>

#include "runtime/ascii.h"

namespace {

// Cuts the file name out of an include directive and lists the spellings to look it up by.
// INCLUDENAME takes the delimiters off through INSIDE, matches the directive's word, then reads
// the name. INCLUDECANDIDATES starts from such a name, and the two share no state.
bool BLANK(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

bool WORDBYTE(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// The text inside the directive's delimiters, after its "$".
std::string_view INSIDE(std::string_view D) {
  if (D.starts_with("{$")) {
    D.remove_prefix(2);
    if (D.ends_with("}")) D.remove_suffix(1);
  } else if (D.starts_with("(*$")) {
    D.remove_prefix(3);
    if (D.ends_with("*)")) D.remove_suffix(2);
  } else {
    return {};
  }
  return D;
}

}  // namespace

bool INCLUDENAME(std::string_view DIRECTIVE, std::string& NAME) {
  std::string_view S = INSIDE(DIRECTIVE);
  std::size_t I = 0;
  while (I < S.size() && WORDBYTE(S[I])) ++I;
  const std::string_view WORD = S.substr(0, I);
  if (!SAMEBLIND(WORD, "i") && !SAMEBLIND(WORD, "include")) return false;
  if (I < S.size() && !BLANK(S[I]) && S[I] != '\'') return false;  // "{$I+}", "{$I-}"
  while (I < S.size() && BLANK(S[I])) ++I;
  S.remove_prefix(I);
  if (S.empty() || S[0] == '%') return false;
  std::size_t END;
  if (S[0] == '\'') {
    S.remove_prefix(1);
    // Without a closing quote, find gives npos and min takes the rest.
    END = std::min(S.find('\''), S.size());
  } else {
    END = static_cast<std::size_t>(std::find_if(S.begin(), S.end(), BLANK) - S.begin());
  }
  // NAME is written only here: the earlier false returns leave it alone, while '' empties it and
  // returns false.
  NAME.assign(S.substr(0, END));
  return !NAME.empty();
}

std::vector<std::string> INCLUDECANDIDATES(std::string_view NAME) {
  std::string WRITTEN(NAME);
  std::replace(WRITTEN.begin(), WRITTEN.end(), '\\', '/');
  const std::size_t BASE = WRITTEN.rfind('/');
  const std::size_t DOT = WRITTEN.rfind('.');
  // A dot before the last slash belongs to a folder: "../defs" has DOT 1 and BASE 2, so it has no
  // extension.
  const bool EXTENSION = DOT != std::string::npos && (BASE == std::string::npos || DOT > BASE);
  std::vector<std::string> R;
  const auto ADD = [&](std::string S) {
    if (std::find(R.begin(), R.end(), S) == R.end()) R.push_back(std::move(S));
  };
  ADD(WRITTEN);
  ADD(SMALLLETTERS(WRITTEN));
  if (!EXTENSION) {
    ADD(WRITTEN + ".inc");
    ADD(SMALLLETTERS(WRITTEN) + ".inc");
  }
  return R;
}
