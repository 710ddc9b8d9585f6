// New files written whole, without a name or under temporary names, and put in place together.

#include "runtime/replace.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/ascii.h"
#include "runtime/lock.h"
#include "runtime/platform.h"
#include "runtime/slots.h"

namespace {

// A new file on its way. One whose name was free when it was checked is made without a name
// where the system can, and kept open until it takes its name; any other is written under
// TEMPORARYNAME(N, false) and closed. While a named one is put in place the old file waits under
// a temporary name: the new file's own once the two are exchanged (SWAPPED), or
// TEMPORARYNAME(N, true) where they cannot be (OLDASIDE, then INPLACE).
enum STAGE { WRITTEN, OLDASIDE, INPLACE, SWAPPED, DONE };
struct STAGED {
  std::string NAME;
  unsigned N;
  STAGE AT;
  int HANDLE;  // the open file that has no name yet, or -1
};

// The mark stands in the folder from before the first temporary name of a run is taken until
// the last is gone, so a later run finds what a killed one left by looking for the mark alone.
std::string MARK() { return TEMPORARYNAME(0, false); }

// What the names checked for new files held when they were checked, in the order checked: files
// are staged and put in place in that order, so each is looked up where the last one was found.
// A name that changes meanwhile costs at most a file written again.
struct CHECKED {
  std::string NAME;
  NAMEKIND KIND;
  long long SIZE;  // of a regular file; UNKNOWNSIZE where a listing told the kind alone
};
constexpr long long UNKNOWNSIZE = -1;

// The longest name that every folder takes; a longer one is looked at by itself, so that a folder
// that refuses it says so when it is checked.
constexpr std::size_t LONGESTNAME = 255;

// The hash of NAME in small letters; false for a name of other than ASCII characters.
bool SMALLHASH(std::string_view NAME, std::uint32_t& HASH) {
  HASH = 2166136261u;
  unsigned char ALL = 0;
  for (const char C : NAME) {
    ALL |= static_cast<unsigned char>(C);
    HASH = (HASH ^ static_cast<unsigned char>(SMALLLETTER(C))) * 16777619u;
  }
  return ALL < 0x80;
}

// What a stager told its platform of the names it is about to create: the files, the temporary
// numbers from 1 up to UPTO (both names of each), and the mark.
struct TOLDSTATE {
  std::vector<std::string> FILES;
  unsigned UPTO = 0;
  bool MARK = false;
};

bool WASTOLD(const TOLDSTATE& T, const std::string& NAME) {
  return std::find(T.FILES.begin(), T.FILES.end(), NAME) != T.FILES.end();
}

// What is told next: NAMES, of which the first FILES are files, and the numbers up to UPTO.
struct TELLING {
  std::vector<std::string> NAMES;
  std::size_t FILES = 0;
  unsigned UPTO = 0;
};

// The temporary names of this process.
std::string OWNTEMPORARY(unsigned N, bool OLD) { return TEMPORARYNAME(N, OLD); }

// Adds to T the temporary names (as NAMED gives them) after those told in WAS up to its UPTO, and
// the mark when WAS has not told it.
void ADDTEMPORARIES(const TOLDSTATE& WAS, TELLING& T,
                    const std::function<std::string(unsigned, bool)>& NAMED = OWNTEMPORARY) {
  for (unsigned N = WAS.UPTO + 1; N <= T.UPTO; ++N) {
    T.NAMES.push_back(NAMED(N, false));
    T.NAMES.push_back(NAMED(N, true));
  }
  if (!WAS.MARK) T.NAMES.push_back(MARK());
}

// What to tell, after WAS and with NEXT the next temporary number, of the files NAMES: those not
// told yet, once each, with a temporary number for each beyond those that may have been taken.
TELLING TELLINGFILES(const TOLDSTATE& WAS, unsigned NEXT, const std::vector<std::string>& NAMES,
                     const std::function<std::string(unsigned, bool)>& NAMED = OWNTEMPORARY) {
  TELLING T;
  for (const std::string& NAME : NAMES)
    if (!WASTOLD(WAS, NAME) && std::find(T.NAMES.begin(), T.NAMES.end(), NAME) == T.NAMES.end())
      T.NAMES.push_back(NAME);
  T.FILES = T.NAMES.size();
  if (T.FILES == 0) return T;
  T.UPTO = std::max(WAS.UPTO, NEXT - 1) + static_cast<unsigned>(T.FILES);
  ADDTEMPORARIES(WAS, T, NAMED);
  return T;
}

void RECORDTOLD(TOLDSTATE& WAS, const TELLING& T) {
  WAS.FILES.insert(WAS.FILES.end(), T.NAMES.begin(),
                   T.NAMES.begin() + static_cast<std::ptrdiff_t>(T.FILES));
  WAS.UPTO = std::max(WAS.UPTO, T.UPTO);
  WAS.MARK = true;
}

}  // namespace

