// The records as bytes: a head line with the version, then numbers as four bytes (lowest first;
// a 64-bit number as two of them, low half first) and texts as their length and bytes. Each file
// is written in pieces (its head, each unit, the rest) and ends in a check that mixes in the check
// of each piece in turn. Each unit's result is kept as the pipe from a worker carries it (ENCODE),
// its inputs apart, and split in two: what the console, the summary and the coverage need stands
// in the records, what the site's own reading found in the file of results, which a run that
// writes nothing never reads.

#include "site/run/records.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "runtime/replace.h"
#include "site/includes.h"
#include "site/pages/addresses.h"
#include "site/wire.h"

namespace {

constexpr std::string_view RECORDSHEAD = "kavrin2a-site records 1\n";
constexpr std::string_view RESULTSHEAD = "kavrin2a-site results 2\n";

// A file changed less than this many nanoseconds before its run began may have changed again
// within the same tick of the file system's clock after it was looked at.
constexpr std::int64_t RACYSPAN = 1000000000;

// Who made a file of the site: a unit's run in its folder, or the unit's API and source pages.
enum : std::uint32_t { MADEBYRUN, MADEBYPAGES };
constexpr std::uint32_t NOUNIT = 0xFFFFFFFF;

// A stamp, or none (a file that could not be looked at): a first number of 2.
void PUTSTAMP(std::string& S, const FILESTAMP* F) {
  PUT32(S, F == nullptr ? 2 : F->REGULAR ? 1 : 0);
  const FILESTAMP NONE;
  const FILESTAMP& G = F == nullptr ? NONE : *F;
  PUT64(S, G.SIZE);
  PUT64(S, static_cast<std::uint64_t>(G.MTIME));
  PUT64(S, static_cast<std::uint64_t>(G.CTIME));
  PUT64(S, G.DEV);
  PUT64(S, G.INO);
}

// The records' bytes, taken from the front as BYTETAKER takes them, stamps too.
struct TAKER : BYTETAKER {
  // A stamp, false for none.
  bool STAMP(FILESTAMP& F) {
    const std::uint32_t KIND = N32();
    if (KIND > 2) GOOD = false;
    F.REGULAR = KIND == 1;
    F.SIZE = N64();
    F.MTIME = static_cast<std::int64_t>(N64());
    F.CTIME = static_cast<std::int64_t>(N64());
    F.DEV = N64();
    F.INO = N64();
    return KIND != 2;
  }
};

// A check of BYTES, eight at a time: to tell torn or damaged records, not to withstand forgery.
std::uint64_t CHECKOF(std::string_view BYTES) {
  std::uint64_t H = 0x9E3779B97F4A7C15ULL ^ BYTES.size();
  std::size_t I = 0;
  const auto MIX = [&H](std::uint64_t W) {
    H = (H ^ W) * 0xFF51AFD7ED558CCDULL;
    H ^= H >> 32;
  };
  for (; I + 8 <= BYTES.size(); I += 8) {
    std::uint64_t W;
    std::memcpy(&W, BYTES.data() + I, 8);
    MIX(W);
  }
  std::uint64_t LAST = 0;
  std::memcpy(&LAST, BYTES.data() + I, BYTES.size() - I);
  MIX(LAST);
  return H;
}

// The check of a file made of pieces: that of the pieces before PIECE with PIECE's mixed in.
std::uint64_t MIXCHECK(std::uint64_t SUM, std::string_view PIECE) {
  return SUM * 0x9E3779B97F4A7C15ULL + CHECKOF(PIECE);
}

// Moves what the site's own reading found of a unit from R to A, with the names of the pages its
// declarations point at, so that R keeps what the console, the summary and the coverage need.
void TAKEREADING(UNITRESULT& R, UNITRESULT& A) {
  A.READ = std::exchange(R.READ, false);
  A.APINAME = std::exchange(R.APINAME, {});
  A.USES = std::exchange(R.USES, {});
  A.READFILES = std::exchange(R.READFILES, {});
  A.SOURCENAMES = std::exchange(R.SOURCENAMES, {});
  A.NOTES = std::exchange(R.NOTES, {});
  A.API = std::exchange(R.API, {});
  A.APITEXTS = std::exchange(R.APITEXTS, {});
  A.APITAGS = std::exchange(R.APITAGS, {});
  A.PAGES = R.PAGES;
}

// Gives what TAKEREADING took back to R.
void GIVEREADING(UNITRESULT& A, UNITRESULT& R) {
  R.READ = A.READ;
  R.APINAME = std::move(A.APINAME);
  R.USES = std::move(A.USES);
  R.READFILES = std::move(A.READFILES);
  R.SOURCENAMES = std::move(A.SOURCENAMES);
  R.NOTES = std::move(A.NOTES);
  R.API = std::move(A.API);
  R.APITEXTS = std::move(A.APITEXTS);
  R.APITAGS = std::move(A.APITAGS);
}

// The result R as bytes, its inputs aside: what the records keep (OWN) and what the results
// keep (READING); gives back the check of both, made only when CHECK.
std::uint64_t ENCODEPARTS(UNITRESULT& R, std::string* OWN = nullptr, std::string* READING = nullptr,
                          bool CHECK = true) {
  std::string INPUTS = std::move(R.INPUTS);
  R.INPUTS.clear();
  UNITRESULT A;
  TAKEREADING(R, A);
  std::string O = ENCODE(R), W = CHECK || READING != nullptr ? ENCODE(A) : std::string();
  GIVEREADING(A, R);
  R.INPUTS = std::move(INPUTS);
  const std::uint64_t SUM = CHECK ? CHECKOF(O) * 31 + CHECKOF(W) : 0;
  if (OWN != nullptr) *OWN = std::move(O);
  if (READING != nullptr) *READING = std::move(W);
  return SUM;
}

std::string SMALL(std::string_view S) {
  std::string T(S);
  for (char& C : T)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return T;
}

// The names by which other units may mean the unit at PATH whose result is R, in small letters.
std::vector<std::string> NAMESOF(const std::string& PATH, const UNITRESULT& R) {
  std::string_view STEM = PATH;
  STEM.remove_prefix(STEM.rfind('/') == std::string_view::npos ? 0 : STEM.rfind('/') + 1);
  STEM = STEM.substr(0, STEM.rfind('.'));
  return {SMALL(R.APINAME), SMALL(R.UNITNAME), SMALL(STEM)};
}

// What tells a unit of one run from those of another: its path and its folder.
std::string UNITKEY(std::string_view PATH, std::string_view REL) {
  return std::string(PATH) + '\0' + std::string(REL);
}

// Marks in P.APIAGAIN each unit of UNITS that makes a source page that another unit made before
// (or none): the first unit of the site's order that reads its file.
void MARKNEWOWNERS(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                   RERUN& P) {
  std::unordered_set<std::string> CLAIMED;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    for (const std::string& SRC : RESULTS[I].SOURCENAMES) {
      if (SRC.empty() || !CLAIMED.insert(SRC).second) continue;
      const auto OLD = P.OLDOWNERS.find(SRC);
      if (OLD == P.OLDOWNERS.end() || OLD->second != UNITKEY(UNITS[I].PATH, UNITS[I].REL))
        P.APIAGAIN[I] = true;
    }
}

// The records of the last run as read.
struct OLDUNIT {
  std::string_view PATH, REL, REFUSED, INPUTS, RESULT;
  std::uint64_t HASH = 0;
};
struct OLDFILE {
  std::string_view PATH;
  std::uint32_t UNIT = NOUNIT, MADEBY = 0;
  bool THERE = false;
  FILESTAMP STAMP;
};
struct OLDRECORDS {
  std::string_view KEY;
  bool LEFTOVERS = false;  // the list names files that could not be removed
  FILESTAMP RESULTS;       // the stamp of the file of results as written, and its check
  std::uint64_t RESULTSCHECK = 0;
  std::vector<OLDUNIT> UNITS;
  std::vector<std::string_view> KEPT;
  std::vector<OLDFILE> FILES;
};

// The records of BYTES; false for bytes that are no whole records of this version.
bool PARSERECORDS(std::string_view BYTES, OLDRECORDS& R) {
  if (BYTES.size() < RECORDSHEAD.size() + 8 || BYTES.substr(0, RECORDSHEAD.size()) != RECORDSHEAD)
    return false;
  TAKER CHECK{{BYTES.substr(BYTES.size() - 8)}};
  const std::uint64_t SUM = CHECK.N64();
  const std::string_view BODY = BYTES.substr(0, BYTES.size() - 8);
  TAKER IN{{BODY.substr(RECORDSHEAD.size())}};
  // The check mixes in the pieces as they were written: the head, each unit, the rest.
  const auto PIECE = [&](const char* FROM) {
    return std::string_view(FROM, static_cast<std::size_t>(IN.REST.data() - FROM));
  };
  R.KEY = IN.BYTES();
  R.LEFTOVERS = IN.N32() != 0;
  if (!IN.STAMP(R.RESULTS)) return false;
  R.RESULTSCHECK = IN.N64();
  R.UNITS.resize(IN.COUNT(28));
  std::uint64_t MIXED = MIXCHECK(0, PIECE(BODY.data()));
  for (OLDUNIT& U : R.UNITS) {
    const char* FROM = IN.REST.data();
    for (std::string_view* T : {&U.PATH, &U.REL, &U.REFUSED, &U.INPUTS, &U.RESULT}) *T = IN.BYTES();
    U.HASH = IN.N64();
    if (!IN.GOOD) return false;
    MIXED = MIXCHECK(MIXED, PIECE(FROM));
  }
  const char* REST = IN.REST.data();
  R.KEPT.resize(IN.COUNT(4));
  for (std::string_view& K : R.KEPT) K = IN.BYTES();
  R.FILES.resize(IN.COUNT(56));
  for (OLDFILE& F : R.FILES) {
    F.PATH = IN.BYTES();
    F.UNIT = IN.N32();
    F.MADEBY = IN.N32();
    F.THERE = IN.STAMP(F.STAMP);
    if (F.UNIT != NOUNIT && F.UNIT >= R.UNITS.size()) IN.GOOD = false;
  }
  return IN.GOOD && IN.REST.empty() && MIXCHECK(MIXED, PIECE(REST)) == SUM;
}

// The parts of the units' results of BYTES, the file of results that OLD vouches for; false for
// bytes that are not that file.
bool PARSERESULTS(std::string_view BYTES, const OLDRECORDS& OLD,
                  std::vector<std::string_view>& PARTS, std::string_view& ORDER) {
  if (BYTES.size() < RESULTSHEAD.size() + 8 || BYTES.substr(0, RESULTSHEAD.size()) != RESULTSHEAD)
    return false;
  TAKER CHECK{{BYTES.substr(BYTES.size() - 8)}};
  const std::string_view BODY = BYTES.substr(0, BYTES.size() - 8);
  const std::uint64_t SUM = CHECK.N64();
  if (SUM != OLD.RESULTSCHECK) return false;
  TAKER IN{{BODY.substr(RESULTSHEAD.size())}};
  PARTS.resize(IN.COUNT(4));
  std::uint64_t MIXED = MIXCHECK(0, BODY.substr(0, RESULTSHEAD.size() + 4));
  for (std::string_view& P : PARTS) {
    const char* FROM = IN.REST.data();
    P = IN.BYTES();
    if (!IN.GOOD) return false;
    MIXED =
        MIXCHECK(MIXED, std::string_view(FROM, static_cast<std::size_t>(IN.REST.data() - FROM)));
  }
  const char* FROM = IN.REST.data();
  ORDER = IN.BYTES();
  MIXED = MIXCHECK(MIXED, std::string_view(FROM, static_cast<std::size_t>(IN.REST.data() - FROM)));
  return IN.GOOD && IN.REST.empty() && PARTS.size() == OLD.UNITS.size() && MIXED == SUM;
}

// What the paths of the inputs hold now, each looked at once.
class LOOKS {
 public:
  explicit LOOKS(SITESYSTEM& SYS) : SYS(SYS) {}
  // The stamp of PATH, through links; false when it cannot be looked at.
  bool AT(std::string_view PATH, FILESTAMP& F) {
    auto [IT, NEW] = SEEN.try_emplace(std::string(PATH));
    if (NEW)
      IT->second.first = SYS.STAMP(SITESYSTEM::CURRENT, IT->first, true, IT->second.second) == 0;
    F = IT->second.second;
    return IT->second.first;
  }

