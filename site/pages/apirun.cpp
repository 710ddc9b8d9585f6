// The site's reading of its units and the data of the API and source pages.

#include "site/pages/apirun.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "model/lines.h"
#include "model/records.h"
#include "pascal/lexer.h"
#include "runtime/ascii.h"
#include "runtime/names.h"
#include "runtime/process.h"
#include "site/pages/addresses.h"
#include "site/pages/indexjson.h"
#include "site/pages/projectpages.h"

namespace {

constexpr std::uint8_t COUNTEDKINDS = 8;  // the first eight PASCALKINDs are DECLKINDs

bool ISOPERATOR(const PASCALDECLARATION& D) { return D.KIND == PASCALKIND::OPERATOR; }

// The comment C of U as the site shows it: a tag block of the core's ("{U", "{S" ... followed by
// a blank, a line end or its "}") without its tag letter, which marks the block and is no part of
// what it says.
std::string SHOWNCOMMENT(const PASCALUNIT& U, const PASCALRANGE& C) {
  std::string T = COMMENTTEXT(U, C);
  if (C.FILE < 0 || T.empty()) return T;
  const std::string_view RAW =
      std::string_view(U.FILES[static_cast<std::size_t>(C.FILE)].TEXT).substr(C.FROM, C.TO - C.FROM);
  // The letters of the tags, in either case, as the core takes them (TAGLETTERAT).
  constexpr std::string_view TAGS = "ustvoifcdm", AFTER = " \t\r\n}";
  const unsigned LETTER = TAGLETTERAT(RAW.data(), RAW.data() + RAW.size());
  if (RAW.size() < 3 || RAW[0] != '{' || LETTER >= 26 ||
      TAGS.find(static_cast<char>('a' + LETTER)) == std::string_view::npos ||
      AFTER.find(RAW[2]) == std::string_view::npos || T[0] != RAW[1])
    return T;
  std::size_t N = 1;
  while (N < T.size() && (T[N] == ' ' || T[N] == '\t' || T[N] == '\n')) ++N;
  return T.erase(0, N);
}

// Whether a name in a declaration's text may link to a declaration of KIND at the unit's level.
bool LINKABLEKIND(std::uint8_t KIND) {
  switch (static_cast<PASCALKIND>(KIND)) {
    case PASCALKIND::CONSTANT:
    case PASCALKIND::TYPE:
    case PASCALKIND::OBJECTTYPE:
    case PASCALKIND::PROCEDURE:
    case PASCALKIND::FUNCTION:
      return true;
    default:
      return false;
  }
}

// A comparison of names in any letter case.
bool BLINDLESS(std::string_view A, std::string_view B) {
  const std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    const char X = SMALLLETTER(A[I]), Y = SMALLLETTER(B[I]);
    if (X != Y) return static_cast<unsigned char>(X) < static_cast<unsigned char>(Y);
  }
  return A.size() < B.size();
}

// The scanner's declarations on line LINE of the unit's own file, as places in R.DECLARATIONS.
std::pair<std::size_t, std::size_t> ONLINE(const UNITRESULT& R, std::uint32_t LINE) {
  const auto& DS = R.DECLARATIONS;
  const auto FIRST =
      std::lower_bound(DS.begin(), DS.end(), LINE,
                       [](const SITEDECLARATION& D, std::uint32_t L) { return D.LINE < L; });
  auto LAST = FIRST;
  while (LAST != DS.end() && LAST->LINE == LINE) ++LAST;
  return {static_cast<std::size_t>(FIRST - DS.begin()),
          static_cast<std::size_t>(LAST - DS.begin())};
}

// A unit's own name, else its core run's, else its folder's last part; in small letters.
std::string UNITNAMEOF(const UNIT& U, const UNITRESULT& R) {
  if (!R.APINAME.empty()) return SMALLLETTERS(R.APINAME);
  if (!R.UNITNAME.empty()) return SMALLLETTERS(R.UNITNAME);
  return SMALLLETTERS(U.REL.substr(U.REL.rfind('/') + 1));
}