// What one stager keeps, and the steps that work on it.
struct STAGER::STATE {
  // The platform of the files: the one given (USE) or, until then, the installed one.
  PLATFORM* ON = nullptr;
  PLATFORM& THE() const { return ON != nullptr ? *ON : THEPLATFORM(); }

  std::vector<STAGED> FILES;
  unsigned NEXTNUMBER = 1;

  // What the system can do, until it shows otherwise: make files without a name and give them one
  // later, and exchange two names in one step.
  bool UNNAMED = true;
  bool EXCHANGES = true;
  bool MARKED = false;  // the mark stands, made by this stager

  std::vector<CHECKED> KNOWN;
  std::size_t LASTFOUND = 0;

  // What a listing of the folder showed (LISTFORCHECKS): its names, found by a hash of the name in
  // small letters, so that a name whose letters differ from a listed one in case alone is looked at
  // by itself, for a file system that takes such names for one. A listing that holds a name of
  // other than ASCII characters is not kept, as such names may be taken for one of ASCII letters.
  std::vector<LISTED> LISTING;
  std::vector<std::uint32_t> SLOTS;  // 1 + the index into LISTING, or 0 for none; a power of 2
  bool HAVELISTING = false;

  // What the platform was told (TELL).
  TOLDSTATE TOLD;

  // Bytes of the stager's own to read old files into, grown as a larger one comes.
  std::unique_ptr<char[]> OWN;
  std::size_t OWNROOM = 0;

  int MAKEMARK() {
    if (MARKED) return 0;
    PLATFORM& P = THE();
    int H = -1;
    int ERR = P.CREATENEW(MARK(), H);
    if (ERR == 0) ERR = P.CLOSE(H);
    if (ERR == EEXIST) ERR = 0;  // whatever stands there is looked for all the same
    MARKED = ERR == 0;
    return ERR;
  }

  void DROPMARK() {
    if (MARKED) THE().REMOVE(MARK());
    MARKED = false;
  }

  // Keeps what a name held when it was checked; where it is kept.
  const CHECKED* KEEP(CHECKED C) {
    KNOWN.push_back(std::move(C));
    return &KNOWN[(LASTFOUND = KNOWN.size() - 1)];
  }

  const CHECKED* KNOWNAS(const std::string& NAME) {
    for (std::size_t K = 0; K < KNOWN.size(); ++K) {
      const std::size_t AT = (LASTFOUND + K) % KNOWN.size();
      if (KNOWN[AT].NAME == NAME) return &KNOWN[(LASTFOUND = AT)];
    }
    return nullptr;
  }

  // What NAME holds by the listing, kept as though it had been looked at (WAS); false where the
  // listing cannot tell.
  bool FROMLISTING(const std::string& NAME, const CHECKED*& WAS) {
    std::uint32_t HASH;
    if (!HAVELISTING || NAME.size() > LONGESTNAME || !SMALLHASH(NAME, HASH)) return false;
    const LISTED* FOUND = nullptr;
    const std::size_t MASK = SLOTS.size() - 1;
    for (std::size_t K = HASH & MASK; SLOTS[K] != 0; K = (K + 1) & MASK) {
      const LISTED& E = LISTING[SLOTS[K] - 1];
      if (!SAMEBLIND(E.NAME, NAME)) continue;
      if (FOUND != nullptr || E.NAME != NAME) return false;
      FOUND = &E;
    }
    WAS = KEEP(CHECKED{NAME, FOUND != nullptr ? FOUND->KIND : NAMEKIND::NONE, UNKNOWNSIZE});
    return true;
  }

  // Tells the platform of T, and keeps what it was told: 0 or the platform's answer.
  int TELL(const TELLING& T) {
    if (T.NAMES.empty()) return 0;
    if (int ERR = THE().CREATING(T.NAMES)) return ERR;
    RECORDTOLD(TOLD, T);
    return 0;
  }

