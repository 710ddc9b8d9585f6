// The line table and the tests made of every line once, when it is loaded.

#include "model/lines.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "model/useful.h"
#include "runtime/bytes.h"
#include "runtime/textfile.h"

std::uint32_t TAGSOF(const STRING& S) {
  std::uint32_t TAGS = 0;
  if (S.LEN < 2) return TAGS;  // a tag is a brace and a letter
  const char* END = S.CH + S.LEN - 1;  // a tag's brace stands before the last character
  for (const char* P = S.CH; P < END; ++P) {
    P = static_cast<const char*>(std::memchr(P, '{', static_cast<std::size_t>(END - P)));
    if (P == nullptr) break;
    const unsigned LETTER = static_cast<unsigned char>(P[1] | 0x20) - 'a';
    if (LETTER < 26) TAGS |= 1u << LETTER;
  }
  return TAGS;
}

bool ENDOFINTERFACE(const STRING& S) { return UPOS("IMPLEMENTATION", S) > 0; }

namespace {

// Whether "IMPLEMENTATION" in any letter case starts at P, with END the end of the text. Every
// byte of the word is a letter, so a byte with bit 5 set is its small letter exactly when it is
// that letter in either case.
bool IMPLEMENTATIONAT(const char* P, const char* END) {
  static constexpr char WORD[] = "implementation";
  constexpr int N = sizeof WORD - 1;
  if (END - P < N) return false;
  for (int K = 0; K < N; ++K)
    if ((P[K] | 0x20) != WORD[K]) return false;
  return true;
}

// The tag of the brace at P, if a letter follows it before END, as its bit.
std::uint32_t TAGAT(const char* P, const char* END) {
  if (END - P < 2) return 0;
  const unsigned LETTER = static_cast<unsigned char>(P[1] | 0x20) - 'a';
  return LETTER < 26 ? 1u << LETTER : 0;
}

// TAGSOF S, with ENDBIT when ENDOFINTERFACE S, in one look at its words: only braces and the
// letter I are looked at closer.
std::uint32_t SCAN(const STRING& S) {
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
  for (; P < END; ++P) {
    if (*P == '{')
      TAGS |= TAGAT(P, END);
    else if (!ENDS && (*P | 0x20) == 'i')
      ENDS = IMPLEMENTATIONAT(P, END);
  }
  return ENDS ? TAGS | SOURCELINES::ENDBIT : TAGS;
}

}  // namespace

std::uint32_t SOURCELINES::LOOKAT(int I) const { return SCAN((*this)[I]); }

[[gnu::always_inline]] inline void SOURCELINES::ENTERMARKED(std::uint32_t MARKS,
                                                               const STRING& S) {
  TAGS[COUNT] = MARKS;
  if (MARKS != 0) {
    MARKEDBITS[COUNT >> 6] |= 1ULL << (COUNT & 63);
    if ((MARKS & ENDBIT) != 0) FIRSTEND = static_cast<std::uint16_t>(COUNT + 1);
  }
  AT[COUNT++] = USED;
  USED += S.LEN + 1u;
}

void SOURCELINES::ENTER(std::uint32_t MARKS, const STRING& S) {
  if (FIRSTEND == 0) {
    ENTERMARKED(MARKS, S);
    return;
  }
  TAGS[COUNT] = UNKNOWN;
  AT[COUNT++] = USED;
  USED += S.LEN + 1u;
}

void SOURCELINES::ADDED() { READY = FIRSTEND != 0 ? FIRSTEND : COUNT; }

void SOURCELINES::ADD(const STRING& S) {
  assert(COUNT < MAXLINES);
  TEXT[USED] = static_cast<char>(S.LEN);
  std::memcpy(TEXT + USED + 1, S.CH, S.LEN);
  ENTER(FIRSTEND == 0 ? SCAN(S) : 0, S);
  ADDED();
}

void SOURCELINES::ADDRAW(const char* RAW, int LEN) {
  assert(COUNT < MAXLINES && LEN >= 0 && LEN <= MAXSTRING);
  // The line with a line end after it, and room to spare, is a line of ADDLINE.
  char LINE[MAXSTRING + 1 + SPARE];
  std::memcpy(LINE, RAW, static_cast<std::size_t>(LEN));
  LINE[LEN] = '\n';
  std::memset(LINE + LEN + 1, 0, SPARE);
  ADDLINE(LINE, LINE + LEN + 1);
}