// A path as the target of a link, with an anchor when one is given, as the pages escape it when
// they write it.
std::string ADDRESS(const std::string& ROOT, const std::string& PATH, std::string_view ANCHOR) {
  std::string S = ROOT + PATH;
  if (!ANCHOR.empty()) S += "#" + std::string(ANCHOR);
  return S;
}

// The 0-based starts of the lines of TEXT.
std::vector<std::size_t> LINESTARTS(std::string_view TEXT) {
  std::vector<std::size_t> S;
  S.reserve(static_cast<std::size_t>(std::count(TEXT.begin(), TEXT.end(), '\n')) + 1);
  S.push_back(0);
  for (std::size_t I = 0; I < TEXT.size(); ++I)
    if (TEXT[I] == '\n') S.push_back(I + 1);
  return S;
}

// Where NAME stands as a whole on the line of TEXT from FROM to the line's end: its first byte,
// or npos.
std::size_t NAMEAT(std::string_view TEXT, std::size_t FROM, std::string_view NAME) {
  const std::size_t END = std::min(TEXT.find('\n', FROM), TEXT.size());
  const bool WORD = !NAME.empty() && NAMEBYTE(NAME.front());
  for (std::size_t AT = TEXT.find(NAME, FROM);
       AT != std::string_view::npos && AT + NAME.size() <= END; AT = TEXT.find(NAME, AT + 1)) {
    if (!WORD) return AT;
    const bool BEFORE = AT > 0 && NAMEBYTE(TEXT[AT - 1]);
    const bool AFTER = AT + NAME.size() < TEXT.size() && NAMEBYTE(TEXT[AT + NAME.size()]);
    if (!BEFORE && !AFTER) return AT;
  }
  return std::string_view::npos;
}

std::string TEXTORNULL(bool GIVEN, std::string_view TEXT) {
  return GIVEN ? JSONTEXT(TEXT) : "null";
}

}  // namespace


std::vector<std::uint32_t> ANCHORNUMBERS(const PASCALUNIT& P) {
  std::vector<std::uint32_t> R;
  R.reserve(P.DECLARATIONS.size());
  ANCHORS SEEN;
  for (const PASCALDECLARATION& D : P.DECLARATIONS) {
    const std::string BASE =
        ANCHORBASE(D.NAME, P.OWNERS[static_cast<std::size_t>(D.OWNER)], ISOPERATOR(D));
    const std::string A = SEEN.NEXT(BASE);
    R.push_back(A.size() > BASE.size()
                    ? static_cast<std::uint32_t>(std::stoul(A.substr(BASE.size() + 1)))
                    : 0);
  }
  return R;
}

std::string APIANCHOR(const UNITRESULT& R, const APIDECLARATION& D) {
  std::string A = ANCHORBASE(R.APITEXT(D.NAME()), R.APITEXT(D.OWNER()),
                             D.KIND == static_cast<std::uint8_t>(PASCALKIND::OPERATOR));
  if (D.REPEAT != 0) A += "-" + std::to_string(D.REPEAT);
  return A;
}

std::string FIRSTLINE(std::string_view TEXT, std::size_t MOST) {
  TEXT = TEXT.substr(0, TEXT.find('\n'));
  if (TEXT.size() > MOST) {
    std::size_t N = MOST;
    while (N > 0 && (static_cast<unsigned char>(TEXT[N]) & 0xC0) == 0x80) --N;
    TEXT = TEXT.substr(0, N);
  }
  return std::string(TEXT);
}