  // Before NAME is created for a file: the platform learns of it and of every name checked so far.
  int TELLCOMING(const std::string& NAME) {
    if (!THE().WANTSCREATING() || WASTOLD(TOLD, NAME)) return 0;
    std::vector<std::string> NAMES;
    NAMES.reserve(KNOWN.size() + 1);
    for (const CHECKED& C : KNOWN) NAMES.push_back(C.NAME);
    NAMES.push_back(NAME);
    return TELL(TELLINGFILES(TOLD, NEXTNUMBER, NAMES));
  }

  // Before the temporary number N is taken: the platform learns of it, with more to spare, when
  // it has not yet.
  int TELLNUMBER(unsigned N) {
    if (!THE().WANTSCREATING() || N <= TOLD.UPTO) return 0;
    TELLING T;
    T.UPTO = std::max(N, 2 * TOLD.UPTO);
    ADDTEMPORARIES(TOLD, T);
    return TELL(T);
  }

  // Looks at what NAME holds and keeps it (WAS): 0, or the error of the look.
  int EXAMINED(const std::string& NAME, const CHECKED*& WAS) {
    NAMEKIND KIND;
    long long SIZE = 0;
    if (int ERR = THE().EXAMINE(NAME, KIND, SIZE)) return ERR;
    WAS = KEEP(CHECKED{NAME, KIND, SIZE});
    return 0;
  }

  // What NAME holds, from its check or, for a name not checked, looked at now and kept as though
  // it had been; null when it cannot be looked at.
  const CHECKED* LOOKEDAT(const std::string& NAME) {
    const CHECKED* WAS = KNOWNAS(NAME);
    return WAS != nullptr || EXAMINED(NAME, WAS) == 0 ? WAS : nullptr;
  }

  // Whether the regular file that WAS saw holds exactly BYTES. Anything that cannot be read counts
  // as different, so that it is replaced, and so does a name that held no such file.
  bool HOLDS(const CHECKED& WAS, std::string_view BYTES) {
    if (WAS.KIND != NAMEKIND::REGULAR || BYTES.size() >= (1u << 30) ||
        (WAS.SIZE != UNKNOWNSIZE && WAS.SIZE != static_cast<long long>(BYTES.size())))
      return false;
    PLATFORM& P = THE();
    int H = -1;
    if (P.OPENPLAIN(WAS.NAME, H) != 0) return false;
    // One byte more is asked for than the file should hold: a regular file gives fewer only at
    // its end, so one read tells both its bytes and that no more follow. Whatever else has taken
    // the name meanwhile is read the same way and will differ.
    char* const OLD = ROOM(BYTES.size() + 1);
    int GOT = 0;
    const bool SAME = P.READ(H, OLD, static_cast<int>(BYTES.size()) + 1, GOT) == 0 &&
                      GOT == static_cast<int>(BYTES.size()) &&
                      (BYTES.empty() || std::memcmp(OLD, BYTES.data(), BYTES.size()) == 0);
    P.CLOSE(H);
    return SAME;
  }

  // Room of the stager's own for at least SIZE bytes.
  char* ROOM(std::size_t SIZE) {
    if (OWNROOM < SIZE) {
      OWNROOM = std::max(SIZE, 2 * OWNROOM);
      OWN = std::make_unique_for_overwrite<char[]>(OWNROOM);
    }
    return OWN.get();
  }

  // Reads up to SIZE bytes of the file of handle H from the byte AT on into BUF, as many as
  // there are: 0 or the error, and in GOT how many were read.
  int READFROM(int H, long long AT, char* BUF, std::size_t SIZE, std::size_t& GOT) {
    GOT = 0;
    while (GOT < SIZE) {
      const int ASK = static_cast<int>(std::min<std::size_t>(SIZE - GOT, 1u << 30));
      int N = 0;
      if (int ERR = THE().READAT(H, AT + static_cast<long long>(GOT), BUF + GOT, ASK, N))
        return ERR;
      if (N == 0) break;
      GOT += static_cast<std::size_t>(N);
    }
    return 0;
  }

  // Whether the file of handle H holds BYTES from the byte AT on; one that cannot be read does
  // not.
  bool AGREES(int H, long long AT, std::string_view BYTES) {
    char* const OLD = ROOM(BYTES.size());
    std::size_t GOT = 0;
    return READFROM(H, AT, OLD, BYTES.size(), GOT) == 0 && GOT == BYTES.size() &&
           std::memcmp(OLD, BYTES.data(), BYTES.size()) == 0;
  }