 private:
  SITESYSTEM& SYS;
  std::unordered_map<std::string, std::pair<bool, FILESTAMP>> SEEN;
};

// Whether the recorded INPUTS of a unit's run still hold: every file as it was, none of them
// changed near the moment the run began, and no regular file where none was.
bool INPUTSHOLD(std::string_view INPUTS, LOOKS& NOW) {
  TAKER IN{{INPUTS}};
  const auto MOMENT = static_cast<std::int64_t>(IN.N64());
  const std::uint32_t SEEN = IN.COUNT(48);
  if (!IN.GOOD || SEEN == 0) return false;
  for (std::uint32_t K = 0; K < SEEN; ++K) {
    const std::string_view PATH = IN.BYTES();
    FILESTAMP WAS, IS;
    if (!IN.STAMP(WAS) || !IN.GOOD || WAS.MTIME > MOMENT - RACYSPAN) return false;
    if (!NOW.AT(PATH, IS) || !(IS == WAS)) return false;
  }
  const std::uint32_t ABSENT = IN.COUNT(4);
  for (std::uint32_t K = 0; K < ABSENT; ++K) {
    const std::string_view PATH = IN.BYTES();
    FILESTAMP IS;
    if (!IN.GOOD || (NOW.AT(PATH, IS) && IS.REGULAR)) return false;
  }
  return IN.GOOD && IN.REST.empty();
}

// Marks what changed among the files of the site that the records name: a unit's file to be
// made again by its run or its pages, any other by the project's pages. OLDAT: the place of each
// recorded unit among the units of this run, or -1.
void CHECKFILES(const SITEFOLDER& S, const OLDRECORDS& OLD, const std::vector<long>& OLDAT,
                RERUN& P) {
  for (const OLDFILE& F : OLD.FILES) {
    FILESTAMP IS;
    const bool THERE = S.SYS->STAMP(S.FD, std::string(F.PATH), false, IS) == 0;
    if (THERE == F.THERE && (!THERE || IS == F.STAMP)) continue;
    const long I = F.UNIT == NOUNIT ? -1 : OLDAT[F.UNIT];
    if (I < 0) {
      P.PROJECTAGAIN = P.WHOLE = true;
    } else if (F.MADEBY == MADEBYRUN && !P.REDO[static_cast<std::size_t>(I)]) {
      // Its result as recorded, which the pages of the project were made from.
      const auto U = static_cast<std::size_t>(I);
      P.REDO[U] = true;
      P.OLDRESULTS[U] = std::move(P.RESULTS[U]);
      P.RESULTS[U] = UNITRESULT();
    } else if (F.MADEBY != MADEBYRUN)
      P.APIAGAIN[static_cast<std::size_t>(I)] = true;
  }
}

// Takes over the recorded unit O for the unit U at place I of this run.
bool TAKEUNIT(const OLDUNIT& O, const UNIT& U, std::size_t I, LOOKS& NOW, RERUN& P) {
  UNITRESULT R;
  if (!DECODE(O.RESULT, R)) return false;
  R.INPUTS = std::string(O.INPUTS);
  P.OLDHASH[I] = O.HASH;
  P.OLDNAMES[I] = NAMESOF(U.PATH, R);  // and the name of its "unit" line, once it is read
  if (!U.REFUSED.empty() || INPUTSHOLD(O.INPUTS, NOW)) {
    P.REDO[I] = false;
    P.RESULTS[I] = std::move(R);
  } else {
    P.OLDRESULTS[I] = std::move(R);
  }
  return true;
}

// Gives the units of this run that OLD recorded (OLDAT) what the site's own reading found in
// them, from the file of results that OLD vouches for: false when that file is not the one.
bool TAKEREADINGS(const SITEFOLDER& S, const OLDRECORDS& OLD, const std::vector<long>& OLDAT,
                  RERUN& P) {
  const std::string NAME(RESULTSNAME);
  FILESTAMP IS;
  std::string BYTES;
  bool FOUND = false;
  std::vector<std::string_view> PARTS;
  std::string_view ORDER;
  if (S.SYS->STAMP(S.FD, NAME, false, IS) != 0 || !(IS == OLD.RESULTS) ||
      S.SYS->READREGULAR(S.FD, NAME, BYTES, FOUND) != 0 || !FOUND ||
      !PARSERESULTS(BYTES, OLD, PARTS, ORDER))
    return false;
  P.OLDORDER = ORDER;
  for (std::size_t J = 0; J < OLDAT.size(); ++J) {
    const OLDUNIT& O = OLD.UNITS[J];
    UNITRESULT A;
    if (!DECODE(PARTS[J], A)) return false;
    // A source page went with the first unit that read its file.
    for (const std::string& SRC : A.SOURCENAMES)
      if (!SRC.empty()) P.OLDOWNERS.try_emplace(SRC, UNITKEY(O.PATH, O.REL));
    if (OLDAT[J] < 0) {
      UNITRESULT R;
      if (!DECODE(O.RESULT, R)) return false;
      GIVEREADING(A, R);
      for (std::string& NAME : NAMESOF(std::string(O.PATH), R)) P.GONENAMES.push_back(NAME);
      continue;
    }
    const auto I = static_cast<std::size_t>(OLDAT[J]);
    P.OLDNAMES[I].push_back(SMALL(A.APINAME));
    if (!P.REDO[I]) GIVEREADING(A, P.RESULTS[I]);
    else if (const auto WAS = P.OLDRESULTS.find(I); WAS != P.OLDRESULTS.end())
      GIVEREADING(A, WAS->second);
  }
  return true;
}

// Whether the units and kept folders of this run are those of OLD.
bool SAMESET(const OLDRECORDS& OLD, const std::vector<UNIT>& UNITS,
             const std::vector<std::string>& KEPT) {
  if (OLD.UNITS.size() != UNITS.size() || OLD.KEPT.size() != KEPT.size()) return false;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (OLD.UNITS[I].PATH != UNITS[I].PATH || OLD.UNITS[I].REL != UNITS[I].REL ||
        OLD.UNITS[I].REFUSED != UNITS[I].REFUSED)
      return false;
  return std::equal(KEPT.begin(), KEPT.end(), OLD.KEPT.begin());
}

// The unit and maker of each file of the site that a unit's run or pages make, by its path.
std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> MAKERS(
    const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> M;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const auto U = static_cast<std::uint32_t>(I);
    const std::string& REL = UNITS[I].REL;
    for (const std::string& NAME : RESULTS[I].FILES) M.try_emplace(REL + "/" + NAME, U, MADEBYRUN);
    M.try_emplace(APIPAGEOF(REL), U, MADEBYPAGES);
    M.try_emplace(UNITJSONOF(REL), U, MADEBYPAGES);
    // A source page goes with the first unit that reads its file.
    for (const std::string& SRC : RESULTS[I].SOURCENAMES)
      if (!SRC.empty()) M.try_emplace(SOURCEPAGEOF(SRC), U, MADEBYPAGES);
  }
  return M;
}

