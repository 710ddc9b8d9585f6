// The rows of the names, where each leads, and their pages.

#include "site/pages/namerows.h"

#include <algorithm>
#include <map>

#include "pascal/reader.h"
#include "runtime/ascii.h"
#include "site/pages/apirun.h"
#include "site/pages/projectpages.h"

namespace {

// The byte C of a name as a file name or an anchor writes it in place of itself: "_" and two
// lower-case hexadecimal digits.
void HEXBYTE(std::string& S, char C) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  const auto B = static_cast<unsigned char>(C);
  S += '_';
  S += DIGITS[B >> 4];
  S += DIGITS[B & 15];
}

// The anchor of a qualified name before its number, as the API page gives it.
std::string ANCHORTEXT(std::string_view OWNER, std::string_view NAME) {
  return ANCHORBASE(NAME, OWNER, false);
}

// How the qualified names of A and B compare byte by byte in small letters: below 0, 0 or above.
int COMPAREBLIND(const QUALIFIEDPARTS& A, const QUALIFIEDPARTS& B) {
  const std::string_view PA[3] = {A.OWNER, A.OWNER.empty() ? "" : ".", A.NAME};
  const std::string_view PB[3] = {B.OWNER, B.OWNER.empty() ? "" : ".", B.NAME};
  int KA = 0, KB = 0;
  std::size_t IA = 0, IB = 0;
  for (;;) {
    while (KA < 3 && IA == PA[KA].size()) ++KA, IA = 0;
    while (KB < 3 && IB == PB[KB].size()) ++KB, IB = 0;
    if (KA == 3 || KB == 3) return (KA == 3 ? 0 : 1) - (KB == 3 ? 0 : 1);
    const auto CA = static_cast<unsigned char>(SMALLLETTER(PA[KA][IA++]));
    const auto CB = static_cast<unsigned char>(SMALLLETTER(PB[KB][IB++]));
    if (CA != CB) return CA < CB ? -1 : 1;
  }
}

}  // namespace

namespace {

// The numbers of the anchors of R's declarations, at the same places: 1 for the first of each.
std::vector<std::uint32_t> REPEATSOF(const UNITRESULT& R) {
  std::vector<std::uint32_t> N;
  N.reserve(R.DECLARATIONS.size());
  std::map<std::string, std::uint32_t> SEEN;
  for (const SITEDECLARATION& D : R.DECLARATIONS)
    N.push_back(++SEEN[ANCHORTEXT(R.OWNEROF(D), R.NAMEOF(D))]);
  return N;
}

}  // namespace

std::string ANCHOROF(std::string_view OWNER, std::string_view NAME, std::uint32_t REPEAT) {
  return ANCHORTEXT(OWNER, NAME) + (REPEAT > 1 ? "-" + std::to_string(REPEAT) : "");
}

std::string TARGETOF(const std::string& REL, bool COMPLETED, std::string_view PAGE,
                     std::string_view ANCHOR) {
  if (COMPLETED && !PAGE.empty()) return LINKTARGET(FRAMEDLINK(REL, std::string(PAGE)));
  return LINKTARGET(APIPAGEOF(REL)) + "#" + std::string(ANCHOR);
}

QUALIFIEDPARTS PARTSOF(const UNITRESULT& R, const NAMEREF& E) {
  if (E.API) return {R.APITEXT(R.API[E.DECL].OWNER()), R.APITEXT(R.API[E.DECL].NAME())};
  return {R.OWNEROF(R.DECLARATIONS[E.DECL]), R.NAMEOF(R.DECLARATIONS[E.DECL])};
}