int READAPI(SITESYSTEM& SYS, const UNIT& U, const INCLUDEROOTS& ROOTS, UNITRESULT& R,
            const std::vector<std::string>& TAGS) {
  if (!U.REFUSED.empty()) return 0;
  PASCALUNIT P;
  std::vector<std::string> SOURCES;
  {
    std::string BYTES;
    if (const int ERR = READSOURCEFILE(SYS, U.PATH, BYTES)) return ERR;
    SITEINCLUDES INCLUDES(SYS, ROOTS);
    P = READPASCAL(BYTES, U.PATH, INCLUDES);
    for (std::size_t K = 0; K < P.FILES.size(); ++K)
      SOURCES.push_back(K == 0 ? UNITSOURCENAME(U.REL, U.PATH)
                               : INCLUDES.SOURCENAMEOF(P.FILES[K].PATH));
  }
  R.READ = true;
  R.APINAME = P.NAME;
  R.USES = P.USES;
  for (const PASCALFILE& F : P.FILES) R.READFILES.push_back(F.PATH);
  R.SOURCENAMES = std::move(SOURCES);
  for (const PASCALNOTE& N : P.NOTES) R.NOTES.push_back(N.TEXT);
  R.NOTFOUND = static_cast<std::uint32_t>(P.NOTFOUND);
  const std::vector<std::uint32_t> NUMBERS = ANCHORNUMBERS(P);
  std::vector<bool> MATCHED(R.DECLARATIONS.size(), false);
  R.API.reserve(P.DECLARATIONS.size());
  for (std::size_t I = 0; I < P.DECLARATIONS.size(); ++I) {
    const PASCALDECLARATION& D = P.DECLARATIONS[I];
    const std::string& OWNER = P.OWNERS[static_cast<std::size_t>(D.OWNER)];
    APIDECLARATION A{};
    A.SETOWNER(R.KEEPAPITEXT(OWNER));
    A.SETNAME(R.KEEPAPITEXT(D.NAME));
    // The anchor is its base, or its base numbered: only the number is kept.
    A.REPEAT = NUMBERS[I];
    A.LINE = static_cast<std::uint32_t>(D.LINE);
    A.FILE = static_cast<std::uint16_t>(D.FILE);
    A.KIND = static_cast<std::uint8_t>(D.KIND);
    if (D.FILE == 0 && A.KIND < COUNTEDKINDS) {
      const auto [FROM, TO] = ONLINE(R, A.LINE);
      for (std::size_t K = FROM; K < TO; ++K) {
        const SITEDECLARATION& S = R.DECLARATIONS[K];
        if (MATCHED[K] || S.KIND != A.KIND || !SAMEBLIND(R.NAMEOF(S), D.NAME) ||
            !SAMEBLIND(R.OWNEROF(S), OWNER))
          continue;
        MATCHED[K] = true;
        A.COUNTED = true;
        A.DOCUMENTED = S.DOCUMENTED;
        A.PAGE = S.PAGE;
        if (K < TAGS.size() && !TAGS[K].empty())
          R.APITAGS.push_back(
              UNITRESULT::APITAG{static_cast<std::uint32_t>(I), R.KEEPAPITEXT(TAGS[K])});
        break;
      }
    }
    // The comment shown: the tag block's description, else the authors' comment.
    const std::string_view TAG = R.APITAGOF(I);
    A.SETCOMMENT(
        R.KEEPAPITEXT(FIRSTLINE(!TAG.empty() ? std::string(TAG) : SHOWNCOMMENT(P, D.COMMENT))));
    R.API.push_back(A);
  }
  return 0;
}

APISITE::APISITE(SITESYSTEM& SYS, const std::vector<UNIT>& UNITS,
                 const std::vector<UNITRESULT>& RESULTS, const READING& HOW)
    : SYS(SYS), UNITS(UNITS), RESULTS(RESULTS), HOW(HOW), INCLUDES(SYS, HOW.ROOTS) {
  NAMES.reserve(UNITS.size());
  LINKABLE.resize(UNITS.size());
  std::vector<std::pair<std::string, std::size_t>> BY;  // each source page and a unit that reads it
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const UNITRESULT& R = RESULTS[I];
    NAMES.push_back(UNITNAMEOF(UNITS[I], R));
    if (!HASPAGE(I)) continue;
    BYNAME[NAMES.back()].push_back(I);
    std::vector<std::uint32_t>& L = LINKABLE[I];
    for (std::uint32_t K = 0; K < R.API.size(); ++K)
      if (R.API[K].OWNERLENGTH == 0 && LINKABLEKIND(R.API[K].KIND)) L.push_back(K);
    std::stable_sort(L.begin(), L.end(), [&](std::uint32_t A, std::uint32_t B) {
      return BLINDLESS(R.APITEXT(R.API[A].NAME()), R.APITEXT(R.API[B].NAME()));
    });
    if (!HOW.NOSOURCE)
      for (const std::string& SRC : R.SOURCENAMES)
        if (!SRC.empty() && FITSONECALL(SOURCEPAGEOF(SRC))) BY.emplace_back(SOURCEPAGEOF(SRC), I);
  }
  // Each source page once, with the first unit that reads its file.
  std::sort(BY.begin(), BY.end());
  BY.erase(std::unique(BY.begin(), BY.end(),
                       [](const auto& A, const auto& B) { return A.first == B.first; }),
           BY.end());
  PLANNED.reserve(BY.size());
  PLANNEDBY.reserve(BY.size());
  for (auto& [NAME, UNIT] : BY) {
    PLANNED.push_back(std::move(NAME));
    PLANNEDBY.push_back(UNIT);
  }
}

