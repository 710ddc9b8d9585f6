// Reading and matching the patterns of "--exclude", without the system's help: a pattern is held
// against every file and folder of a tree, and a hostile one must not take exponential time.

#include "site/run/exclude.h"

#include <cstddef>

namespace {

// Whether the items 0 to ITEMS-1 match the tokens 0 to TOKENS-1 as a whole, where a token that
// ISSTAR takes any run of items, none included, and any other takes one item that FITS it. Going
// back to the last star met is enough: every other token takes exactly one item, so whatever an
// earlier star would take a later one takes too. At most about ITEMS times TOKENS steps.
template <typename STARTEST, typename FITTEST>
bool WILDMATCH(std::size_t TOKENS, std::size_t ITEMS, STARTEST ISSTAR, FITTEST FITS) {
  std::size_t T = 0, I = 0;
  std::size_t STAR = TOKENS, TAKEN = 0;  // the last star met, and the items it takes so far
  while (I < ITEMS) {
    if (T < TOKENS && ISSTAR(T)) {
      STAR = T++;
      TAKEN = I;
    } else if (T < TOKENS && FITS(T, I)) {
      ++T;
      ++I;
    } else if (STAR < TOKENS) {
      T = STAR + 1;
      I = ++TAKEN;
    } else {
      return false;
    }
  }
  while (T < TOKENS && ISSTAR(T)) ++T;
  return T == TOKENS;
}

bool PARTMATCHES(const PATHPATTERN::PART& P, std::string_view NAME) {
  return WILDMATCH(
      P.TOKENS.size(), NAME.size(), [&](std::size_t T) { return P.TOKENS[T].STAR; },
      [&](std::size_t T, std::size_t I) {
        return P.TOKENS[T].BYTES.test(static_cast<unsigned char>(NAME[I]));
      });
}

// Reads the set of a "[" from AT, just after it, up to its "]" into BYTES, and moves AT past it.
std::string READSET(std::string_view S, std::size_t& AT, std::bitset<256>& BYTES) {
  const bool NOT = AT < S.size() && (S[AT] == '!' || S[AT] == '^');
  if (NOT) ++AT;
  // One byte of the set, the one after a "\" included.
  const auto TAKE = [&](unsigned char& B) {
    if (S[AT] == '\\') ++AT;
    if (AT == S.size()) return false;
    B = static_cast<unsigned char>(S[AT++]);
    return true;
  };
  for (bool FIRST = true;; FIRST = false) {
    if (AT == S.size()) return "a \"[\" without its \"]\"";
    if (S[AT] == ']' && !FIRST) break;
    unsigned char LOW = 0, HIGH = 0;
    if (!TAKE(LOW)) return "a \"[\" without its \"]\"";
    HIGH = LOW;
    if (AT + 1 < S.size() && S[AT] == '-' && S[AT + 1] != ']') {
      ++AT;
      if (!TAKE(HIGH)) return "a \"[\" without its \"]\"";
      if (HIGH < LOW) return "a range that runs backwards";
    }
    for (unsigned B = LOW; B <= HIGH; ++B) BYTES.set(B);
  }
  ++AT;  // the "]"
  if (NOT) BYTES.flip();
  return {};
}

// Reads the part S of a pattern into P.
std::string READPART(std::string_view S, PATHPATTERN::PART& P) {
  if (S.empty() || S == "." || S == "..") return "a part that is empty, \".\" or \"..\"";
  if (S == "**") {
    P.ANYPARTS = true;
    return {};
  }
  for (std::size_t AT = 0; AT < S.size();) {
    PATHPATTERN::TOKEN T;
    const char C = S[AT++];
    if (C == '*') {
      T.STAR = true;
      if (!P.TOKENS.empty() && P.TOKENS.back().STAR) continue;  // "**" within a part is "*"
    } else if (C == '?') {
      T.BYTES.set();
    } else if (C == '[') {
      if (std::string WHY = READSET(S, AT, T.BYTES); !WHY.empty()) return WHY;
    } else if (C == '\\') {
      if (AT == S.size()) return "a \"\\\" with nothing after it";
      T.BYTES.set(static_cast<unsigned char>(S[AT++]));
    } else {
      T.BYTES.set(static_cast<unsigned char>(C));
    }
    P.TOKENS.push_back(T);
  }
  return {};
}

}  // namespace

std::string READPATTERN(std::string_view TEXT, PATHPATTERN& P) {
  P = PATHPATTERN{};
  if (TEXT.size() > 1 && TEXT.back() == '/') {
    P.FOLDERSONLY = true;
    TEXT.remove_suffix(1);
  }
  for (std::size_t FROM = 0;;) {
    const std::size_t TO = std::min(TEXT.find('/', FROM), TEXT.size());
    P.PARTS.emplace_back();
    if (std::string WHY = READPART(TEXT.substr(FROM, TO - FROM), P.PARTS.back()); !WHY.empty())
      return WHY;
    // Parts "**" in a row are one.
    if (P.PARTS.size() > 1 && P.PARTS.back().ANYPARTS && P.PARTS[P.PARTS.size() - 2].ANYPARTS)
      P.PARTS.pop_back();
    if (TO == TEXT.size()) return {};
    FROM = TO + 1;
  }
}

bool MATCHES(const PATHPATTERN& P, std::string_view REL, bool FOLDER) {
  if (P.FOLDERSONLY && !FOLDER) return false;
  std::vector<std::string_view> NAMES;
  for (std::size_t FROM = 0;;) {
    const std::size_t TO = std::min(REL.find('/', FROM), REL.size());
    NAMES.push_back(REL.substr(FROM, TO - FROM));
    if (TO == REL.size()) break;
    FROM = TO + 1;
  }
  return WILDMATCH(
      P.PARTS.size(), NAMES.size(), [&](std::size_t T) { return P.PARTS[T].ANYPARTS; },
      [&](std::size_t T, std::size_t I) { return PARTMATCHES(P.PARTS[T], NAMES[I]); });
}

bool EXCLUDED(const std::vector<PATHPATTERN>& PATTERNS, std::string_view REL, bool FOLDER) {
  for (const PATHPATTERN& P : PATTERNS)
    if (MATCHES(P, REL, FOLDER)) return true;
  return false;
}