namespace {

// Four bytes of the qualified name Q case-blind from its byte AT on, high byte first, 0 after its
// end.
std::uint32_t SORTKEY(const QUALIFIEDPARTS& Q, std::size_t AT) {
  std::uint32_t KEY = 0;
  int N = 0;
  const std::string_view PARTS[3] = {Q.OWNER, Q.OWNER.empty() ? "" : ".", Q.NAME};
  for (std::string_view P : PARTS) {
    const std::size_t SKIP = std::min(AT, P.size());
    P.remove_prefix(SKIP);
    AT -= SKIP;
    for (std::size_t I = 0; I < P.size() && N < 4; ++I, ++N)
      KEY = KEY << 8 | static_cast<unsigned char>(SMALLLETTER(P[I]));
  }
  return N == 0 ? 0 : KEY << (8 * (4 - N));  // a shift by the width of KEY is undefined
}

// Whether the declaration A stands before B in the names' order.
bool NAMEBEFORE(const NAMEREF& A, const NAMEREF& B, const std::vector<UNITRESULT>& RESULTS) {
  if (const int C = COMPAREBLIND(PARTSOF(RESULTS[A.UNIT], A), PARTSOF(RESULTS[B.UNIT], B)))
    return C < 0;
  if (A.ORDER != B.ORDER) return A.ORDER < B.ORDER;
  return A.UNIT != B.UNIT ? A.UNIT < B.UNIT : A.DECL < B.DECL;
}

// Sorts the declarations FROM to TO - 1 of ORDER, whose names share their first AT bytes
// case-blind, in the names' order: four bytes at a time, each group of the same four bytes on
// its own, so that few comparisons read the names themselves.
void SORTNAMES(std::vector<NAMEREF>& ORDER, std::size_t FROM, std::size_t TO, std::size_t AT,
               const std::vector<UNITRESULT>& RESULTS) {
  const auto PARTS = [&](const NAMEREF& E) { return PARTSOF(RESULTS[E.UNIT], E); };
  const auto FIRST = ORDER.begin() + static_cast<std::ptrdiff_t>(FROM);
  const auto LAST = ORDER.begin() + static_cast<std::ptrdiff_t>(TO);
  constexpr std::size_t FEW = 16, DEEPEST = 64;
  if (TO - FROM < FEW || AT >= DEEPEST) {
    std::sort(FIRST, LAST,
              [&](const NAMEREF& A, const NAMEREF& B) { return NAMEBEFORE(A, B, RESULTS); });
    return;
  }
  for (auto E = FIRST; E != LAST; ++E) E->KEY = SORTKEY(PARTS(*E), AT);
  std::sort(FIRST, LAST, [](const NAMEREF& A, const NAMEREF& B) { return A.KEY < B.KEY; });
  for (std::size_t K = FROM; K < TO;) {
    std::size_t END = K + 1;
    while (END < TO && ORDER[END].KEY == ORDER[K].KEY) ++END;
    // A name that ends among these bytes goes on to the full comparison.
    if (END - K > 1)
      SORTNAMES(ORDER, K, END, (ORDER[K].KEY & 0xFF) == 0 ? DEEPEST : AT + 4, RESULTS);
    K = END;
  }
}

// The number of rows of the unit U with its result R.
std::size_t ROWCOUNT(const UNIT& U, const UNITRESULT& R) {
  if (!U.REFUSED.empty()) return 0;
  return R.READ ? R.API.size() : R.DECLARATIONS.size();
}

// The row of the declaration J of the unit I with its result R, REPEATS the numbers of the
// anchors of a unit the site's own reading did not read.
NAMEREF ROWREF(std::size_t I, const UNITRESULT& R, std::size_t J,
               const std::vector<std::uint32_t>& REPEATS) {
  return NAMEREF{static_cast<std::uint32_t>(I), static_cast<std::uint32_t>(J), 0,
                 R.READ ? 1 : REPEATS[J], R.READ,
                 R.READ ? R.API[J].KIND : R.DECLARATIONS[J].KIND};
}

// Adds the rows of the unit I of UNITS to ORDER, in line order.
void ADDROWS(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
             std::size_t I, std::vector<NAMEREF>& ORDER) {
  const UNITRESULT& R = RESULTS[I];
  const std::vector<std::uint32_t> REPEATS = R.READ ? std::vector<std::uint32_t>() : REPEATSOF(R);
  for (std::size_t J = 0, N = ROWCOUNT(UNITS[I], R); J < N; ++J)
    ORDER.push_back(ROWREF(I, R, J, REPEATS));
}

// The bytes of a row in a packed order: its unit, its place, and its anchor's number, whether it
// is of the site's own reading and its kind, four bytes each, low byte first.
constexpr std::size_t PACKEDROW = 12;

// The rows that PACKED lists, of the units that AGAIN does not mark, in its order; false when
// it lists another number of them, or rows that are none.
bool UNPACKROWS(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                std::string_view PACKED, const std::vector<bool>& AGAIN,
                std::vector<NAMEREF>& ORDER) {
  std::vector<std::size_t> LEFT(UNITS.size(), 0);
  std::size_t COUNT = 0;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (!AGAIN[I]) COUNT += LEFT[I] = ROWCOUNT(UNITS[I], RESULTS[I]);
  if (PACKED.size() % PACKEDROW != 0) return false;
  ORDER.reserve(COUNT);
  const auto* B = reinterpret_cast<const unsigned char*>(PACKED.data());
  for (std::size_t K = 0; K < PACKED.size(); K += PACKEDROW) {
    std::uint32_t N[3];
    for (int W = 0; W < 3; ++W, B += 4)
      N[W] = B[0] | B[1] << 8 | B[2] << 16 | static_cast<std::uint32_t>(B[3]) << 24;
    if (N[0] >= UNITS.size()) return false;
    if (AGAIN[N[0]]) continue;
    if (N[1] >= ROWCOUNT(UNITS[N[0]], RESULTS[N[0]]) || LEFT[N[0]]-- == 0) return false;
    ORDER.push_back(NAMEREF{N[0], N[1], 0, N[2] & 0x7FFFFF, (N[2] >> 23) & 1, N[2] >> 24});
  }
  return ORDER.size() == COUNT;
}

}  // namespace