// Adds the files of the site, FILES and the list, to the records B: each one's path, its unit
// and maker, and its stamp as it is now.
void PUTFILES(const SITEFOLDER& S, const std::vector<UNIT>& UNITS,
              const std::vector<UNITRESULT>& RESULTS, std::vector<std::string> FILES,
              std::string& B) {
  const auto MADE = MAKERS(UNITS, RESULTS);
  // A list that names more or less than this run's makes the next run write it anew.
  FILES.emplace_back(MANIFESTNAME);
  PUT32(B, static_cast<std::uint32_t>(FILES.size()));
  for (const std::string& F : FILES) {
    const auto AT = MADE.find(F);
    FILESTAMP IS;
    const bool THERE = S.SYS->STAMP(S.FD, F, false, IS) == 0;
    PUTBYTES(B, F);
    PUT32(B, AT == MADE.end() ? NOUNIT : AT->second.first);
    PUT32(B, AT == MADE.end() ? MADEBYRUN : AT->second.second);
    PUTSTAMP(B, THERE ? &IS : nullptr);
  }
}

// Puts the pieces that PIECES writes in place as the file NAME of the site's folder DIR, and
// with STAMP gives back its stamp there; gives back the failed operation.
FAILURE PUTRECORDFILE(SITEFOLDER& S, const std::string& DIR, const std::string& NAME,
                      const std::function<void(const STAGER::PIECE&)>& PIECES, FILESTAMP* STAMP) {
  std::string_view OPERATION;
  if (const int ERR = S.FILES.STAGEPIECES(NAME, PIECES, OPERATION))
    return FILEFAILURE(OPERATION, DIR + "/" + NAME, ERR);
  std::string FAILED;
  if (const int ERR = S.FILES.PUTSTAGEDINPLACE(FAILED))
    return FILEFAILURE("create", DIR + "/" + FAILED, ERR);
  if (STAMP != nullptr)
    if (const int ERR = S.SYS->STAMP(S.FD, NAME, false, *STAMP))
      return FILEFAILURE("read", DIR + "/" + NAME, ERR);
  return {};
}

