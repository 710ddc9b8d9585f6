// The line table and the tests made of every line once, when it is loaded.

#include "model/lines.h"

#include <cstdlib>
#include <cstring>

#include "model/useful.h"
#include "runtime/bytes.h"

std::uint32_t TAGSOF(const STRING& S) {
  std::uint32_t TAGS = 0;
  if (S.LEN < 2) return TAGS;  // a tag is a brace and a letter
  const char* END = S.CH + S.LEN - 1;  // a tag's brace stands before the last character
  for (const char* P = S.CH; P < END; ++P) {
    P = static_cast<const char*>(std::memchr(P, '{', static_cast<std::size_t>(END - P)));
    if (P == nullptr) break;
    const unsigned LETTER = TAGLETTERAT(P, END + 1);
    if (LETTER < 26) TAGS |= 1u << LETTER;
  }
  return TAGS;
}

int TAGPOS(std::string_view TAG, const STRING& S) {
  const auto LETTER = static_cast<unsigned>(TAG[1] - 'A');
  for (int AT = 0; AT + 1 < S.LEN; ++AT) {
    AT += FINDBYTE(S.CH + AT, S.LEN - 1 - AT, '{');
    if (AT + 1 >= S.LEN) break;
    if (TAGLETTERAT(S.CH + AT, S.CH + S.LEN) == LETTER) return AT + 1;
  }
  return 0;
}

bool ENDOFINTERFACE(const STRING& S) { return UPOS("IMPLEMENTATION", S) > 0; }

namespace {

// The tag of the brace at P, if a letter follows it before END, as its bit.
std::uint32_t TAGAT(const char* P, const char* END) {
  const unsigned LETTER = TAGLETTERAT(P, END);
  return LETTER < 26 ? 1u << LETTER : 0;
}

}  // namespace

std::uint32_t MARKSOFFAST(const STRING& S) {
  std::uint32_t TAGS = 0;
  bool ENDS = false;
  const char* P = S.CH;
  const char* END = S.CH + S.LEN;
  for (; END - P >= 8; P += 8) {
    const std::uint64_t W = WORDAT(P);
    std::uint64_t MARKED = MATCHBYTES(W, '{') | MATCHBYTES(W | 0x2020202020202020ULL, 'i');
    for (; MARKED != 0; MARKED &= MARKED - 1) {
      const char* AT = P + FIRSTMARKED(MARKED);
      if (*AT == '{')
        TAGS |= TAGAT(AT, END);
      else if (!ENDS)
        ENDS = IMPLEMENTATIONAT(AT, END);
    }
  }
  // The last bytes in the word that ends the text, where it has 8 bytes; those before P are
  // left out.
  if (P < END && S.LEN >= 8) {
    const std::uint64_t W = WORDAT(END - 8);
    std::uint64_t MARKED = (MATCHBYTES(W, '{') | MATCHBYTES(W | 0x2020202020202020ULL, 'i')) &
                           ~0ULL << (8 * (P - (END - 8)));
    for (; MARKED != 0; MARKED &= MARKED - 1) {
      const char* AT = END - 8 + FIRSTMARKED(MARKED);
      if (*AT == '{')
        TAGS |= TAGAT(AT, END);
      else if (!ENDS)
        ENDS = IMPLEMENTATIONAT(AT, END);
    }
    P = END;
  }
  for (; P < END; ++P) {
    if (*P == '{')
      TAGS |= TAGAT(P, END);
    else if (!ENDS && (*P | 0x20) == 'i')
      ENDS = IMPLEMENTATIONAT(P, END);
  }
  return ENDS ? TAGS | SOURCELINES::ENDBIT : TAGS;
}

std::uint32_t MARKSOFPLAIN(const STRING& S) {
  return ENDOFINTERFACE(S) ? TAGSOF(S) | SOURCELINES::ENDBIT : TAGSOF(S);
}

std::uint32_t MARKSOF(const STRING& S) {
#if defined(KAVRIN2A_PLAIN)
  return MARKSOFPLAIN(S);
#else
  return MARKSOFFAST(S);
#endif
}

void SOURCELINES::ENTER(const STRING& S) {
  TAGS[COUNT] = MARKSOF(S);
  AT[COUNT++] = USED;
  USED += S.LEN + 1u;
}

void SOURCELINES::ADD(const STRING& S) {
  assert(COUNT < MAXLINES);
  STRING& LINE = *reinterpret_cast<STRING*>(TEXT + USED);
  LINE.LEN = S.LEN;
  std::memcpy(LINE.CH, S.CH, S.LEN);
  ENTER(LINE);
}

void SOURCELINES::ADDRAW(const char* RAW, int LEN) {
  assert(COUNT < MAXLINES && LEN >= 0 && LEN <= MAXSTRING);
  STRING SPARE;
  const std::string_view TEXTOF = NORMALISED({RAW, static_cast<std::size_t>(LEN)}, SPARE);
  STRING& LINE = *reinterpret_cast<STRING*>(TEXT + USED);
  LINE.LEN = static_cast<std::uint8_t>(TEXTOF.size());
  std::memcpy(LINE.CH, TEXTOF.data(), TEXTOF.size());
  ENTER(LINE);
}

void SOURCELINES::NORMALISE(int I) {
  assert(I >= 1 && I <= COUNT);
  char* LINE = TEXT + AT[I - 1];
  STRING S = *reinterpret_cast<const STRING*>(LINE);  // a copy: only its length is touched
  const std::uint8_t WAS = S.LEN;
  DELETEZEROS(S);
  // The line's room ends at its old length: a longer text would overwrite the next line.
  if (S.LEN > WAS) std::abort();
  LINE[0] = static_cast<char>(S.LEN);
  std::memcpy(LINE + 1, S.CH, S.LEN);
}