namespace {

constexpr std::uint64_t HIGH = 0x8080808080808080ULL;


// The number of blanks that W starts with, 0 to 8.
inline int LEADINGBLANKS(std::uint64_t W) {
  return std::countr_zero(~MATCHBYTES(W, ' ') & HIGH) / 8;
}

// What the words of a line of the interface tell on the way: tabs and pairs of blanks (not yet
// tidy) and braces (a tag may stand there). A mark too many costs only a second look, so the
// cheap tests that may mark a byte too many will do.
struct LOOKOUT {
  std::uint64_t UNTIDY = 0, MARKED = 0;
  std::uint64_t BLANKBEFORE = 0;  // the last byte of the word before, as a high bit

  // Takes in the bytes of W that KEEP keeps, and TABS, the tabs among them.
  void TAKE(std::uint64_t W, std::uint64_t KEEP, std::uint64_t TABS) {
    const std::uint64_t BLANKS = ABOUTBYTES(W, ' ') & KEEP;
    UNTIDY |= TABS | (BLANKS & ((BLANKS << 8) | BLANKBEFORE));
    BLANKBEFORE = BLANKS >> 56;
    MARKED |= ABOUTBYTES(W, '{') & KEEP;
  }
};

// Where "IMPLEMENTATION" in any letter case first stands in FROM to STOP, or STOP: a search that
// looks at the byte under the word's last letter and skips ahead by what that byte allows.
constexpr char ENDWORD[] = "implementation";
constexpr int ENDWORDLEN = sizeof ENDWORD - 1;
constexpr auto ENDWORDSKIPS = [] {
  std::array<std::uint8_t, 256> SKIP{};
  SKIP.fill(ENDWORDLEN);
  for (int K = 0; K < ENDWORDLEN - 1; ++K) {
    const auto SMALLLETTER = static_cast<unsigned char>(ENDWORD[K]);
    SKIP[SMALLLETTER] = SKIP[SMALLLETTER - 0x20] = static_cast<std::uint8_t>(ENDWORDLEN - 1 - K);
  }
  return SKIP;
}();

const char* FINDENDWORD(const char* FROM, const char* STOP) {
  for (const char* P = FROM; STOP - P >= ENDWORDLEN;
       P += ENDWORDSKIPS[static_cast<unsigned char>(P[ENDWORDLEN - 1])])
    if (IMPLEMENTATIONAT(P, STOP)) return P;
  return STOP;
}

// FIRSTLINEEND for the rest of a line past its cut, which is seldom looked for: kept out of the
// word loop of the lines that are taken whole.
[[gnu::noinline]] const char* PASTCUT(const char* P, const char* STOP) {
  return FIRSTLINEEND(P, STOP);
}

}  // namespace

[[gnu::always_inline]] inline const char* SOURCELINES::TAKESHORTLINE(const char* P,
                                                                      const char* STOP,
                                                                      const char* ENDS) {
  // The classes of the first 16 bytes; of the next 32 for a line that runs on, and of the last 16
  // for one that runs on further. Half of all lines end within the first 16.
  const auto HAVE = STOP - P;
  const std::uint64_t AVAILABLE = HAVE >= 64 ? ~0ULL : (1ULL << HAVE) - 1;
  const BYTECLASSES FIRST = CLASSESAT<16>(P);
  std::uint64_t LINEENDS = FIRST.ENDS, BLANKS = FIRST.BLANKS, TABS = FIRST.TABS;
  std::uint64_t BRACES = FIRST.BRACES;
  const auto TAKE = [&](const BYTECLASSES& MORE, int AT) {
    LINEENDS |= std::uint64_t{MORE.ENDS} << AT;
    BLANKS |= std::uint64_t{MORE.BLANKS} << AT;
    TABS |= std::uint64_t{MORE.TABS} << AT;
    BRACES |= std::uint64_t{MORE.BRACES} << AT;
  };
  if ((LINEENDS & AVAILABLE) == 0) {
    TAKE(CLASSESAT(P + 16), 16);
    if ((LINEENDS & AVAILABLE) == 0) TAKE(CLASSESAT<16>(P + 48), 48);
  }
  const std::uint64_t ENDBITS = LINEENDS & AVAILABLE;
  if (ENDBITS == 0) return nullptr;
  const int END = std::countr_zero(ENDBITS);
  // A CR is followed by the LF that ends the line with it, or not: the byte after must be there.
  const bool CR = P[END] == '\r';
  if (CR && END + 1 == HAVE) return nullptr;
  // Leading blanks, then tabs, go; no line end is either. The rest is kept: it is shorter than
  // a text may be, and goes in 32 or 64 bytes at once.
  const int LEAD = std::countr_zero(~BLANKS);
  const int FROM = LEAD + std::countr_zero(~(TABS >> LEAD));
  const std::uint64_t KEPT = ((1ULL << END) - 1) & ~((1ULL << FROM) - 1);
  STRING& S = *reinterpret_cast<STRING*>(TEXT + USED);
  S.LEN = static_cast<std::uint8_t>(END - FROM);
  if (S.LEN <= 32)
    std::memcpy(S.CH, P + FROM, 32);
  else
    std::memcpy(S.CH, P + FROM, 64);
  // A tab or a pair of blanks is untidy: the tidy text is looked at again. A tidy line is the
  // kept bytes as they stand: a brace there is a tag when a letter follows it, and the word that
  // ends the interface, all letters, lies wholly within the line if it starts there.
  std::uint32_t MARKS = 0;
  if (((TABS | (BLANKS & BLANKS >> 1 & KEPT >> 1)) & KEPT) != 0) {
    TIDYBLANKS(S);  // tabs to blanks and runs of blanks closed up, in place: never longer
    MARKS = SCAN(S);
  } else {
    for (std::uint64_t AT = BRACES & KEPT; AT != 0; AT &= AT - 1)
      MARKS |= TAGAT(P + std::countr_zero(AT), P + END);
    if (ENDS < P + END) MARKS |= ENDBIT;
  }
  ENTERMARKED(MARKS, S);
  return P + END + (CR && P[END + 1] == '\n' ? 2 : 1);
}