bool APISITE::HASPAGE(std::size_t I) const {
  return UNITS[I].REFUSED.empty() && RESULTS[I].READ && HASAPIFILES(UNITS[I].REL);
}

std::vector<std::string> APISITE::FILES() const {
  std::vector<std::string> F;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    if (!HASPAGE(I)) continue;
    F.push_back(APIPAGEOF(UNITS[I].REL));
    F.push_back(UNITJSONOF(UNITS[I].REL));
  }
  F.insert(F.end(), PLANNED.begin(), PLANNED.end());
  return F;
}

long APISITE::USEDUNIT(std::size_t I, std::string_view NAME) const {
  const auto AT = BYNAME.find(SMALLLETTERS(NAME));
  if (AT == BYNAME.end()) return -1;
  const std::vector<std::size_t>& SAME = AT->second;
  const std::string HERE = JOINPATH(FOLDEROF(UNITS[I].PATH), ".");
  for (const std::size_t J : SAME)
    if (JOINPATH(FOLDEROF(UNITS[J].PATH), ".") == HERE) return static_cast<long>(J);
  for (const std::string& FOLDER : HOW.UNITPATH) {
    const std::string THERE = JOINPATH(FOLDER, ".");
    for (const std::size_t J : SAME)
      if (JOINPATH(FOLDEROF(UNITS[J].PATH), ".") == THERE) return static_cast<long>(J);
  }
  return static_cast<long>(SAME.front());
}

std::string_view APISITE::NAMEOF(std::size_t UNIT, std::uint32_t D) const {
  return RESULTS[UNIT].APITEXT(RESULTS[UNIT].API[D].NAME());
}

APISITE::FOUNDDECL APISITE::RESOLVE(const std::vector<long>& SCOPE, std::string_view NAME) const {
  for (const long J : SCOPE) {
    if (J < 0) continue;
    const std::vector<std::uint32_t>& L = LINKABLE[static_cast<std::size_t>(J)];
    const auto AT =
        std::lower_bound(L.begin(), L.end(), NAME, [&](std::uint32_t D, std::string_view N) {
          return BLINDLESS(NAMEOF(static_cast<std::size_t>(J), D), N);
        });
    if (AT != L.end() && SAMEBLIND(NAMEOF(static_cast<std::size_t>(J), *AT), NAME))
      return FOUNDDECL{J, *AT};
  }
  return FOUNDDECL{-1, 0};
}

// A unit read again for its pages: what the unit's pages show beside the entries, and what
// each entry is made from when it is written.
struct APISITE::READUNIT {
  std::size_t I = 0;
  UNITAPI A;  // the unit's share, its entries and source pages left out
  PASCALUNIT P;
  bool SAME = false;  // what the worker read is what is read now
  std::vector<std::uint32_t> NUMBERS;  // the numbers of the anchors, as ANCHORNUMBERS gives them
  std::vector<std::string> SOURCES;  // each file's source name, "" for none
  std::vector<long> SCOPE;           // the units its names are looked up in, in turn
  std::vector<std::size_t> PAGEFILES;  // the files whose source pages it makes
  // The address of a line of file FILE's source page from the API page, "" when it has none.
  std::string SOURCELINK(std::size_t FILE, int LINE) const {
    if (FILE >= A.FILESOURCES.size() || A.FILESOURCES[FILE].empty()) return {};
    return ADDRESS(A.PAGE.ROOT, A.FILESOURCES[FILE], LINE > 0 ? "L" + std::to_string(LINE) : "");
  }
};