// Puts the file of what the site's own reading found in each unit of RESULTS in place in the
// site's folder DIR, written a unit at a time so that it is never held whole, and then the
// names' ORDER: CHECKS gets the check of each unit's whole result, STAMP and SUM those of the
// file. Gives back the failed operation.
FAILURE PUTRESULTS(SITEFOLDER& S, const std::string& DIR, std::vector<UNITRESULT>& RESULTS,
                   std::string_view ORDER, std::vector<std::uint64_t>& CHECKS, FILESTAMP& STAMP,
                   std::uint64_t& SUM) {
  CHECKS.assign(RESULTS.size(), 0);
  const std::function<void(const STAGER::PIECE&)> WRITE = [&](const STAGER::PIECE& TAKE) {
    std::string PIECE(RESULTSHEAD);
    PUT32(PIECE, static_cast<std::uint32_t>(RESULTS.size()));
    SUM = MIXCHECK(0, PIECE);
    TAKE(PIECE);
    for (std::size_t I = 0; I < RESULTS.size(); ++I) {
      std::string READING;
      CHECKS[I] = ENCODEPARTS(RESULTS[I], nullptr, &READING);
      PIECE.clear();
      PUTBYTES(PIECE, READING);
      SUM = MIXCHECK(SUM, PIECE);
      TAKE(PIECE);
    }
    PIECE.clear();
    PUTBYTES(PIECE, ORDER);
    SUM = MIXCHECK(SUM, PIECE);
    TAKE(PIECE);
    PIECE.clear();
    PUT64(PIECE, SUM);
    TAKE(PIECE);
  };
  return PUTRECORDFILE(S, DIR, std::string(RESULTSNAME), WRITE, &STAMP);
}

}  // namespace