  // Whether the file of handle H ends at the byte AT.
  bool ENDSAT(int H, long long AT) {
    char ONE;
    std::size_t GOT = 1;
    return READFROM(H, AT, &ONE, 1, GOT) == 0 && GOT == 0;
  }

  // Copies the first SIZE bytes of the file of handle FROM to the new file of handle TO.
  int COPYSTART(int FROM, int TO, long long SIZE) {
    constexpr std::size_t STEP = 1u << 16;
    char* const BUF = ROOM(STEP);
    for (long long AT = 0; AT < SIZE;) {
      std::size_t GOT = 0;
      const auto ASK = static_cast<std::size_t>(std::min<long long>(SIZE - AT, STEP));
      if (int ERR = READFROM(FROM, AT, BUF, ASK, GOT)) return ERR;
      if (GOT < ASK) return EIO;  // the old file was cut short meanwhile
      if (int ERR = THE().WRITE(TO, std::string_view(BUF, GOT))) return ERR;
      AT += static_cast<long long>(GOT);
    }
    return 0;
  }

  // Takes the next free temporary name with TAKE (which answers EEXIST for a name that is taken,
  // else 0 or its error), the folder being marked first; the name's number.
  template <typename FN>
  int TAKETEMPORARY(unsigned& N, FN&& TAKE) {
    if (int ERR = TELLNUMBER(NEXTNUMBER)) return ERR;
    if (int ERR = MAKEMARK()) return ERR;
    for (int TRY = 0; TRY < 1000; ++TRY) {
      if (int ERR = TELLNUMBER(NEXTNUMBER)) return ERR;
      N = NEXTNUMBER++;
      const int ERR = TAKE(TEMPORARYNAME(N, false));
      if (ERR != EEXIST) return ERR;
    }
    return EEXIST;
  }

  // Creates a new temporary file; its number and handle.
  int CREATETEMPORARY(unsigned& N, int& H) {
    return TAKETEMPORARY(N,
                         [&](const std::string& NAME) { return THE().CREATENEW(NAME, H); });
  }

  // Gives the file without a name of handle H a temporary name; its number.
  int NAMETEMPORARY(int H, unsigned& N) {
    return TAKETEMPORARY(N,
                         [&](const std::string& NAME) { return THE().NAMEFILE(H, NAME); });
  }

  // Lets go of the new file of F that is not in place: closed when it has no name, else removed.
  void THROWAWAY(const STAGED& F) {
    if (F.HANDLE >= 0)
      THE().CLOSE(F.HANDLE);
    else
      THE().REMOVE(TEMPORARYNAME(F.N, false));
  }

  // Forgets an earlier staged file of NAME, throwing its new file away.
  void UNSTAGE(const std::string& NAME) {
    for (auto IT = FILES.begin(); IT != FILES.end(); ++IT) {
      if (IT->NAME != NAME || IT->AT != WRITTEN) continue;
      THROWAWAY(*IT);
      FILES.erase(IT);
      return;
    }
  }

  // Ends the writing of the new file F of handle H, which the writing answered ERR for: a named
  // file is closed now, one without a name stays open until named. F is staged when all went
  // well, else thrown away; the answer is 0 or the first error.
  int FINISHSTAGED(STAGED& F, int H, int ERR) {
    if (F.HANDLE < 0) {
      const int CLOSEERR = THE().CLOSE(H);
      if (ERR == 0) ERR = CLOSEERR;
    }
    if (ERR != 0) {
      THROWAWAY(F);
      return ERR;
    }
    FILES.push_back(std::move(F));
    return 0;
  }

  // Makes the new file that BYTES are written to: for a name that was free when checked, one
  // without a name where the system makes such files.
  int CREATESTAGED(const std::string& NAME, STAGED& F, int& H) {
    const CHECKED* WAS = KNOWNAS(NAME);
    if (WAS != nullptr && WAS->KIND == NAMEKIND::NONE && UNNAMED) {
      if (THE().CREATEUNNAMED(H) == 0) {
        F.HANDLE = H;
        return 0;
      }
      UNNAMED = false;
    }
    return CREATETEMPORARY(F.N, H);
  }