std::vector<NAMEREF> NAMEORDER(const std::vector<UNIT>& UNITS,
                               const std::vector<UNITRESULT>& RESULTS) {
  std::vector<NAMEREF> ORDER;
  std::size_t COUNT = 0;
  for (std::size_t I = 0; I < UNITS.size(); ++I) COUNT += ROWCOUNT(UNITS[I], RESULTS[I]);
  ORDER.reserve(COUNT);
  for (std::size_t I = 0; I < UNITS.size(); ++I) ADDROWS(UNITS, RESULTS, I, ORDER);
  SORTNAMES(ORDER, 0, ORDER.size(), 0, RESULTS);
  return ORDER;
}

std::vector<NAMEREF> NAMEORDER(const std::vector<UNIT>& UNITS,
                               const std::vector<UNITRESULT>& RESULTS, std::string_view PACKED,
                               const std::vector<bool>& AGAIN) {
  std::vector<NAMEREF> KEPT, NEW;
  if (!UNPACKROWS(UNITS, RESULTS, PACKED, AGAIN, KEPT)) return NAMEORDER(UNITS, RESULTS);
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (AGAIN[I]) ADDROWS(UNITS, RESULTS, I, NEW);
  SORTNAMES(NEW, 0, NEW.size(), 0, RESULTS);
  // The new rows are few: each is put in where a search of the kept ones finds its place.
  const auto BEFORE = [&](const NAMEREF& A, const NAMEREF& B) {
    return NAMEBEFORE(A, B, RESULTS);
  };
  std::vector<NAMEREF> ORDER;
  ORDER.reserve(KEPT.size() + NEW.size());
  auto FROM = KEPT.begin();
  for (const NAMEREF& E : NEW) {
    const auto AT = std::upper_bound(FROM, KEPT.end(), E, BEFORE);
    ORDER.insert(ORDER.end(), FROM, AT);
    ORDER.push_back(E);
    FROM = AT;
  }
  ORDER.insert(ORDER.end(), FROM, KEPT.end());
  return ORDER;
}

std::string PACKEDORDER(const std::vector<NAMEREF>& ORDER) {
  std::string S(ORDER.size() * PACKEDROW, '\0');
  char* AT = S.data();
  for (const NAMEREF& E : ORDER) {
    const std::uint32_t N[3] = {E.UNIT, E.DECL,
                                E.REPEAT | static_cast<std::uint32_t>(E.API) << 23 |
                                    static_cast<std::uint32_t>(E.ORDER) << 24};
    for (const std::uint32_t W : N)
      for (int B = 0; B < 4; ++B) *AT++ = static_cast<char>((W >> (8 * B)) & 0xFF);
  }
  return S;
}

LISTEDROWS::LISTEDROWS(const std::vector<NAMEREF>& ROWS, std::uint8_t LEFTOUT) {
  for (std::size_t I = 0; I < ROWS.size(); ++I)
    if (ROWS[I].ORDER == LEFTOUT) BEFORE.push_back(I - BEFORE.size());
  COUNT = ROWS.size() - BEFORE.size();
}