UNITRESULT RECORDEDRUN(SITESYSTEM& SYS, const std::string& PATH,
                       const std::function<UNITRESULT()>& RUN) {
  const std::int64_t MOMENT = SYS.NOW();
  FILESTAMP OWN;
  const bool SEEN = SYS.STAMP(SITESYSTEM::CURRENT, PATH, true, OWN) == 0;
  INCLUDEPROBES PROBES;
  struct KEEPING {
    explicit KEEPING(INCLUDEPROBES* P) { KEEPINCLUDEPROBES(P); }
    ~KEEPING() { KEEPINCLUDEPROBES(nullptr); }
    KEEPING(const KEEPING&) = delete;
    KEEPING& operator=(const KEEPING&) = delete;
  };
  UNITRESULT R;
  {
    const KEEPING K(&PROBES);
    R = RUN();
  }
  if (!SEEN) return R;  // no inputs: the unit is documented again next time
  for (std::vector<std::string>* L : {&PROBES.PRESENT, &PROBES.ABSENT}) {
    std::sort(L->begin(), L->end());
    L->erase(std::unique(L->begin(), L->end()), L->end());
  }
  std::string B;
  PUT64(B, static_cast<std::uint64_t>(MOMENT));
  PUT32(B, static_cast<std::uint32_t>(1 + PROBES.PRESENT.size()));
  PUTBYTES(B, PATH);
  PUTSTAMP(B, &OWN);
  for (const std::string& P : PROBES.PRESENT) {
    FILESTAMP F;
    if (SYS.STAMP(SITESYSTEM::CURRENT, P, true, F) != 0) return R;
    PUTBYTES(B, P);
    PUTSTAMP(B, &F);
  }
  PUT32(B, static_cast<std::uint32_t>(PROBES.ABSENT.size()));
  for (const std::string& P : PROBES.ABSENT) PUTBYTES(B, P);
  R.INPUTS = std::move(B);
  return R;
}