  // For a system that makes files without a name but cannot name them: the bytes of F's file are
  // read back into a new temporary file, which F then stands for.
  int COPYTOTEMPORARY(STAGED& F) {
    PLATFORM& P = THE();
    unsigned N = 0;
    int H = -1;
    if (int ERR = CREATETEMPORARY(N, H)) return ERR;
    char BUF[16384];
    int ERR = 0;
    for (long long AT = 0;;) {
      int GOT = 0;
      if ((ERR = P.READAT(F.HANDLE, AT, BUF, sizeof BUF, GOT)) != 0 || GOT == 0) break;
      if ((ERR = P.WRITE(H, std::string_view(BUF, static_cast<std::size_t>(GOT)))) != 0) break;
      AT += GOT;
    }
    const int CLOSEERR = P.CLOSE(H);
    P.CLOSE(F.HANDLE);
    F.HANDLE = -1;
    F.N = N;  // the temporary file goes when F is thrown away
    return ERR != 0 ? ERR : CLOSEERR;
  }

  // Puts one staged file in place.
  int PUTINPLACE(STAGED& F) {
    PLATFORM& P = THE();
    NAMEKIND KIND;
    long long SIZE = 0;
    if (F.HANDLE >= 0) {
      int ERR = P.NAMEFILE(F.HANDLE, F.NAME);
      if (ERR == 0) {
        P.CLOSE(F.HANDLE);  // the file is whole and has its name: nothing is left to fail
        F.HANDLE = -1;
        F.AT = DONE;
        return 0;
      }
      if (ERR == EEXIST) {
        // Taken since it was checked: the new file takes a temporary name and replaces what took
        // it, as any other.
        if ((ERR = NAMETEMPORARY(F.HANDLE, F.N)) != 0) return ERR;
        P.CLOSE(F.HANDLE);
        F.HANDLE = -1;
      } else if (ERR == ENOENT || ERR == EPERM) {
        UNNAMED = false;  // no file without a name can be named here
        if ((ERR = COPYTOTEMPORARY(F)) != 0) return ERR;
      } else {
        return ERR;
      }
      if ((ERR = P.EXAMINE(F.NAME, KIND, SIZE)) != 0) return ERR;
    } else if (const CHECKED* WAS = KNOWNAS(F.NAME)) {
      KIND = WAS->KIND;
    } else if (int ERR = P.EXAMINE(F.NAME, KIND, SIZE)) {
      return ERR;
    }
    if (KIND == NAMEKIND::DIRECTORY) return EISDIR;
    const std::string NEW = TEMPORARYNAME(F.N, false);
    // An old file is exchanged with the new one, so that the name is never free, and then removed.
    // A name is never replaced by renaming onto it: on some file systems that forces the new
    // file's data out to the disk at once, which costs more than the whole run.
    if (KIND != NAMEKIND::NONE && EXCHANGES) {
      const int ERR = P.EXCHANGE(NEW, F.NAME);
      if (ERR == 0) {
        F.AT = SWAPPED;
        if (int GONE = P.REMOVE(NEW)) return GONE;
        F.AT = DONE;
        return 0;
      }
      if (ERR == EINVAL || ERR == ENOSYS || ERR == EOPNOTSUPP)
        EXCHANGES = false;  // the old file is set aside below
      else if (ERR == ENOENT)
        KIND = NAMEKIND::NONE;  // gone by now: the name is free
      else
        return ERR;
    }
    // Where names cannot be exchanged, the old file is set aside first. One that is gone by now
    // leaves the name free.
    const std::string OLD = TEMPORARYNAME(F.N, true);
    bool ASIDE = false;
    if (KIND != NAMEKIND::NONE) {
      const int ERR = P.RENAME(F.NAME, OLD);
      if (ERR != 0 && ERR != ENOENT) return ERR;
      ASIDE = ERR == 0;
      if (ASIDE) F.AT = OLDASIDE;
    }
    if (int ERR = P.RENAME(NEW, F.NAME)) return ERR;  // the old file gets its name back on discard
    F.AT = INPLACE;
    if (ASIDE)
      if (int ERR = P.REMOVE(OLD)) return ERR;
    F.AT = DONE;
    return 0;
  }
};