[[gnu::always_inline]] inline const char* SOURCELINES::TAKELINE(const char* P, const char* STOP,
                                                                 const char*& ENDS) {
  if (const char* NEXT = TAKESHORTLINE(P, STOP, ENDS)) return NEXT;
  // The first MAXSTRING characters of the line are kept; leading blanks, then tabs, go.
  const char* LIMIT = STOP - P > MAXSTRING ? P + MAXSTRING : STOP;
  const char* R = P;
  for (int BLANKS = 8; BLANKS == 8 && R < LIMIT; R += BLANKS) BLANKS = LEADINGBLANKS(WORDAT(R));
  if (R > LIMIT) R = LIMIT;
  while (R < LIMIT && *R == '\t') ++R;
  // The rest goes into the table a word at a time, up to the line end, the cut or the end of the
  // bytes, and each word is looked at on the way. Most words hold no byte below a blank, so no
  // line end and no tab, and are taken whole; the word with the line end is taken in part.
  STRING& S = *reinterpret_cast<STRING*>(TEXT + USED);
  char* TO = S.CH;
  LOOKOUT SEEN;
  for (;;) {
    std::uint64_t W = WORDAT(R);
    while (LIMIT - R >= 8 && !HASLOW(W)) {
      std::memcpy(TO, &W, 8);  // the table has a word to spare behind every text
      SEEN.TAKE(W, ~0ULL, 0);
      TO += 8;
      R += 8;
      W = WORDAT(R);
    }
    std::uint64_t ENDS = 0, TABS = 0;
    if (HASLOW(W)) {
      ENDS = ABOUTBYTES(W, '\n') | ABOUTBYTES(W, '\r');
      TABS = ABOUTBYTES(W, '\t');
    }
    const auto ROOM = LIMIT - R;
    int K = ENDS != 0 ? FIRSTMARKED(ENDS) : 8;
    if (K > ROOM) K = static_cast<int>(ROOM);
    const std::uint64_t KEEP = K == 8 ? ~0ULL : (1ULL << (8 * K)) - 1;
    std::memcpy(TO, &W, 8);
    SEEN.TAKE(W, KEEP, TABS & KEEP);
    TO += K;
    R += K;
    if (K < 8) break;
  }
  // Past a cut the rest of the line is passed over.
  const char* END = R < STOP && (*R == '\n' || *R == '\r') ? R : PASTCUT(R, STOP);
  if (END == STOP || (*END == '\r' && END + 1 == STOP)) return nullptr;
  S.LEN = static_cast<std::uint8_t>(TO - S.CH);
  // The interface's end stands in the line when the word does within what is kept of it; past
  // the cut it is looked for again in the lines after.
  if (ENDS < END) {
    if (ENDS + ENDWORDLEN <= R)
      SEEN.MARKED = 1;
    else
      ENDS = FINDENDWORD(END, STOP);
  }
  if (SEEN.UNTIDY != 0) {
    TIDYBLANKS(S);  // tabs to blanks and runs of blanks closed up, in place: never longer
    SEEN.MARKED = 1;  // looked at again below, on the tidy text
  }
  ENTERMARKED(SEEN.MARKED != 0 ? SCAN(S) : 0, S);
  return END + (*END == '\r' && END[1] == '\n' ? 2 : 1);
}