std::string RUNKEY(SITESYSTEM& SYS, const OPTIONS& O, std::string_view SETTINGS) {
  std::string K;
  std::string HERE;
  FILESTAMP PROGRAM;
  // A program or a folder that cannot be told makes a key no later run holds.
  if (SYS.RESOLVEPATH(".", HERE) != 0 || SYS.PROGRAMSTAMP(PROGRAM) != 0)
    PUT64(K, static_cast<std::uint64_t>(SYS.NOW()));
  PUTSTAMP(K, &PROGRAM);
  PUTBYTES(K, HERE);
  PUTBYTES(K, O.DIR);
  PUTBYTES(K, O.INI);
  PUTBYTES(K, SETTINGS);
  PUT32(K, O.NOSOURCE ? 1 : 0);
  for (const std::vector<std::string>* L : {&O.PATHS, &O.INCLUDEPATH, &O.UNITPATH}) {
    PUT32(K, static_cast<std::uint32_t>(L->size()));
    for (const std::string& P : *L) PUTBYTES(K, P);
  }
  return K;
}

RERUN PLANRERUN(const SITEFOLDER& S, const std::string& KEY, const std::vector<UNIT>& UNITS,
                const std::vector<std::string>& KEPT) {
  const std::size_t N = UNITS.size();
  RERUN P;
  P.KEY = KEY;
  P.REDO.assign(N, true);
  P.APIAGAIN.assign(N, true);
  P.RESULTS.resize(N);
  P.OLDHASH.assign(N, 0);
  P.OLDNAMES.resize(N);
  std::string BYTES;
  bool FOUND = false;
  OLDRECORDS OLD;
  if (S.SYS->READREGULAR(S.FD, std::string(RECORDSNAME), BYTES, FOUND) != 0 || !FOUND ||
      !PARSERECORDS(BYTES, OLD) || OLD.KEY != KEY)
    return P;
  RERUN FULL = P;
  P.FOUND = true;
  P.PROJECTAGAIN = false;
  P.RESULTSSTAMP = OLD.RESULTS;
  P.RESULTSCHECK = OLD.RESULTSCHECK;
  P.SETCHANGED = !SAMESET(OLD, UNITS, KEPT);
  P.PROJECTAGAIN = P.SETCHANGED || OLD.LEFTOVERS;
  P.WHOLE = P.PROJECTAGAIN;
  P.APIAGAIN.assign(N, false);
  std::unordered_map<std::string, std::size_t> BYPATH;
  for (std::size_t J = 0; J < OLD.UNITS.size(); ++J) {
    const OLDUNIT& O = OLD.UNITS[J];
    BYPATH.try_emplace(UNITKEY(O.PATH, O.REL), J);
  }
  std::vector<long> OLDAT(OLD.UNITS.size(), -1);
  LOOKS NOW(*S.SYS);
  for (std::size_t I = 0; I < N; ++I) {
    const auto AT = BYPATH.find(UNITKEY(UNITS[I].PATH, UNITS[I].REL));
    if (AT == BYPATH.end() || OLD.UNITS[AT->second].REFUSED != UNITS[I].REFUSED) continue;
    if (!TAKEUNIT(OLD.UNITS[AT->second], UNITS[I], I, NOW, P)) return FULL;
    OLDAT[AT->second] = static_cast<long>(I);
  }
  CHECKFILES(S, OLD, OLDAT, P);
  bool ANY = P.SETCHANGED || P.PROJECTAGAIN;
  for (std::size_t I = 0; I < N; ++I) ANY = ANY || P.REDO[I] || P.APIAGAIN[I];
  // A run that writes nothing needs no more than the records hold; one that writes anything
  // needs every unit's reading for the pages.
  if (ANY && !TAKEREADINGS(S, OLD, OLDAT, P)) return FULL;
  return P;
}