// The live stagers are linked first the one made last: every way out of the process, an
// out-of-memory failure among them, throws away what they staged and did not put in place.
STAGER::STAGER() : S(std::make_unique<STATE>()) {
  NEXTLIVE = SLOTS.LIVESTAGERS;
  if (NEXTLIVE != nullptr) NEXTLIVE->PREVLIVE = this;
  SLOTS.LIVESTAGERS = this;
}

STAGER::~STAGER() {
  DISCARDSTAGED();
  if (PREVLIVE != nullptr) PREVLIVE->NEXTLIVE = NEXTLIVE;
  if (NEXTLIVE != nullptr) NEXTLIVE->PREVLIVE = PREVLIVE;
  if (SLOTS.LIVESTAGERS == this) SLOTS.LIVESTAGERS = NEXTLIVE;
}

int STAGER::CHECKNEWNAME(const std::string& NAME) {
  const CHECKED* WAS = nullptr;
  if (!S->FROMLISTING(NAME, WAS))
    if (int ERR = S->EXAMINED(NAME, WAS)) return ERR;
  return WAS->KIND == NAMEKIND::DIRECTORY ? EISDIR : 0;
}

void STAGER::LISTFORCHECKS(std::size_t COMING) {
  STATE& T = *S;
  T.LISTING.clear();
  T.HAVELISTING = false;
  // Room for what the checks and the files staged after them keep, taken once.
  T.KNOWN.reserve(T.KNOWN.size() + COMING);
  T.FILES.reserve(T.FILES.size() + COMING);
  // Past some four names a page, looking at each name costs less than listing the folder.
  if (S->THE().LISTNAMES(T.LISTING, 4 * COMING + 16) != 0) return;
  T.SLOTS.assign(std::bit_ceil(2 * T.LISTING.size() + 2), 0);
  const std::size_t MASK = T.SLOTS.size() - 1;
  for (std::size_t I = 0; I < T.LISTING.size(); ++I) {
    std::uint32_t HASH;
    if (!SMALLHASH(T.LISTING[I].NAME, HASH)) return;
    std::size_t K = HASH & MASK;
    while (T.SLOTS[K] != 0) K = (K + 1) & MASK;
    T.SLOTS[K] = static_cast<std::uint32_t>(I + 1);
  }
  T.HAVELISTING = true;
}

int STAGER::STAGEFILE(const std::string& NAME, std::string_view BYTES,
                      std::string_view& OPERATION, bool ANEW) {
  PLATFORM& P = S->THE();
  S->UNSTAGE(NAME);
  if (const CHECKED* WAS = S->LOOKEDAT(NAME); WAS != nullptr && !ANEW && S->HOLDS(*WAS, BYTES))
    return 0;
  OPERATION = "create";
  if (int ERR = S->TELLCOMING(NAME)) return ERR;
  STAGED F{NAME, 0, WRITTEN, -1};
  int H = -1;
  if (int ERR = S->CREATESTAGED(NAME, F, H)) return ERR;
  OPERATION = "write";
  int ERR = BYTES.empty() ? 0 : P.WRITE(H, BYTES);
  return S->FINISHSTAGED(F, H, ERR);
}

int STAGER::STAGEPIECES(const std::string& NAME,
                        const std::function<void(const PIECE&)>& WRITEPIECES,
                        std::string_view& OPERATION) {
  PLATFORM& P = S->THE();
  S->UNSTAGE(NAME);
  // The old file stays open while every piece so far agrees with it; SAME bytes do.
  int OLD = -1;
  long long SAME = 0;
  if (const CHECKED* WAS = S->LOOKEDAT(NAME); WAS != nullptr && WAS->KIND == NAMEKIND::REGULAR)
    if (P.OPENPLAIN(NAME, OLD) != 0) OLD = -1;
  const auto LETGOOLD = [&] {
    if (OLD >= 0) P.CLOSE(OLD);
    OLD = -1;
  };
  STAGED F{NAME, 0, WRITTEN, -1};
  int H = -1, ERR = 0;
  // Makes the new file and gives it the bytes that agreed with the old one.
  const auto MAKE = [&]() -> int {
    OPERATION = "create";
    if (int E = S->TELLCOMING(NAME)) return E;
    if (int E = S->CREATESTAGED(NAME, F, H)) return E;
    OPERATION = "write";
    const int E = OLD >= 0 ? S->COPYSTART(OLD, H, SAME) : 0;
    LETGOOLD();
    return E;
  };
  WRITEPIECES([&](std::string_view BYTES) {
    if (ERR != 0 || BYTES.empty()) return;
    if (OLD >= 0 && S->AGREES(OLD, SAME, BYTES)) {
      SAME += static_cast<long long>(BYTES.size());
      return;
    }
    if (H < 0 && (ERR = MAKE()) != 0) return;
    ERR = P.WRITE(H, BYTES);
  });
  if (ERR == 0 && H < 0) {
    if (OLD >= 0 && S->ENDSAT(OLD, SAME)) {  // the old file holds these very bytes
      LETGOOLD();
      return 0;
    }
    ERR = MAKE();
  }
  LETGOOLD();
  if (H < 0) return ERR;  // nothing was made
  return S->FINISHSTAGED(F, H, ERR);
}