FAILURE APISITE::READAGAIN(std::size_t I, std::unique_ptr<READUNIT>& READ) {
  READ = std::make_unique<READUNIT>();
  READUNIT& W = *READ;
  W.I = I;
  const UNIT& U = UNITS[I];
  const UNITRESULT& R = RESULTS[I];
  UNITAPI& OUT = W.A;
  APIUNITPAGE& PAGE = OUT.PAGE;
  const std::string APIPAGE = APIPAGEOF(U.REL);
  OUT.PAGEPATH = APIPAGE;
  OUT.JSONPATH = UNITJSONOF(U.REL);
  PAGE.ROOT = ROOTOF(APIPAGE);
  PAGE.PATH = SHOWNNAME(U.PATH);
  PAGE.UNITNAME = R.APINAME.empty() ? U.REL : R.APINAME;
  if (R.AT == OUTCOME::FATAL && !R.DIAGNOSTICS.empty())
    PAGE.FATAL = PAGE.PATH + ":" + std::to_string(R.DIAGNOSTICS.back().LINE) + ": " +
                 std::string(SHOWNKIND(ERRFATAL).WORD) + SHOWNNAME(R.DIAGNOSTICS.back().TEXT);
  PASCALUNIT& P = W.P;
  {
    std::string BYTES;
    // The site's steps fail on a source that its worker could read and it cannot.
    if (const int ERR = READSOURCEFILE(SYS, U.PATH, BYTES))
      return FILEFAILURE("read", U.PATH, ERR);
    P = READPASCAL(BYTES, U.PATH, INCLUDES, R.API.size());
  }
  // What the worker read is what the pages show of it; a unit changed since is shown as it is now,
  // without what only the worker knows.
  W.SAME = P.DECLARATIONS.size() == R.API.size();
  // The anchors' numbers are the worker's, as the names pages and the search link them.
  if (W.SAME) {
    W.NUMBERS.reserve(R.API.size());
    for (const APIDECLARATION& A : R.API) W.NUMBERS.push_back(A.REPEAT);
  } else {
    W.NUMBERS = ANCHORNUMBERS(P);
  }
  for (std::size_t K = 0; K < P.FILES.size(); ++K)
    W.SOURCES.push_back(K == 0 ? UNITSOURCENAME(U.REL, U.PATH)
                               : INCLUDES.SOURCENAMEOF(P.FILES[K].PATH));
  // Each file's source page, where the site has one.
  for (const std::string& SOURCE : W.SOURCES)
    OUT.FILESOURCES.push_back(
        !HOW.NOSOURCE && !SOURCE.empty() &&
                std::binary_search(PLANNED.begin(), PLANNED.end(), SOURCEPAGEOF(SOURCE))
            ? SOURCEPAGEOF(SOURCE)
            : std::string());
  PAGE.SOURCEPAGE = W.SOURCELINK(0, 0);
  PAGE.COMMENT = SHOWNCOMMENT(P, P.COMMENT);
  SCOPEOF(W);
  for (const PASCALNOTE& N : P.NOTES) PAGE.NOTES.push_back(N.TEXT);
  OUT.REL = U.REL;
  OUT.PAGES = R.PAGES;
  ROWSOF(W);
  return {};
}

void APISITE::SCOPEOF(READUNIT& W) const {
  const std::size_t I = W.I;
  const PASCALUNIT& P = W.P;
  APIUNITPAGE& PAGE = W.A.PAGE;
  // The scope of the unit's names: itself, its used units from the last, then System.
  W.SCOPE.push_back(static_cast<long>(I));
  for (const std::string& USED : P.USES) {
    const long J = USEDUNIT(I, USED);
    PAGE.USES.push_back(
        APIUSE{USED, J >= 0 && HASPAGE(static_cast<std::size_t>(J))
                         ? ADDRESS(PAGE.ROOT, APIPAGEOF(UNITS[static_cast<std::size_t>(J)].REL), "")
                         : std::string()});
  }
  for (auto AT = P.USES.rbegin(); AT != P.USES.rend(); ++AT) W.SCOPE.push_back(USEDUNIT(I, *AT));
  if (NAMES[I] != "system") W.SCOPE.push_back(USEDUNIT(I, "system"));
}