bool SETTLERERUN(RERUN& P, const std::vector<UNIT>& UNITS, std::vector<UNITRESULT>& RESULTS) {
  const std::size_t N = RESULTS.size();
  if (!P.FOUND) {
    P.APIAGAIN.assign(N, true);
    P.PROJECTAGAIN = true;
    return true;
  }
  bool ANY = P.PROJECTAGAIN;
  // The names of units whose results changed, and of those gone.
  std::unordered_set<std::string> CHANGED(P.GONENAMES.begin(), P.GONENAMES.end());
  for (std::size_t I = 0; I < N; ++I) {
    if (!P.REDO[I]) continue;
    ANY = true;
    P.APIAGAIN[I] = true;
    if (ENCODEPARTS(RESULTS[I]) == P.OLDHASH[I]) continue;
    P.PROJECTAGAIN = true;
    P.CHANGED.push_back(I);
    P.WHOLE = P.WHOLE || P.OLDRESULTS.count(I) == 0;
    for (const std::string& NAME : P.OLDNAMES[I]) CHANGED.insert(NAME);
    // The new names: a unit that now takes a name may be the one another unit means by it.
    CHANGED.insert(SMALL(RESULTS[I].APINAME));
    CHANGED.insert(SMALL(RESULTS[I].UNITNAME));
  }
  CHANGED.erase("");
  if (ANY) MARKNEWOWNERS(UNITS, RESULTS, P);
  const bool SYSTEM = CHANGED.count("system") != 0;
  for (std::size_t I = 0; I < N; ++I) {
    ANY = ANY || P.APIAGAIN[I];
    if (P.APIAGAIN[I] || CHANGED.empty()) continue;
    bool USES = SYSTEM;
    for (const std::string& U : RESULTS[I].USES) USES = USES || CHANGED.count(SMALL(U)) != 0;
    P.APIAGAIN[I] = USES;
  }
  return ANY;
}