int STAGER::PUTSTAGEDINPLACE(std::string& FAILED) {
  // An interruption waits until every file is in place; after a failure the run ends anyway.
  // Where nothing waits to be put in place, signals need not wait either.
  const bool HOLD = !S->FILES.empty();
  if (HOLD) S->THE().HOLDSIGNALS(true);
  for (STAGED& F : S->FILES) {
    if (F.AT == DONE) continue;
    if (int ERR = S->PUTINPLACE(F)) {
      FAILED = F.NAME;
      return ERR;
    }
  }
  S->FILES.clear();
  FORGETCHECKED();
  S->DROPMARK();
  if (HOLD) S->THE().HOLDSIGNALS(false);
  return 0;
}

void STAGER::DISCARDSTAGED() {
  FORGETCHECKED();
  PLATFORM& P = S->THE();
  for (STAGED& F : S->FILES) {
    switch (F.AT) {
      case OLDASIDE:  // the old file gets its name back if it can; else it stays aside
        P.RENAME(TEMPORARYNAME(F.N, true), F.NAME);
        [[fallthrough]];
      case WRITTEN:
        S->THROWAWAY(F);
        break;
      case INPLACE:  // the new file has the name; the old one only waits to be removed
        P.REMOVE(TEMPORARYNAME(F.N, true));
        break;
      case SWAPPED:  // likewise, under the new file's temporary name
        P.REMOVE(TEMPORARYNAME(F.N, false));
        break;
      case DONE:
        break;
    }
  }
  S->FILES.clear();
  S->DROPMARK();
}

void STAGER::USE(PLATFORM& P) { S->ON = &P; }

void STAGER::TOLDBEFORE(const std::vector<std::string>& NAMES) {
  S->TOLD = TOLDSTATE{};
  RECORDTOLD(S->TOLD, TELLINGFILES(S->TOLD, 1, NAMES));
}

void STAGER::FORGETCHECKED() {
  S->KNOWN.clear();
  S->LASTFOUND = 0;
  S->LISTING.clear();
  S->HAVELISTING = false;
}

void DISCARDLIVESTAGERS() {
  for (STAGER* T = SLOTS.LIVESTAGERS; T != nullptr; T = T->NEXTLIVE) T->DISCARDSTAGED();
}

std::vector<std::string> FIRSTTOLD(const std::vector<std::string>& NAMES, unsigned PROCESS) {
  return TELLINGFILES(TOLDSTATE{}, 1, NAMES, [PROCESS](unsigned N, bool OLD) {
           return TEMPORARYNAMEOF(PROCESS, N, OLD);
         }).NAMES;
}
void REMOVELEFTOVERS() {
  if (!RUNFOLDERLOCKED()) return;
  PLATFORM& P = THEPLATFORM();
  NAMEKIND KIND;
  long long SIZE = 0;
  // Without the mark no run was killed here: the folder need not be listed.
  if (P.EXAMINE(MARK(), KIND, SIZE) != 0 || KIND == NAMEKIND::NONE) return;
  std::vector<LISTED> NAMES;
  if (P.LISTNAMES(NAMES, std::numeric_limits<std::size_t>::max()) != 0) return;
  // The mark goes last, so that a run killed now still leaves it for the next.
  std::stable_partition(NAMES.begin(), NAMES.end(),
                        [](const LISTED& E) { return E.NAME != MARK(); });
  // The listing tells what each name holds: folders and whatever else stay.
  for (const LISTED& E : NAMES)
    if (ISTEMPORARYNAME(E.NAME) && (E.KIND == NAMEKIND::REGULAR || E.KIND == NAMEKIND::LINK))
      P.REMOVE(E.NAME);
}