void APISITE::ROWSOF(READUNIT& W) const {
  const std::size_t I = W.I;
  const PASCALUNIT& P = W.P;
  const UNITRESULT& R = RESULTS[I];
  UNITAPI& OUT = W.A;
  for (std::size_t K = 0; K < P.FILES.size(); ++K)
    OUT.FILEPATHS.push_back(K == 0 ? std::string() : P.FILES[K].PATH);
  OUT.ROWS.reserve(P.DECLARATIONS.size());
  for (std::size_t K = 0; K < P.DECLARATIONS.size(); ++K) {
    const PASCALDECLARATION& D = P.DECLARATIONS[K];
    const APIDECLARATION* A = W.SAME ? &R.API[K] : nullptr;
    const bool DOCUMENTED = A != nullptr && A->DOCUMENTED;
    OUT.ROWS.push_back(UNITAPI::ROW{DOCUMENTED ? A->PAGE : std::uint16_t{0},
                                    static_cast<std::uint16_t>(D.FILE), DOCUMENTED,
                                    A != nullptr && A->COUNTED});
  }
  // The source pages of the files that this unit is the first to read.
  for (std::size_t K = 0; K < P.FILES.size() && !HOW.NOSOURCE; ++K) {
    if (W.SOURCES[K].empty()) continue;
    const std::string NAME = SOURCEPAGEOF(W.SOURCES[K]);
    const auto AT = std::lower_bound(PLANNED.begin(), PLANNED.end(), NAME);
    if (AT == PLANNED.end() || *AT != NAME) continue;
    if (PLANNEDBY[static_cast<std::size_t>(AT - PLANNED.begin())] != I) continue;
    W.PAGEFILES.push_back(K);
  }
}

std::string APISITE::ANCHOROF(const READUNIT& W, std::size_t K) {
  const PASCALDECLARATION& D = W.P.DECLARATIONS[K];
  std::string A = ANCHORBASE(D.NAME, W.P.OWNERS[static_cast<std::size_t>(D.OWNER)], ISOPERATOR(D));
  if (W.NUMBERS[K] != 0) A += "-" + std::to_string(W.NUMBERS[K]);
  return A;
}

APIHEAD APISITE::HEADOF(const READUNIT& W, std::size_t K) {
  const PASCALDECLARATION& D = W.P.DECLARATIONS[K];
  return APIHEAD{PASCALKINDNAME(D.KIND), D.NAME, W.P.OWNERS[static_cast<std::size_t>(D.OWNER)],
                 D.KIND == PASCALKIND::TYPE && RECORDTEXT(DECLARATIONTEXT(W.P, D))};
}

APIENTRY APISITE::ENTRYOF(const READUNIT& W, std::size_t K, bool FORPAGE) const {
  const PASCALUNIT& P = W.P;
  const UNIT& U = UNITS[W.I];
  const UNITRESULT& R = RESULTS[W.I];
  const std::string& ROOT = W.A.PAGE.ROOT;
  const PASCALDECLARATION& D = P.DECLARATIONS[K];
  APIENTRY E;
  E.KIND = PASCALKINDNAME(D.KIND);
  E.NAME = D.NAME;
  E.OWNER = P.OWNERS[static_cast<std::size_t>(D.OWNER)];
  E.ANCHOR = ANCHOROF(W, K);
  E.TEXT = DECLARATIONTEXT(P, D);
  E.COMMENT = SHOWNCOMMENT(P, D.COMMENT);
  E.LINE = D.LINE;
  const APIDECLARATION* A = W.SAME ? &R.API[K] : nullptr;
  if (A != nullptr) E.TAGDESCRIPTION = R.APITAGOF(K);
  if (!FORPAGE) return E;  // what the unit's index file shows
  E.VISIBILITY = PASCALVISIBILITYNAME(D.VISIBILITY);
  if (A != nullptr && A->DOCUMENTED && A->PAGE != 0)
    E.TAGPAGE = ADDRESS(ROOT, FRAMEDLINK(U.REL, std::string(R.PAGEOF(*A))), "");
  E.SOURCE = W.SOURCELINK(static_cast<std::size_t>(D.FILE), D.LINE);
  E.FILE = D.FILE == 0 ? std::string() : SHOWNNAME(P.FILES[static_cast<std::size_t>(D.FILE)].PATH);
  // The names in its text that resolve, but its own.
  bool OWN = false;
  LEXSPANREADER SPANS(E.TEXT);
  for (LEXSPAN S; SPANS.NEXT(S);) {
    if (S.CLASS != LEXCLASS::NAME) continue;
    const std::string_view WORD = std::string_view(E.TEXT).substr(S.FROM, S.TO - S.FROM);
    if (!OWN && SAMEBLIND(WORD, D.NAME)) {
      OWN = true;
      continue;
    }
    if (S.FROM > 0 && E.TEXT[S.FROM - 1] == '.') continue;  // a member or a unit's name
    const FOUNDDECL F = RESOLVE(W.SCOPE, WORD);
    if (F.UNIT < 0) continue;
    const std::size_t J = static_cast<std::size_t>(F.UNIT);
    const std::string ANCHOR = APIANCHOR(RESULTS[J], RESULTS[J].API[F.DECL]);
    E.LINKS.push_back(APILINK{S.FROM, S.TO,
                              J == W.I ? "#" + ANCHOR
                                       : ADDRESS(ROOT, APIPAGEOF(UNITS[J].REL), ANCHOR)});
  }
  return E;
}