NAMEROW ROWOF(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
              const NAMEREF& E) {
  const UNITRESULT& R = RESULTS[E.UNIT];
  const bool COMPLETED = R.AT == OUTCOME::COMPLETED;
  if (E.API) {
    const APIDECLARATION& A = R.API[E.DECL];
    const std::string_view PAGE = A.DOCUMENTED ? R.PAGEOF(A) : std::string_view();
    return NAMEROW{R.APITEXT(A.NAME()),
                   R.APITEXT(A.OWNER()),
                   PASCALKINDNAME(static_cast<PASCALKIND>(A.KIND)),
                   R.APITEXT(A.COMMENT()),
                   TARGETOF(UNITS[E.UNIT].REL, COMPLETED, PAGE, APIANCHOR(R, A)),
                   E.UNIT,
                   A.KIND,
                   A.DOCUMENTED,
                   COMPLETED && !PAGE.empty()};
  }
  const SITEDECLARATION& D = R.DECLARATIONS[E.DECL];
  const std::string_view PAGE = D.DOCUMENTED ? R.PAGEOF(D) : std::string_view();
  const std::string ANCHOR = ANCHOROF(R.OWNEROF(D), R.NAMEOF(D), E.REPEAT);
  return NAMEROW{R.NAMEOF(D),
                 R.OWNEROF(D),
                 KINDNAME(static_cast<DECLARATIONKIND>(D.KIND)),
                 {},
                 TARGETOF(UNITS[E.UNIT].REL, COMPLETED, PAGE, ANCHOR),
                 E.UNIT,
                 D.KIND,
                 D.DOCUMENTED,
                 COMPLETED && !PAGE.empty()};
}

std::vector<NAMEROW> NAMEROWS(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS) {
  std::vector<NAMEROW> ROWS;
  for (const NAMEREF& E : NAMEORDER(UNITS, RESULTS)) ROWS.push_back(ROWOF(UNITS, RESULTS, E));
  return ROWS;
}

std::string QUALIFIEDNAME(const NAMEROW& R) {
  std::string S(R.OWNER);
  if (!S.empty()) S += '.';
  return S += R.NAME;
}

namespace {

// The first N characters of the qualified name Q (fewer when it holds fewer), case-blind. No
// character runs from one part into the next: "." is none's continuation.
std::string PREFIXOF(const QUALIFIEDPARTS& Q, std::size_t N) {
  std::string S;
  const std::string_view PARTS[3] = {Q.OWNER, Q.OWNER.empty() ? "" : ".", Q.NAME};
  for (std::string_view P : PARTS) {
    for (; N > 0 && !P.empty(); --N) {
      const std::size_t L = UTF8LENGTH(P);
      S += SMALLLETTERS(P.substr(0, L == 0 ? 1 : L));
      P.remove_prefix(L == 0 ? 1 : L);
    }
  }
  return S;
}

// A folded prefix as a part of a file's name.
std::string FILEPART(std::string_view PREFIX) {
  std::string S;
  for (const char C : PREFIX)
    if ((C >= 'a' && C <= 'z') || (C >= '0' && C <= '9'))
      S += C;
    else
      HEXBYTE(S, C);
  return S;
}

// The end of the run of the names from AT on, below TO, whose first DEPTH characters are P:
// names of one prefix stand together in the names' order, so the run's end is looked for in
// steps that double, then halve.
std::size_t RUNEND(const std::function<QUALIFIEDPARTS(std::size_t)>& NAMES, std::size_t AT,
                   std::size_t TO, std::size_t DEPTH, const std::string& P) {
  std::size_t LOW = AT + 1, HIGH = TO, STEP = 1;  // the names before LOW have P
  while (LOW < TO) {
    const std::size_t PROBE = std::min(TO, LOW + STEP) - 1;
    if (PREFIXOF(NAMES(PROBE), DEPTH) != P) {
      HIGH = PROBE;
      break;
    }
    LOW = PROBE + 1;
    STEP *= 2;
  }
  while (LOW < HIGH) {
    const std::size_t MIDDLE = LOW + (HIGH - LOW) / 2;
    if (PREFIXOF(NAMES(MIDDLE), DEPTH) == P)
      LOW = MIDDLE + 1;
    else
      HIGH = MIDDLE;
  }
  return LOW;
}

// The split of the names into pages: the rows FROM..TO of one initial, all sharing their first
// DEPTH - 1 characters, onto pages of at most MOST rows each.
struct SPLITTER {
  const std::function<QUALIFIEDPARTS(std::size_t)>& NAMES;
  std::size_t MOST;
  std::vector<NAMESPAGE> PAGES;
  std::string INITIAL;

  void ADDPAGE(std::size_t FROM, std::size_t TO, const std::string& FIRST,
               const std::string& LAST) {
    const bool RANGE = FIRST != LAST;
    PAGES.push_back({FROM, TO - FROM, FILEPART(FIRST) + (RANGE ? "-" + FILEPART(LAST) : ""),
                     INITIAL, RANGE ? FIRST + "-" + LAST : FIRST});
  }

  // Rows FROM..TO of one spelling, on pages of MOST, the second and later numbered.
  void SAMENAME(std::size_t FROM, std::size_t TO, const std::string& PREFIX) {
    for (std::size_t AT = FROM, N = 1; AT < TO; AT += MOST, ++N) {
      ADDPAGE(AT, std::min(TO, AT + MOST), PREFIX, PREFIX);
      if (N > 1) PAGES.back().FILE += "." + std::to_string(N);
    }
  }