const char* SOURCELINES::TAKERAWLINES(const char* FROM, const char* STOP, int MOST) {
  // The bytes of a run of lines go in with one copy, line ends and all; the length of each line
  // then takes the place of the last byte before its text, the line end of the line before. A
  // line longer than a text ends a run, and what is past its cut stays out.
  const int FIRST = COUNT;
  const int LAST = MOST < MAXLINES - COUNT ? COUNT + MOST : MAXLINES;
  const char* RUN = FROM;          // the bytes from RUN on are not yet in the table
  std::uint32_t RUNAT = USED + 1;  // where they go
  const char* P = FROM;
  while (COUNT < LAST) {
    const char* END = FIRSTLINEEND(P, STOP);
    if (END == STOP || (*END == '\r' && END + 1 == STOP)) break;
    const char* NEXT = END + (*END == '\r' && END[1] == '\n' ? 2 : 1);
    const auto LINEAT = static_cast<std::uint32_t>(RUNAT - 1 + (P - RUN));
    AT[COUNT] = LINEAT;
    if (END - P > MAXSTRING) {
      std::memcpy(TEXT + RUNAT, RUN, static_cast<std::size_t>(P + MAXSTRING - RUN));
      TAGS[COUNT++] = UNKNOWN | RAW | MAXSTRING;  // the length, until it is written
      RUN = NEXT;
      RUNAT = LINEAT + 1 + MAXSTRING + 1;
    } else {
      TAGS[COUNT++] = UNKNOWN | RAW | static_cast<std::uint32_t>(END - P);
    }
    P = NEXT;
  }
  std::memcpy(TEXT + RUNAT, RUN, static_cast<std::size_t>(P - RUN));
  USED = static_cast<std::uint32_t>(RUNAT - 1 + (P - RUN));
  for (int I = FIRST; I < COUNT; ++I) {
    TEXT[AT[I]] = static_cast<char>(TAGS[I] & 0xFF);
    TAGS[I] = UNKNOWN | RAW;
  }
  return P;
}

void SOURCELINES::TAKEWAITING() const {
  auto& TABLE = const_cast<SOURCELINES&>(*this);
  const int LAST = LINES();
  TABLE.WAITING = 0;
  if (FETCH != nullptr) FETCH(TABLE, LAST, FETCHFROM);
  TABLE.FETCH = nullptr;
  // A source that has fewer lines by now reads as though its last ones were empty; one that has
  // more is read no further.
  while (COUNT < LAST) TABLE.ADDRAW("", 0);
  if (COUNT > LAST) TABLE.COUNT = static_cast<std::uint16_t>(LAST);
}

void SOURCELINES::TIDYRAW(int I) const {
  TAGS[I - 1] &= ~RAW;
  STRING& S = *reinterpret_cast<STRING*>(TEXT + AT[I - 1]);
  const std::uint8_t WAS = S.LEN;
  DELETEZEROS(S);
  if (S.LEN > WAS) std::abort();  // a longer text would overwrite the next line
}

const char* SOURCELINES::ADDLINE(const char* P, const char* STOP) {
  if (FIRSTEND != 0) {
    const char* NEXT = TAKERAWLINES(P, STOP, 1);
    return NEXT != P ? NEXT : nullptr;
  }
  const char* ENDS = FINDENDWORD(P, STOP);
  const char* NEXT = TAKELINE(P, STOP, ENDS);
  ADDED();
  return NEXT;
}

int SOURCELINES::ADDLINES(const char* FROM, const char* STOP, bool INTERFACEONLY) {
  const char* P = FROM;
  const char* ENDS = FIRSTEND == 0 ? FINDENDWORD(FROM, STOP) : STOP;
  while (P < STOP && COUNT < MAXLINES) {
    if (FIRSTEND != 0) {
      if (!INTERFACEONLY) P = TAKERAWLINES(P, STOP, MAXLINES);
      break;
    }
    const char* NEXT = TAKELINE(P, STOP, ENDS);
    if (NEXT == nullptr) break;
    P = NEXT;
  }
  ADDED();
  return static_cast<int>(P - FROM);
}

void SOURCELINES::NORMALISE(int I) {
  assert(I >= 1 && I <= COUNT);
  if ((TAGS[I - 1] & RAW) != 0) TIDYRAW(I);
  char* LINE = TEXT + AT[I - 1];
  STRING S = *reinterpret_cast<const STRING*>(LINE);  // a copy: only its length is touched
  const std::uint8_t WAS = S.LEN;
  DELETEZEROS(S);
  // The line's room ends at its old length: a longer text would overwrite the next line.
  if (S.LEN > WAS) std::abort();
  LINE[0] = static_cast<char>(S.LEN);
  std::memcpy(LINE + 1, S.CH, S.LEN);
}