SOURCEPAGE APISITE::SOURCEOF(const READUNIT& W, std::size_t K, std::string TEXT) const {
  const PASCALUNIT& P = W.P;
  const std::string NAME = SOURCEPAGEOF(W.SOURCES[K]);
  SOURCEPAGE S;
  S.ROOT = ROOTOF(NAME);
  S.PATH = SHOWNNAME(P.FILES[K].PATH);
  S.TEXT = std::move(TEXT);
  const std::vector<std::size_t> STARTS = LINESTARTS(S.TEXT);
  S.NAMES.reserve(static_cast<std::size_t>(
      std::count_if(P.DECLARATIONS.begin(), P.DECLARATIONS.end(),
                    [&](const PASCALDECLARATION& D) { return D.FILE == static_cast<int>(K); })));
  for (std::size_t J = 0; J < P.DECLARATIONS.size(); ++J) {
    const PASCALDECLARATION& D = P.DECLARATIONS[J];
    if (static_cast<std::size_t>(D.FILE) != K || D.LINE < 1 ||
        static_cast<std::size_t>(D.LINE) > STARTS.size())
      continue;
    std::size_t FROM = STARTS[static_cast<std::size_t>(D.LINE) - 1];
    if (D.TEXT.FILE == D.FILE && D.TEXT.FROM > FROM && D.TEXT.FROM < S.TEXT.size() &&
        S.TEXT.find('\n', FROM) >= D.TEXT.FROM)
      FROM = D.TEXT.FROM;
    const std::size_t AT = NAMEAT(S.TEXT, FROM, D.NAME);
    if (AT == std::string::npos) continue;
    S.NAMES.push_back(
        SOURCENAME{AT, AT + D.NAME.size(), ADDRESS(S.ROOT, W.A.PAGEPATH, ANCHOROF(W, J))});
  }
  std::sort(S.NAMES.begin(), S.NAMES.end(),
            [](const SOURCENAME& A, const SOURCENAME& B) { return A.FROM < B.FROM; });
  std::size_t KEPT = 0;
  for (std::size_t J = 0; J < S.NAMES.size(); ++J) {
    if (KEPT > 0 && S.NAMES[J].FROM < S.NAMES[KEPT - 1].TO) continue;  // overlapping
    if (KEPT != J) S.NAMES[KEPT] = std::move(S.NAMES[J]);
    ++KEPT;
  }
  S.NAMES.resize(KEPT);
  return S;
}

FAILURE APISITE::MAKE(std::size_t I, UNITAPI& OUT) {
  std::unique_ptr<READUNIT> W;
  if (auto WHY = READAGAIN(I, W); WHY) return WHY;
  OUT = W->A;
  for (std::size_t K = 0; K < W->P.DECLARATIONS.size(); ++K)
    OUT.PAGE.ENTRIES.push_back(ENTRYOF(*W, K, true));
  for (const std::size_t K : W->PAGEFILES)
    OUT.SOURCES.emplace_back(SOURCEPAGEOF(W->SOURCES[K]), SOURCEOF(*W, K, W->P.FILES[K].TEXT));
  return {};
}