  // Rows FROM..TO, more than MOST, that share their first DEPTH - 1 characters.
  void SPLIT(std::size_t FROM, std::size_t TO, std::size_t DEPTH) {
    // Characters that every row shares are no split: the first and last row share what all do.
    while (PREFIXOF(NAMES(FROM), DEPTH) == PREFIXOF(NAMES(TO - 1), DEPTH) &&
           PREFIXOF(NAMES(FROM), DEPTH).size() > PREFIXOF(NAMES(FROM), DEPTH - 1).size())
      ++DEPTH;
    if (PREFIXOF(NAMES(FROM), DEPTH) == PREFIXOF(NAMES(TO - 1), DEPTH))
      return SAMENAME(FROM, TO, PREFIXOF(NAMES(FROM), DEPTH));
    std::size_t PAGEFROM = FROM;  // the rows gathered for the next page
    std::string FIRST, LAST;
    for (std::size_t AT = FROM; AT < TO;) {
      const std::string P = PREFIXOF(NAMES(AT), DEPTH);
      const std::size_t END = RUNEND(NAMES, AT, TO, DEPTH, P);
      if (END - PAGEFROM > MOST && PAGEFROM < AT) {
        ADDPAGE(PAGEFROM, AT, FIRST, LAST);
        PAGEFROM = AT;
      }
      if (END - AT > MOST) {
        SPLIT(AT, END, DEPTH + 1);
        PAGEFROM = END;
      } else {
        if (PAGEFROM == AT) FIRST = P;
        LAST = P;
      }
      AT = END;
    }
    if (PAGEFROM < TO) ADDPAGE(PAGEFROM, TO, FIRST, LAST);
  }
};

}  // namespace

std::map<std::string, std::vector<std::string>> ROWKEYS(const UNIT& U, const UNITRESULT& R) {
  std::map<std::string, std::vector<std::string>> KEYS;
  if (!U.REFUSED.empty()) return KEYS;
  const std::size_t N = R.READ ? R.API.size() : R.DECLARATIONS.size();
  for (std::size_t J = 0; J < N; ++J) {
    const NAMEREF E{0, static_cast<std::uint32_t>(J), 0, 1, R.READ, 0};
    const QUALIFIEDPARTS Q = PARTSOF(R, E);
    std::string KEY(Q.OWNER);
    if (!KEY.empty()) KEY += '.';
    KEY += Q.NAME;
    KEY += '\0';
    KEY += static_cast<char>(R.READ ? R.API[J].KIND : R.DECLARATIONS[J].KIND);
    KEYS[PREFIXOF(Q, 1)].push_back(std::move(KEY));
  }
  for (auto& [INITIAL, LIST] : KEYS) std::sort(LIST.begin(), LIST.end());
  return KEYS;
}

std::string INITIALOF(std::string_view NAME) { return PREFIXOF(QUALIFIEDPARTS{{}, NAME}, 1); }
std::string FILEPARTOF(std::string_view PREFIX) { return FILEPART(PREFIX); }

std::vector<NAMESPAGE> SPLITNAMES(const std::vector<std::string>& QUALIFIED, std::size_t MOST) {
  return SPLITNAMES(
      QUALIFIED.size(), [&](std::size_t I) { return QUALIFIEDPARTS{{}, QUALIFIED[I]}; }, MOST);
}

std::vector<NAMESPAGE> SPLITNAMES(std::size_t COUNT,
                                  const std::function<QUALIFIEDPARTS(std::size_t)>& AT,
                                  std::size_t MOST) {
  SPLITTER S{AT, MOST, {}, {}};
  for (std::size_t FROM = 0; FROM < COUNT;) {
    S.INITIAL = PREFIXOF(AT(FROM), 1);
    const std::size_t END = RUNEND(AT, FROM, COUNT, 1, S.INITIAL);
    const std::size_t FIRSTPAGE = S.PAGES.size();
    if (END - FROM <= MOST)
      S.ADDPAGE(FROM, END, S.INITIAL, S.INITIAL);
    else
      S.SPLIT(FROM, END, 2);
    for (std::size_t K = FIRSTPAGE; K < S.PAGES.size(); ++K)
      if (S.PAGES[K].FILE.size() > 100)
        S.PAGES[K].FILE = FILEPART(S.INITIAL) + ".p" + std::to_string(K - FIRSTPAGE + 1);
    FROM = END;
  }
  return S.PAGES;
}