FAILURE WRITERECORDS(SITEFOLDER& S, const std::string& DIR, const std::string& KEY,
                     const std::vector<UNIT>& UNITS, std::vector<UNITRESULT>& RESULTS,
                     const std::vector<std::string>& KEPT, const std::vector<std::string>& FILES,
                     bool LEFTOVERS, const RERUN& P) {
  std::vector<std::uint64_t> CHECKS = P.OLDHASH;
  FILESTAMP RESULTSSTAMP = P.RESULTSSTAMP;
  std::uint64_t RESULTSCHECK = P.RESULTSCHECK;
  // When every unit's result is the one recorded the file of results stays as it is.
  if (!P.FOUND || P.PROJECTAGAIN)
    if (auto WHY = PUTRESULTS(S, DIR, RESULTS, P.NEWORDER, CHECKS, RESULTSSTAMP, RESULTSCHECK);
        WHY)
      return WHY;
  // Written a unit at a time too.
  const std::function<void(const STAGER::PIECE&)> WRITE = [&](const STAGER::PIECE& TAKE) {
    std::uint64_t SUM = 0;
    std::string B(RECORDSHEAD);
    const auto GIVE = [&] {
      SUM = MIXCHECK(SUM, B);
      TAKE(B);
      B.clear();
    };
    PUTBYTES(B, KEY);
    PUT32(B, LEFTOVERS ? 1 : 0);
    PUTSTAMP(B, &RESULTSSTAMP);
    PUT64(B, RESULTSCHECK);
    PUT32(B, static_cast<std::uint32_t>(UNITS.size()));
    GIVE();
    for (std::size_t I = 0; I < UNITS.size(); ++I) {
      std::string OWN;
      ENCODEPARTS(RESULTS[I], &OWN, nullptr, false);
      const std::string& INPUTS = RESULTS[I].INPUTS;
      for (const std::string* T : {&UNITS[I].PATH, &UNITS[I].REL, &UNITS[I].REFUSED, &INPUTS})
        PUTBYTES(B, *T);
      PUTBYTES(B, OWN);
      PUT64(B, CHECKS[I]);
      GIVE();
    }
    PUT32(B, static_cast<std::uint32_t>(KEPT.size()));
    for (const std::string& K : KEPT) PUTBYTES(B, K);
    PUTFILES(S, UNITS, RESULTS, FILES, B);
    GIVE();
    PUT64(B, SUM);
    TAKE(B);
  };
  return PUTRECORDFILE(S, DIR, std::string(RECORDSNAME), WRITE, nullptr);
}