FAILURE APISITE::WRITE(std::size_t I, APIPART PART, const PAGECOLOURS& C,
                       const APISTAGE& STAGE) {
  std::unique_ptr<READUNIT> W;
  if (auto WHY = READAGAIN(I, W); WHY) return WHY;
  const UNITAPI& A = W->A;
  if (PART != APIPART::OTHERS) {
    STAGE(A.PAGEPATH, [&](PAGEOUT& OUT) {
      WRITEAPIPAGE(
          A.PAGE, W->P.DECLARATIONS.size(), [&](std::size_t K) { return HEADOF(*W, K); },
          [&](std::size_t K) { return ENTRYOF(*W, K, true); }, C, OUT);
    });
  }
  if (PART == APIPART::PAGE) return {};
  STAGE(A.JSONPATH, [&](PAGEOUT& OUT) {
    WRITEUNITJSON(A, W->P.DECLARATIONS.size(), [&](std::size_t K) { return ENTRYOF(*W, K, false); },
                  OUT);
  });
  // The entries are written: each file's text goes on into its source page, not copied.
  for (const std::size_t K : W->PAGEFILES) {
    const SOURCEPAGE S = SOURCEOF(*W, K, std::move(W->P.FILES[K].TEXT));
    STAGE(SOURCEPAGEOF(W->SOURCES[K]), [&](PAGEOUT& OUT) { WRITESOURCEPAGE(S, C, OUT); });
  }
  return {};
}

void WRITEUNITJSON(const UNITAPI& A, PAGEOUT& OUT) {
  WRITEUNITJSON(A, A.PAGE.ENTRIES.size(), [&](std::size_t K) { return A.PAGE.ENTRIES[K]; }, OUT);
}

void WRITEUNITJSON(const UNITAPI& A, std::size_t N,
                   const std::function<APIENTRY(std::size_t K)>& ENTRYAT, PAGEOUT& OUT) {
  OUT += "{\"declarations\":[";
  for (std::size_t K = 0; K < N; ++K) {
    const APIENTRY E = ENTRYAT(K);
    const UNITAPI::ROW& W = A.ROWS[K];
    const std::string_view COMMENT = E.TAGDESCRIPTION.empty() ? E.COMMENT : E.TAGDESCRIPTION;
    OUT += K == 0 ? "\n" : ",\n";
    OUT += "{\"kind\":" + JSONTEXT(E.KIND) + ",\"name\":" + JSONTEXT(E.NAME) +
           ",\"owner\":" + TEXTORNULL(!E.OWNER.empty(), E.OWNER) +
           ",\"line\":" + std::to_string(E.LINE) +
           ",\"documented\":" + (W.DOCUMENTED ? "true" : "false") + ",\"page\":" +
           TEXTORNULL(W.PAGE != 0, W.PAGE != 0 ? A.REL + "/" + A.PAGES[W.PAGE - 1u] : "") +
           ",\"counted\":" + (W.COUNTED ? "true" : "false");
    OUT += ",\"text\":" + JSONTEXT(E.TEXT);
    OUT += ",\"comment\":" + TEXTORNULL(!COMMENT.empty(), COMMENT);
    OUT += ",\"file\":" + TEXTORNULL(W.FILE != 0, A.FILEPATHS[W.FILE]) +
           ",\"api\":" + JSONTEXT(A.PAGEPATH + "#" + E.ANCHOR) + ",\"source\":" +
           TEXTORNULL(!A.FILESOURCES[W.FILE].empty(),
                      A.FILESOURCES[W.FILE] + "#L" + std::to_string(E.LINE)) +
           "}";
  }
  OUT += "]}\n";
}

FAILURE WRITEAPI(APISITE& SITE, std::size_t I, const PAGECOLOURS& C, const APISTAGE& STAGE,
                 APIPART PART) {
  return SITE.HASPAGE(I) ? SITE.WRITE(I, PART, C, STAGE) : FAILURE{};
}
